#pragma once

#include "poiedits.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TCheckList;
class TLangStore;
class TMessages;

// The dialog that renames every checked POI by a pattern in which "*" stands for the current name,
// with a preview of the new names that follows every keystroke. A name the pattern makes too long
// shows as such in the preview, and OK waits until none is; an error while the preview is built
// (running out of memory, say) goes to the general error report, and the dialog stays open.
class TChangeName : public QDialog {
    Q_OBJECT
public:
    using TPreviewFunction = std::function<TRenamePreview(const TCheckList& list, const QString& pattern,
                                                          const QString& language)>;
    // Errors go to `messages`, or to Qt's message boxes when it is null; tests pass another preview.
    TChangeName(const TCheckList& list, TLangStore& lang, QWidget* parent, TMessages* messages = nullptr,
                TPreviewFunction preview = &RenamePreviewOf);
    ~TChangeName() override;

    QString Pattern() const;
    void eTranslateChange();

    static constexpr int minimumWidth = 350;
    static constexpr int minimumHeight = 220;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const TCheckList& list_;
    std::unique_ptr<TMessages> ownMessages_;
    TMessages* messages_;
    TPreviewFunction preview_;
    QString language_;
    QLineEdit* eTranslate_;
    QPlainTextEdit* mErg_;
    QPushButton* bOk_;
};
