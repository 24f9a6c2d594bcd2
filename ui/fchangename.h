#pragma once

#include "poiedits.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class TCheckList;
class TLangStore;
class TMessages;
class TRenamePreviewModel;
class TRenamePreviewView;

// The dialog that renames every checked POI by a pattern in which "*" stands for the current name,
// with a preview of the new names that follows every keystroke; the preview makes only the lines it
// shows. A name the pattern makes too long shows as such in the preview, and OK waits until none
// is; an error while the preview is made (running out of memory, say) goes to the general error
// report, and the dialog stays open.
class TChangeName : public QDialog {
    Q_OBJECT
public:
    // Counts the names the pattern makes too long; tests pass another.
    using TPreviewFunction = std::function<int(const TRenameLines& lines, const QString& pattern)>;
    static int TooLongNames(const TRenameLines& lines, const QString& pattern) { return lines.TooLong(pattern); }
    // Errors go to `messages`, or to Qt's message boxes when it is null; tests pass another preview.
    TChangeName(const TCheckList& list, TLangStore& lang, QWidget* parent, TMessages* messages = nullptr,
                TPreviewFunction preview = &TChangeName::TooLongNames);
    ~TChangeName() override;

    QString Pattern() const;
    void eTranslateChange();

    static constexpr int minimumWidth = 350;
    static constexpr int minimumHeight = 220;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<TMessages> ownMessages_;
    TMessages* messages_;
    TPreviewFunction preview_;
    QLineEdit* eTranslate_;
    TRenamePreviewModel* lines_;
    TRenamePreviewView* mErg_;
    QPushButton* bOk_;
};
