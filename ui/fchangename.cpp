/*
 * Builds the rename dialog and ties the pattern field to the preview. Every change of the text
 * runs eTranslateChange(), which counts the names that get too long, hands the pattern to the
 * preview model and enables OK by that count. Nothing is renamed here: the caller reads Pattern()
 * once the dialog is accepted.
 */
#include "fchangename.h"

#include "langstore.h"
#include "poiedits.h"
#include "qtdialogs.h"
#include "renamepreview.h"
#include "renamepreviewview.h"
#include "reportederrors.h"
#include "widgetnames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

// messages_ may point into ownMessages_, so ownMessages_ has to stay declared before it in the
// class, as members are initialized in that order.
TChangeName::TChangeName(const TCheckList& list, TLangStore& lang, QWidget* parent, TMessages* messages,
                         TPreviewFunction preview)
    : QDialog(parent),
      ownMessages_(messages ? nullptr : std::make_unique<TQtMessages>(lang, this)),
      messages_(messages ? messages : ownMessages_.get()), preview_(std::move(preview)) {
    Named(this, "ChangeName");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    auto* lHead = Named(new QLabel(QStringLiteral(
                            "Enter the translation Text in the following field. Use a * as placeholder for the old name.")),
                        "lHead");
    lHead->setWordWrap(true);
    eTranslate_ = Named(new QLineEdit(QStringLiteral("*")), "eTranslate");
    eTranslate_->setAccessibleName(QStringLiteral("Pattern"));
    lHead->setBuddy(eTranslate_);
    lines_ = new TRenamePreviewModel(list, lang.Language(), this);
    mErg_ = Named(new TRenamePreviewView, "mErg");
    mErg_->setAccessibleName(QStringLiteral("New names"));
    mErg_->setModel(lines_);
    auto* pButtons = Named(new QWidget, "pButtons");
    // Of the 32 pixels the bottom margin below takes 8, which leaves 24 for the buttons; the
    // dialog's own bottom margin is 0 to match.
    pButtons->setFixedHeight(32);
    auto* buttons = new QHBoxLayout(pButtons);
    buttons->setContentsMargins(0, 0, 0, 8);
    auto* bOk = bOk_ = Named(new QPushButton(QStringLiteral("&Ok")), "bOk");
    auto* bCancel = Named(new QPushButton(QStringLiteral("&Cancel")), "bCancel");
    bOk->setDefault(true);
    bOk->setAutoDefault(true);
    buttons->addStretch();
    buttons->addWidget(bOk);
    buttons->addWidget(bCancel);
    layout->addWidget(lHead);
    layout->addWidget(eTranslate_);
    layout->addWidget(mErg_, 1);
    layout->addWidget(pButtons);
    connect(bOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(eTranslate_, &QLineEdit::textChanged, this, &TChangeName::eTranslateChange);
    setMinimumSize(minimumWidth, minimumHeight);
    resize(640, 480);
    lang.Attach(this);
    setWindowTitle(lang.Getressource(QStringLiteral("rsChangeNameCaption")));
    // The "*" was set before textChanged was connected, so the first preview has to be made by
    // hand.
    eTranslateChange();
    eTranslate_->setFocus();
}

QString TChangeName::Pattern() const {
    return eTranslate_->text();
}

// Defined here because the unique_ptr needs the complete TMessages to delete it, and the header
// only declares that class.
TChangeName::~TChangeName() = default;

void TChangeName::eTranslateChange() {
    const bool shown = RunReported(*messages_, [this] {
        // The count comes first: if it throws, the model is not given the pattern and the branch
        // below empties the preview and blocks OK.
        const int tooLong = preview_(lines_->Lines(), eTranslate_->text());
        lines_->setPattern(eTranslate_->text());
        bOk_->setEnabled(tooLong == 0);
    });
    if (!shown) {
        lines_->clear();
        bOk_->setEnabled(false);
    }
}

void TChangeName::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Raises only the side that is too small: 300 by 400 becomes 350 by 400. The resize event this
    // causes finds both sides large enough, so it ends there.
    if (width() < minimumWidth || height() < minimumHeight)
        resize(std::max(width(), minimumWidth), std::max(height(), minimumHeight));
}
