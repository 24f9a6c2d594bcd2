#include "mainstate.h"

#include "error.h"
#include "fileformats.h"
#include "gpxwriter.h"
#include "listcommands.h"
#include "listorder.h"

namespace {

const QString lvJson = QStringLiteral("lvJson");
const QString lvPOI = QStringLiteral("lvPOI");

// The controls EnableButtons sets, and which flag each follows.
enum class Rule { DumpLoaded, DumpAndPOIList, POILoaded };
const std::pair<const char*, Rule> enablingRule[] = {
    {"lvJson", Rule::DumpLoaded},        {"bAllJSON", Rule::DumpLoaded},
    {"bNoneJSON", Rule::DumpLoaded},     {"bCopy", Rule::DumpLoaded},
    {"bSortJSONOrder", Rule::DumpLoaded}, {"bSortJSONName", Rule::DumpLoaded},
    {"bCompare", Rule::DumpAndPOIList},  {"lvPOI", Rule::POILoaded},
    {"bAllPOI", Rule::POILoaded},        {"bNonePOI", Rule::POILoaded},
    {"bClearPOI", Rule::POILoaded},      {"bDelete", Rule::POILoaded},
    {"bSave", Rule::POILoaded},          {"bEditPOI", Rule::POILoaded},
    {"lSortPOIOrder", Rule::POILoaded},  {"lSortPOIName", Rule::POILoaded},
};

} // namespace

QString ErrorText(const std::exception& e) {
    if (const auto* p = dynamic_cast<const PinmarqError*>(&e))
        return p->text();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("There is not enough memory to finish this command.");
    return QString::fromLocal8Bit(e.what());
}

void TSide::renewRecords() {
    records = std::make_unique<TPOIList>();
    list.setRecords(records.get());
}

TMainState::TMainState(TMessages& messages, TFileChooser& files)
    : Now(&SaveGPXTime), messages_(messages), files_(files) {
    for (const auto& [name, rule] : enablingRule)
        enabled_[QString::fromLatin1(name)] = false;
    // The lists are enabled at start, before anything is loaded.
    enabled_[lvJson] = true;
    enabled_[lvPOI] = true;
}

bool TMainState::Enabled(const QString& control) const {
    const auto it = enabled_.find(control);
    return it != enabled_.end() && it->second;
}

void TMainState::EnableButtons() {
    for (const auto& [name, rule] : enablingRule) {
        bool on = false;
        switch (rule) {
        case Rule::DumpLoaded:
            on = Dump.loaded;
            break;
        case Rule::DumpAndPOIList:
            on = Dump.loaded && POI.records;
            break;
        case Rule::POILoaded:
            on = POI.loaded;
            break;
        }
        enabled_[QString::fromLatin1(name)] = on;
    }
    Dump.list.setEnabled(enabled_[lvJson]);
    POI.list.setEnabled(enabled_[lvPOI]);
}

TFileDialogSpec TMainState::DumpOpenDialog() {
    return {QStringLiteral("Please select your mydrive backup file"),
            QStringLiteral("TomTom Dump (.txt, .gz)|*.txt;*.gz|TomTom POI (.ov2)|*.ov2|Garmin POI (.gpx)|*.gpx"),
            QStringLiteral(".txt")};
}

TFileDialogSpec TMainState::POIOpenDialog() {
    return {QStringLiteral("Please select your poi file"),
            QStringLiteral("TomTom POI (.ov2)|*.ov2|Garmin POI (.gpx)| *.gpx"), QStringLiteral(".ov2")};
}

TFileDialogSpec TMainState::POISaveDialog() {
    return {QStringLiteral("Please select a filename to save the POIs"),
            QStringLiteral("TomTom POI (.ov2)|*.ov2|Garmin POI (.gpx)|*.gpx"), QStringLiteral("*.ov2")};
}

bool TMainState::load(TSide& side, const QString& fileName, bool poiSide) {
    const TFileFormat* format = FormatForFile(fileName);
    if (!format || (poiSide && !format->poiSideReader)) {
        messages_.Warning(QStringLiteral("rsUnknwonExtLoad"));
        side.list.BeginUpdate();
        side.list.Clear();
        return false;
    }
    try {
        const TLoadResult result = format->reader(side.list, *side.records, fileName);
        if (result.damaged)
            messages_.Warning(QStringLiteral("rsDamaged"));
        return result.loaded;
    } catch (const std::exception& e) {
        // What the reader added before the error stays; the open ends as a failed load, so the
        // window never shows controls or a count for data that is gone.
        messages_.ErrorReport(ErrorText(e));
        return false;
    }
}

void TMainState::pressOrder(TSide& side) {
    side.orderPressed = true;
    side.namePressed = false;
    side.list.setTag(0);
}

void TMainState::bOpenClick() {
    const QString file = files_.OpenFile(DumpOpenDialog());
    if (!file.isEmpty())
        OpenDumpFile(file);
}

void TMainState::OpenDumpFile(const QString& fileName) {
    Dump.label = fileName;
    TUpdateBracket bracket(Dump.list); // views do not look at the list while its records are replaced
    Dump.renewRecords();
    const bool loaded = load(Dump, fileName, false);
    CompareLists();
    bracket.Close();
    Dump.loaded = loaded;
    EnableButtons();
    pressOrder(Dump);
    setCount(Dump);
}

void TMainState::bPOIClick() {
    if (POI.records && !messages_.Confirm(QStringLiteral("rsOpenPOI")))
        return;
    const QString file = files_.OpenFile(POIOpenDialog());
    if (!file.isEmpty())
        OpenPOIFile(file);
}

void TMainState::OpenPOIFile(const QString& fileName) {
    POI.label = fileName;
    POIChanged = false;
    TUpdateBracket bracket(POI.list);
    POI.renewRecords();
    const bool loaded = load(POI, fileName, true);
    bracket.Close();
    POI.loaded = loaded;
    EnableButtons();
    pressOrder(POI);
    CompareLists();
    setCount(POI);
}

void TMainState::bAllJSONClick() {
    Dump.list.CheckAll();
}

void TMainState::bNoneJSONClick() {
    Dump.list.UncheckAll();
}

void TMainState::bAllPOIClick() {
    POI.list.CheckAll();
}

void TMainState::bNonePOIClick() {
    POI.list.UncheckAll();
}

void TMainState::CompareLists() {
    CompareRecordLists(POI.list, POI.records.get(), Dump.list, Dump.records.get());
}

void TMainState::bCopyClick() {
    if (!messages_.Confirm(QStringLiteral("rsCopyPOIs")))
        return;
    if (!POI.records) {
        if (!messages_.Confirm(QStringLiteral("rsCreatePOI")))
            return;
        POI.renewRecords();
        POI.list.Clear();
        POI.loaded = true;
        EnableButtons();
    }
    {
        TUpdateBracket bracket(POI.list);
        const int before = POI.list.Count();
        CopyCheckedPOIs(Dump.list, Dump.records.get(), POI.list, *POI.records);
        POIChanged = POIChanged || POI.list.Count() != before;
    }
    pressOrder(POI);
    setCount(POI);
}

void TMainState::bDeleteClick() {
    if (!messages_.Confirm(QStringLiteral("rsDeletePOIs")))
        return;
    if (POI.records) {
        const int before = POI.list.Count();
        DeleteCheckedPOIs(POI.list, *POI.records);
        POIChanged = POIChanged || POI.list.Count() != before;
    }
    setCount(POI);
}

void TMainState::bClearPOIClick() {
    if (!messages_.Confirm(QStringLiteral("rsClearPOIs")))
        return;
    {
        TUpdateBracket bracket(POI.list);
        POI.list.setRecords(nullptr);
        POI.records.reset();
        POI.label.clear();
        POI.list.Clear();
    }
    POIChanged = false;
    setCount(POI);
    POI.loaded = false;
    EnableButtons();
}

// A toggle sets the mode first, then the pressed states, then sorts; a pressed toggle sorts again.
void TMainState::sortBy(TSide& side, bool byName) {
    side.list.setTag(byName ? 1 : 0);
    side.orderPressed = !byName;
    side.namePressed = byName;
    Sort(side);
}

void TMainState::bSortJSONOrderClick() {
    sortBy(Dump, false);
}

void TMainState::bSortJSONNameClick() {
    sortBy(Dump, true);
}

void TMainState::lSortPOIOrderClick() {
    sortBy(POI, false);
}

void TMainState::lSortPOINameClick() {
    sortBy(POI, true);
}

void TMainState::Sort(TSide& side) {
    if (side.list.Tag() != 0)
        SortByName(side.list);
    else
        SortByAppearance(side.list);
}

void TMainState::bSaveClick() {
    if (!POI.records || POI.records->IsEmpty()) {
        messages_.Information(QStringLiteral("rsNoPOISave"));
        return;
    }
    const QString file = files_.SaveFile(POISaveDialog(), POI.label);
    if (file.isEmpty())
        return;
    POI.label = file;
    const TPOIBounds bounds = POIBounds(*POI.records);
    const TFileFormat* format = FormatForFile(file);
    if (!format || !format->CanWrite()) {
        messages_.Warning(QStringLiteral("rsUnknownExt"));
        return;
    }
    format->writer(*POI.records, bounds, file, TWriteSettings{Options, Now()});
    POIChanged = false;
}

void TMainState::EditSinglePOI(const std::function<bool(TPOIFields&)>& dialog) {
    const int row = POI.list.FirstChecked();
    if (row < 0 || !POI.records)
        return;
    TPOIFields fields = FieldsOfRecord(RecordOfItem(POI.list.Item(row), *POI.records));
    if (!dialog(fields))
        return;
    StoreFields(POI.list, *POI.records, row, fields);
    POIChanged = true;
    Sort(POI);
}

void TMainState::ChangeNames(const QString& pattern) {
    if (!POI.records)
        return;
    ApplyRename(POI.list, *POI.records, pattern);
    POIChanged = true;
    Sort(POI);
}
