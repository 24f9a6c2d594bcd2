/*
 * Builds the duplicates dialog and keeps its number current. A change of either control runs
 * recount(), which marks the number as unknown, shows the counting text and asks the search for a
 * new count; the answer comes back through a callback that ends in showFound(), where the button
 * is enabled or disabled. The search and the messages are held by reference and must outlive the
 * dialog. The dialog changes no checks itself; its caller takes the outcome from Rule().
 */
#include "fduplicates.h"

#include "duplicatesearch.h"
#include "duplicatetexts.h"
#include "dialogs.h"
#include "reportederrors.h"
#include "widgetnames.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

TDuplicates::TDuplicates(TDuplicateSearch& search, const TDuplicateRule& rule, const QString& language,
                         TMessages& messages, QWidget* parent)
    : QDialog(parent), search_(search), messages_(messages), language_(language) {
    Named(this, "Duplicates");
    auto text = [&language](TDuplicatesText t) { return DuplicatesText(t, language); };
    setWindowTitle(text(TDuplicatesText::Name));
    auto* layout = new QVBoxLayout(this);
    QString explanation = text(TDuplicatesText::Explanation);
    // Where the list is filtered, the explanation gains a sentence about the shown entries.
    if (search.Filtered())
        explanation += u' ' + DuplicatesAmongShownText(search.Entries(), language);
    auto* lExplanation = Named(new QLabel(explanation), "lExplanation");
    lExplanation->setTextFormat(Qt::PlainText);
    lExplanation->setWordWrap(true);
    layout->addWidget(lExplanation);

    auto* form = new QFormLayout;
    eDistance_ = Named(new QSpinBox, "eDistance");
    eDistance_->setRange(0, maximumMetres);
    eDistance_->setSuffix(QStringLiteral(" m"));
    // The rule's metres may be a fraction or out of range. They are clamped before rounding, so
    // that the number fits an int: 12.5 becomes 13, and 250000 becomes 100000.
    eDistance_->setValue(int(std::lround(std::clamp(rule.metres, 0.0, double(maximumMetres)))));
    eDistance_->setAccessibleName(text(TDuplicatesText::DistanceName));
    // A long list is counted again only once the number is complete, not at every digit typed.
    eDistance_->setKeyboardTracking(false);
    auto* lDistance = Named(new QLabel(text(TDuplicatesText::Distance)), "lDistance");
    lDistance->setBuddy(eDistance_);
    form->addRow(lDistance, eDistance_);
    layout->addLayout(form);
    cbSameName_ = Named(new QCheckBox(text(TDuplicatesText::SameName)), "cbSameName");
    // The ampersand only marks the access key and is taken out of the name that is read aloud.
    cbSameName_->setAccessibleName(QString(cbSameName_->text()).remove(u'&'));
    cbSameName_->setChecked(rule.sameName);
    layout->addWidget(cbSameName_);
    lFound_ = Named(new QLabel, "lFound");
    lFound_->setTextFormat(Qt::PlainText);
    layout->addWidget(lFound_);

    auto* buttons = Named(new QDialogButtonBox, "bbDuplicates");
    bOk_ = Named(buttons->addButton(text(TDuplicatesText::CheckThem), QDialogButtonBox::AcceptRole), "bOk");
    bOk_->setAccessibleName(QString(bOk_->text()).remove(u'&'));
    auto* bCancel = Named(buttons->addButton(text(TDuplicatesText::Cancel), QDialogButtonBox::RejectRole), "bCancel");
    bCancel->setAccessibleName(bCancel->text());
    bOk_->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after the starting values are set, so that setting them starts no count; the call
    // to recount() below makes the first one.
    connect(eDistance_, &QSpinBox::valueChanged, this, &TDuplicates::recount);
    connect(cbSameName_, &QCheckBox::toggled, this, &TDuplicates::recount);
    recount();
}

TDuplicateRule TDuplicates::Rule() const {
    return {double(eDistance_->value()), cbSameName_->isChecked()};
}

// A long list is counted beside the dialog, which says so meanwhile and takes further changes; the
// button waits for the count of what the dialog shows.
void TDuplicates::recount() {
    // Reset before showFound(), which reads found_ to decide on the button: OK is thus disabled
    // from the moment a count starts.
    found_ = -1;
    showFound(DuplicatesText(TDuplicatesText::Counting, language_));
    search_.CountLater(Rule(), this, [this](int count, const QString& error) {
        found_ = count;
        if (!error.isEmpty())
            messages_.ErrorReport(error);
        // A negative count leaves the text empty and the button disabled.
        showFound(count >= 0 ? DuplicatesFoundText(count, language_) : QString());
    });
}

void TDuplicates::showFound(const QString& text) {
    lFound_->setText(text);
    lFound_->setAccessibleName(text);
    // A count of 0 is a finished count too and enables the button.
    bOk_->setEnabled(found_ >= 0);
}
