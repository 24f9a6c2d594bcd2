/*
 * Builds a one-row note that starts hidden and is filled anew for each offer. Offer() stores the
 * page and sets every text in the given language; the use button then emits the stored page, and
 * the close button only emits dismissed. Neither click hides the note here, which is left to
 * whoever receives the signals, for example through Offer(0, language).
 */
#include "codepagenote.h"

#include "codepagesuggestion.h"
#include "langstore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

TCodePageNote::TCodePageNote(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase); // apart from the list, as a note
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 2, 0);
    row->setSpacing(4);
    text_ = new QLabel(this);
    text_->setForegroundRole(QPalette::ToolTipText);
    // A long text wraps beside the buttons, and the note grows to its lines; it never widens the pane.
    text_->setWordWrap(true);
    // Ignored drops the text's own width from the layout, so the label just takes what the buttons
    // leave over.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    use_ = new QPushButton(this);
    use_->setObjectName(QStringLiteral("bUseCodePage"));
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("bCloseCodePageNote"));
    close_->setText(QStringLiteral("\u2715"));
    close_->setAutoRaise(true);
    row->addWidget(text_, 1);
    row->addWidget(use_);
    row->addWidget(close_);
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QObject* o : {static_cast<QObject*>(this), static_cast<QObject*>(text_), static_cast<QObject*>(use_),
                       static_cast<QObject*>(close_)})
        ExcludeFromTranslation(o); // the texts are kept apart from the tables
    connect(use_, &QPushButton::clicked, this, [this] {
        // Page 0 means that nothing is offered, so no signal goes out.
        if (page_)
            emit accepted(page_);
    });
    connect(close_, &QToolButton::clicked, this, &TCodePageNote::dismissed);
    hide();
}

void TCodePageNote::Offer(int codePage, const QString& language) {
    page_ = codePage;
    if (!codePage) {
        hide();
        return;
    }
    const QString text = CodePageSuggestionText(codePage, language);
    text_->setText(text);
    text_->setToolTip(text);
    use_->setText(UseCodePageText(language));
    // Read out with the button, whose own caption is set without the page number.
    use_->setAccessibleDescription(text);
    close_->setToolTip(DismissSuggestionText(language));
    close_->setAccessibleName(DismissSuggestionText(language));
    setAccessibleName(text);
    show();
}
