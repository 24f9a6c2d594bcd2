// The window's part of the duplicates command: the Edit menu's entry beside the button, and the
// dialog between the click and the checks.
#include "fmain.h"

#include "duplicatesearch.h"
#include "duplicatetexts.h"
#include "fduplicates.h"

#include <QAction>
#include <QMenu>

void TMain::buildDuplicates() {
    auto* find = new QAction(DuplicatesText(TDuplicatesText::Command, MyLang.Language()), this);
    find->setObjectName(QStringLiteral("aFindDuplicates"));
    ExcludeFromTranslation(find); // its text is kept apart from the tables
    find->setEnabled(false);
    mEdit_->addAction(find);
    connect(find, &QAction::triggered, this, &TMain::bDuplicatesClick);
}

void TMain::bDuplicatesClick() {
    run([this] {
        state_->bDuplicatesClick([this](TDuplicateRule& rule, TDuplicateSearch& search) {
            TDuplicates dialog(search, rule, MyLang.Language(), *messages_, this);
            if (dialog.exec() != QDialog::Accepted)
                return false;
            rule = dialog.Rule();
            return true;
        });
    });
}

void TMain::showDuplicates() {
    if (auto* find = findChild<QAction*>(QStringLiteral("aFindDuplicates"))) {
        find->setText(DuplicatesText(TDuplicatesText::Command, MyLang.Language()));
        find->setEnabled(state_->Enabled(TControl::bDuplicates));
    }
}
