/*
 * Turns a click, key or map gesture into a change of the state or the window, with a dialog, the
 * clipboard, the browser or the map in between where one is needed. POI edits hand the state a
 * callback that runs the dialog rather than running it first. Rows are counted in two ways: as the
 * list view shows them under a find filter, and as the model holds them, which is what the state
 * and the row menus take. EditPOI, Shell, Settings and SwitchLanguage may be unset, and the step
 * that needs one is then skipped.
 */
#include "windowcommands.h"

#include "duplicatesearch.h"
#include "fchangename.h"
#include "fduplicates.h"
#include "feditpoi.h"
#include "findfield.h"
#include "fsenddevice.h"
#include "langstore.h"
#include "mainstate.h"
#include "mapdock.h"
#include "mapview.h"
#include "poilistview.h"
#include "shellwindows.h"
#include "sidepane.h"
#include "weblinks.h"
#include "windowplace.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>

namespace {

const QString coordinatesKey = QStringLiteral("view/showCoordinates");

// The callback keeps the bare pointer, so callers check it for null first and the dialog must
// outlive the callback.
std::function<bool(TPOIFields&)> dialogOf(TEditPOI* edit) {
    return [edit](TPOIFields& fields) { return edit->Edit(fields); };
}

// The record behind a row a row's menu was opened on, while that row is still there.
std::optional<TPOIData> recordAt(const TMainState& state, TListRow at) {
    const TSide& side = at.poiSide ? state.POI : state.Dump;
    // Also turns away row -1 and a row beyond a list that has since become shorter.
    if (!side.records || at.row < 0 || at.row >= side.list.Count())
        return std::nullopt;
    // A list row is not an index into the records; the row's tag is. The caller gets a copy of the
    // record.
    return side.records->At(side.list.TagAt(at.row));
}

} // namespace

std::function<bool(const QUrl&)> TWindowCommands::OpenUrl = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
};

bool TWindowCommands::CoordinatesKept(const QSettings& settings) {
    // Without a kept choice the coordinates stay hidden.
    return settings.value(coordinatesKey, false).toBool();
}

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
    // Any other focus, or none at all, falls to the input pane.
    TSidePane* pane = focus == p_.poiPane->List() || focus == p_.poiPane->Find() ? p_.poiPane : p_.inputPane;
    pane->Find()->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it.
    pane->Find()->selectAll();
}

void TWindowCommands::newPOI() {
    if (EditPOI)
        p_.state.NewPOI(dialogOf(EditPOI));
}

// One checked POI in its dialog, several renamed by a pattern.
void TWindowCommands::editPOIs() {
    const TEditChoice choice = p_.state.EditChoice();
    // Without the dialog a single POI is left as it is; it does not fall through to renaming.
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
    // With no current row this is -1, which editShownRow turns away.
    editShownRow(p_.poiPane->List()->currentIndex().row());
}

void TWindowCommands::editShownRow(int viewRow) {
    // Converts the view's row to the model's: with a filter showing model rows 2 and 5, view row 1
    // edits row 5.
    if (viewRow >= 0 && viewRow < p_.state.POI.list.ShownCount())
        editRow(p_.state.POI.list.RowOfShown(viewRow));
}

void TWindowCommands::editRow(int row) {
    if (EditPOI)
        p_.state.EditPOIAt(row, dialogOf(EditPOI));
}

// The duplicates dialog between the click and the checks.
void TWindowCommands::findDuplicates() {
    // The state calls back with the rule to start from; it is overwritten when the dialog is
    // accepted, and false reports a cancel with the rule untouched.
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

// The user's choice, not a window that closes and hides the map with it: only this is kept.
void TWindowCommands::showMap(bool shown) {
    if (Settings)
        Settings->setValue(QStringLiteral("map/shown"), shown);
    if (shown)
        MakeRoomForDock(*p_.window, *p_.map, p_.listsWidth());
}

void TWindowCommands::showCoordinates(bool shown) {
    if (Settings)
        Settings->setValue(coordinatesKey, shown);
    // Pointers, because a braced list of the sides themselves would hold copies and the change
    // would be lost.
    for (TSide* side : {&p_.state.Dump, &p_.state.POI}) {
        side->list.setShowCoordinates(shown);
        side->setCount(); // a find text may match more or fewer entries now
    }
}

void TWindowCommands::chooseLanguage(const QString& code) {
    // Set before SwitchLanguage, so that LanguageChosen already answers for the new choice during
    // the switch.
    FollowsSystemLanguage = code.isEmpty();
    if (Settings)
        Settings->setValue(QStringLiteral("language"), code);
    if (SwitchLanguage)
        SwitchLanguage(code);
}

void TWindowCommands::rowShowOnMap(TListRow at) {
    // The record itself is not needed here, just the proof that the row still exists.
    if (!recordAt(p_.state, at))
        return;
    p_.map->show();
    p_.map->Map()->centreOn(at.poiSide ? MapView::PoiSide : MapView::InputSide, at.row);
}

void TWindowCommands::rowOpenInWebMap(TListRow at) {
    if (const auto r = recordAt(p_.state, at))
        OpenUrl(webMapUrl(r->long_, r->lat));
}

void TWindowCommands::rowCopyCoordinates(TListRow at) {
    if (const auto r = recordAt(p_.state, at))
        QGuiApplication::clipboard()->setText(coordinateText(r->long_, r->lat));
}

void TWindowCommands::rowEdit(TListRow at) {
    // editRow counts in the POI list, so an input row's number would open an unrelated POI.
    if (at.poiSide)
        editRow(at.row);
}

void TWindowCommands::rowDelete(TListRow at) {
    if (at.poiSide)
        p_.state.DeletePOIAt(at.row);
}

void TWindowCommands::newPOIHere(MapCoordinate at) {
    if (!EditPOI)
        return;
    TPOIFields start;
    // Map coordinates count hundred-thousandths of a degree: 1340500 becomes 13.405. Dividing as
    // double keeps the fraction.
    start.longitude = double(at.long_) / 100000;
    start.latitude = double(at.lat) / 100000;
    p_.state.NewPOI(dialogOf(EditPOI), start);
}

void TWindowCommands::checkShownPOIs() {
    checkInMapBox(p_.map->Map()->viewport().visibleWorld(), false);
}

void TWindowCommands::checkInMapBox(const QRectF& world, bool add) {
    TSide& side = p_.state.MapCheckSide();
    if (!side.records)
        return;
    // The side is recognised by its address, so `side` has to stay a reference.
    const int layer = &side == &p_.state.POI ? MapView::PoiSide : MapView::InputSide;
    std::vector<int> rows;
    p_.map->Map()->layer(layer).collectIn(world, rows);
    // An empty box is passed on too: without `add` it clears the checks.
    p_.state.CheckOnly(side, rows, add);
}

void TWindowCommands::movePOI(int row, MapCoordinate to) {
    // The state takes the map's units here, unscaled, unlike the degrees newPOIHere fills in.
    p_.state.MovePOIAt(row, to.long_, to.lat);
}
