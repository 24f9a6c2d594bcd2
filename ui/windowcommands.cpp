#include "windowcommands.h"

#include "duplicatesearch.h"
#include "fchangename.h"
#include "fduplicates.h"
#include "feditpoi.h"
#include "findfield.h"
#include "fsenddevice.h"
#include "langstore.h"
#include "mainstate.h"
#include "poilistview.h"
#include "shellwindows.h"
#include "sidepane.h"

#include <QApplication>

namespace {

std::function<bool(TPOIFields&)> dialogOf(TEditPOI* edit) {
    return [edit](TPOIFields& fields) { return edit->Edit(fields); };
}

} // namespace

void TWindowCommands::save() {
    p_.state.SaveToCurrentFile();
}

void TWindowCommands::saveAs() {
    p_.state.bSaveClick();
}

// The whole POI list to a device through the SendDevice dialog; where it went is said after.
void TWindowCommands::sendToDevice() {
    const TSide& poi = p_.state.POI;
    if (!poi.records || poi.records->IsEmpty()) {
        p_.messages.Information(QStringLiteral("rsNoPOISave"));
        return;
    }
    TSendDevice SendDevice(*poi.records, p_.state.Options, poi.label, p_.lang.Language(), {}, p_.window);
    if (SendDevice.exec() == QDialog::Accepted)
        p_.messages.InformationText(SendDevice.Message());
}

void TWindowCommands::quit() {
    p_.window->close();
}

void TWindowCommands::undo() {
    p_.state.History.undo();
}

void TWindowCommands::redo() {
    p_.state.History.redo();
}

// Ctrl+F finds in the list that has the focus (or whose field has it), or in the input list.
void TWindowCommands::find() {
    const QWidget* focus = QApplication::focusWidget();
    TSidePane* pane = focus == p_.poiPane->List() || focus == p_.poiPane->Find() ? p_.poiPane : p_.inputPane;
    pane->Find()->setFocus(Qt::ShortcutFocusReason);
    pane->Find()->selectAll();
}

void TWindowCommands::newPOI() {
    if (EditPOI)
        p_.state.NewPOI(dialogOf(EditPOI));
}

// One checked POI in its dialog, several renamed by a pattern.
void TWindowCommands::editPOIs() {
    const TEditChoice choice = p_.state.EditChoice();
    if (choice == TEditChoice::SinglePOI && EditPOI) {
        p_.state.EditSinglePOI(dialogOf(EditPOI));
    } else if (choice == TEditChoice::Rename) {
        TChangeName ChangeName(p_.state.POI.list, p_.lang, p_.window, &p_.messages);
        if (ChangeName.exec() == QDialog::Accepted)
            p_.state.ChangeNames(ChangeName.Pattern());
    }
}

// Return, F2 or a double click: the POI list's current row, checked or not.
void TWindowCommands::editCurrentPOI() {
    editShownRow(p_.poiPane->List()->currentIndex().row());
}

void TWindowCommands::editShownRow(int viewRow) {
    if (viewRow >= 0 && viewRow < p_.state.POI.list.ShownCount())
        editRow(p_.state.POI.list.RowOfShown(viewRow));
}

void TWindowCommands::editRow(int row) {
    if (EditPOI)
        p_.state.EditPOIAt(row, dialogOf(EditPOI));
}

// The duplicates dialog between the click and the checks.
void TWindowCommands::findDuplicates() {
    p_.state.bDuplicatesClick([this](TDuplicateRule& rule, TDuplicateSearch& search) {
        TDuplicates dialog(search, rule, p_.lang.Language(), p_.messages, p_.window);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        rule = dialog.Rule();
        return true;
    });
}

void TWindowCommands::showInfo() {
    if (Shell)
        Shell->ShowInfo({p_.window, p_.version, p_.lang, p_.messages});
}

void TWindowCommands::showHelp() {
    if (Shell)
        Shell->ShowHelp({p_.window, p_.version, p_.lang, p_.messages});
}

void TWindowCommands::checkForNewVersion() {
    if (Shell)
        Shell->CheckForNewVersion({p_.window, p_.version, p_.lang, p_.messages});
}
