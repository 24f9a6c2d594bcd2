#pragma once

#include "anchoredpane.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
class TCheckList;
class TCheckedLabel;
class TCodePageNote;
class TFindField;
class TPOIListView;
struct TPaneDesign;
struct TSide;

// One side of the window, the input list's or the POI list's, built from its pane description:
// the open button and the file's path, the sort row and the count, the find field and the code
// page drop-down with its note, the list and the number checked, and the command buttons below.
// Keyboard focus goes through them in that order. The buttons show the window's actions (the
// action table binds them by name); the pane shows what its side of the state holds and tells what
// the user typed, chose or dropped.
class TSidePane : public TAnchoredPane {
    Q_OBJECT
public:
    enum Side { Input, POI };
    TSidePane(Side side, TCheckList& list, QWidget* parent = nullptr);

    // The pane's size in the design, which its children's places refer to.
    static QSize DesignSize();

    TPOIListView* List() const { return list_; }
    TFindField* Find() const { return find_; }
    // Puts the pane's controls into the window's focus chain after `previous`, which then is the
    // pane's last.
    void ChainFocus(QWidget*& previous);
    // Shows the side's file, count, sort toggles, code page and the page its names suggest, in the
    // window's language.
    void Show(TSide& side, const QString& language);

signals:
    void findChanged(const QString& text);
    // The user chose a page in the drop-down, or took the note's offer.
    void codePageChosen(int codePage);
    void codePageAccepted(int codePage);
    void noteDismissed();
    // Files dropped on the pane, in the order the drag gives them; told once the drop has finished,
    // so that the source application is not kept waiting by a question or an error message.
    void filesDropped(const QStringList& files);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const TPaneDesign& design_;
    QList<QWidget*> focusChain_;
    QLabel* path_;
    QLabel* count_;
    QPushButton* byOrder_;
    QPushButton* byName_;
    TFindField* find_;
    QComboBox* codePage_;
    TCodePageNote* note_;
    TPOIListView* list_;
    TCheckedLabel* checked_;
    QWidget* listArea_; // the note above the list
};
