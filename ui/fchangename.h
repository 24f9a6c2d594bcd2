#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class TCheckList;
class TLangStore;

// The dialog that renames every checked POI by a pattern in which "*" stands for the current name,
// with a preview of the new names that follows every keystroke.
class TChangeName : public QDialog {
    Q_OBJECT
public:
    TChangeName(const TCheckList& list, TLangStore& lang, QWidget* parent);

    QString Pattern() const;
    void eTranslateChange();

    static constexpr int minimumWidth = 350;
    static constexpr int minimumHeight = 220;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const TCheckList& list_;
    QLineEdit* eTranslate_;
    QPlainTextEdit* mErg_;
};
