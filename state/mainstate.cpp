#include "mainstate.h"

#include "codepage.h"
#include "codepageloss.h"
#include "codepagescope.h"
#include "deferredmessages.h"
#include "codepagesuggestion.h"
#include "error.h"
#include "errortexts.h"
#include "fileformats.h"
#include "gpxwriter.h"
#include "listcommands.h"
#include "listorder.h"
#include "poicommands.h"
#include "severalfiles.h"
#include "unsavedchanges.h"
#include "writeprogress.h"

namespace {

// The controls EnableButtons sets, and which flag each follows.
enum class Rule { DumpLoaded, DumpAndPOIList, POILoaded };
Rule ruleOf(TControl c) {
    switch (c) {
    case TControl::lvJson:
    case TControl::bAllJSON:
    case TControl::bNoneJSON:
    case TControl::bCopy:
    case TControl::bSortJSONOrder:
    case TControl::bSortJSONName:
        return Rule::DumpLoaded;
    case TControl::bCompare:
        return Rule::DumpAndPOIList;
    default:
        return Rule::POILoaded;
    }
}

// The page the names of the OV2 files just opened on `side` suggest; the other formats carry their
// names' encoding themselves, so a list that holds any of them gets no offer.
int suggestionFor(const TSide& side, const QStringList& files, bool loaded) {
    if (!loaded || !side.records || files.isEmpty())
        return 0;
    for (const QString& file : files) {
        const TFileFormat* format = FormatForFile(file);
        if (!format || format->id != TFormatId::OV2)
            return 0;
    }
    return SuggestedCodePage(*side.records, side.list.CodePage(), SystemCodePage());
}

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

void TSide::setCount() {
    count = list.Filtered() ? QStringLiteral("%1 / %2").arg(list.ShownCount()).arg(list.Count())
                            : QString::number(list.Count());
}

void TSide::setFilter(const QString& text) {
    list.setFilter(text);
    setCount();
}

void TSide::sort() {
    if (list.SortMode() != 0)
        SortByName(list);
    else
        SortByAppearance(list);
}

void TSide::pressOrder() {
    orderPressed = true;
    namePressed = false;
    list.setSortMode(0);
}

TMainState::TMainState(TMessages& messages, TFileChooser& files)
    : Now(&SaveGPXTime), messages_(messages), files_(files) {
    // An entry of a list read from several files names its file in its tooltip.
    for (TSide* side : {&Dump, &POI})
        side->list.setNoteOf([this, side](int tag) { return SourceNote(side->sources, tag, Language); });
    // The steps change the POI list alone; its count and the controls follow wherever the history
    // moves (a step done, undone, redone, or the history cleared).
    QObject::connect(&History, &QUndoStack::indexChanged, [this] {
        POI.setCount();
        EnableButtons();
    });
    // The lists are enabled at start, before anything is loaded.
    enabled_[size_t(TControl::lvJson)] = true;
    enabled_[size_t(TControl::lvPOI)] = true;
}

void TMainState::FormCreate() {
    Dump.loaded = false;
    POI.loaded = false;
    Options = TOptions{};
}

void TMainState::EnableButtons() {
    for (size_t i = 0; i < ControlCount; ++i) {
        switch (ruleOf(TControl(i))) {
        case Rule::DumpLoaded:
            enabled_[i] = Dump.loaded;
            break;
        case Rule::DumpAndPOIList:
            enabled_[i] = Dump.loaded && POI.records;
            break;
        case Rule::POILoaded:
            enabled_[i] = POI.loaded;
            break;
        }
    }
}

// The filters come from the format table, so a new format is offered wherever it can be used.
TFileDialogSpec TMainState::DumpOpenDialog() {
    return {QStringLiteral("Please select your mydrive backup file"), DialogFilter(false, false),
            QStringLiteral(".txt")};
}

TFileDialogSpec TMainState::POIOpenDialog() {
    return {QStringLiteral("Please select your poi file"), DialogFilter(true, false), QStringLiteral(".ov2")};
}

TFileDialogSpec TMainState::POISaveDialog() {
    return {QStringLiteral("Please select a filename to save the POIs"), DialogFilter(true, true),
            QStringLiteral("*.ov2")};
}

// A file that gave nothing is not shown over the empty list, nor offered as the place to save to.
void TMainState::forgetUnreadFile(TSide& side) {
    if (!side.loaded && (!side.records || side.records->IsEmpty()))
        side.label.clear();
}

void TMainState::bOpenClick() {
    const QStringList files = files_.OpenFiles(DumpOpenDialog());
    if (!files.isEmpty())
        OpenDumpFiles(files);
}

void TMainState::OpenDumpFile(const QString& fileName) {
    openFiles(Dump, {fileName}, false);
}

bool TMainState::CanClose() {
    if (!POIChanged())
        return true;
    switch (messages_.AskToSave(UnsavedChangesQuestion(Language))) {
    case TMessages::SaveAnswer::Save:
        // To the list's own file, as File > Save does; a list without one asks where. A cancelled
        // or failed save loses nothing: the window stays.
        return SaveToCurrentFile();
    case TMessages::SaveAnswer::Discard:
        return true;
    case TMessages::SaveAnswer::Cancel:
        break;
    }
    return false;
}

bool TMainState::ConfirmReplacePOIList() {
    // Once the unsaved changes were asked about, a second question whether to open adds nothing.
    if (POIChanged())
        return CanClose();
    return !POI.records || messages_.Confirm(QStringLiteral("rsOpenPOI"));
}

void TMainState::bPOIClick() {
    if (!ConfirmReplacePOIList())
        return;
    const QStringList files = files_.OpenFiles(POIOpenDialog());
    if (!files.isEmpty())
        OpenPOIFiles(files);
}

void TMainState::AskAndOpenPOIFile(const QString& fileName) {
    if (ConfirmReplacePOIList())
        OpenPOIFile(fileName);
}

void TMainState::OpenPOIFile(const QString& fileName) {
    openFiles(POI, {fileName}, true);
}

void TMainState::OpenDumpFiles(const QStringList& files) {
    openFiles(Dump, files, false);
}

void TMainState::OpenPOIFiles(const QStringList& files) {
    openFiles(POI, files, true);
}

void TMainState::AskAndOpenPOIFiles(const QStringList& files) {
    if (ConfirmReplacePOIList())
        OpenPOIFiles(files);
}

// The one way a side opens files: one file is a list of one.
void TMainState::openFiles(TSide& side, const QStringList& files, bool poiSide) {
    if (files.isEmpty())
        return;
    // The files are read before anything of the side changes, so that a cancelled reading leaves
    // it as it was, and a window that paints meanwhile paints the old list whole.
    // What the reading says waits for its result; a reading given up may still be saying it.
    auto said = std::make_shared<TDeferredMessages>();
    const TRead read = [files, poiSide, codePage = side.list.CodePage(), said, language = Language] {
        return ReadSeveralFiles(files, poiSide, codePage, *said, language);
    };
    std::optional<TSeveralRead> got = RunRead ? RunRead(read) : std::optional<TSeveralRead>(read());
    if (!got)
        return;
    TSeveralRead& result = *got;
    const bool one = files.size() == 1;
    side.label = one ? files.first() : QString(); // a list of several files is no one file's: a save asks where
    if (poiSide)
        History.clear(); // a new list starts a new history, clean
    TUpdateBracket bracket(side.list); // views do not look at the list while its records are replaced
    ++side.generation;
    side.renewRecords();
    side.list.Fill(side.records.get());
    *side.records = std::move(result.result.records);
    side.list.Fill(side.records.get(), result.result.shown);
    // The entries of a list of one file need not name it.
    side.sources = one ? TSourceFiles{} : std::move(result.sources);
    CompareLists();
    bracket.Close();
    side.loaded = !result.read.isEmpty();
    side.suggestedCodePage = suggestionFor(side, result.read, side.loaded);
    forgetUnreadFile(side);
    EnableButtons();
    side.pressOrder();
    side.setCount();
    said->ShowIn(messages_);
    if (Opened)
        for (const QString& file : result.read)
            Opened(file, poiSide);
}

void TMainState::cbCodePageJSONChange(int codePage) {
    Dump.list.setCodePage(codePage);
    if (Dump.list.SortMode() != 0)
        Dump.sort();
    Dump.setCount();
}

void TMainState::cbCodePagePOIChange(int codePage) {
    if (codePage != POI.list.CodePage())
        History.push(new TCodePageStep(POI, codePage));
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
    if (!POI.records && !messages_.Confirm(QStringLiteral("rsCreatePOI")))
        return;
    const TCodePageLoss loss = CopyLoss(Dump.list, POI.list.CodePage());
    if (loss.names > 0 && !messages_.GoOn(CodePageLossText(loss, POI.list.CodePage(), Language)))
        return;
    History.push(new TCopyStep(Dump, POI));
}

void TMainState::bDeleteClick() {
    if (!messages_.Confirm(QStringLiteral("rsDeletePOIs")))
        return;
    History.push(new TDeleteStep(POI));
    POI.setCount();
}

void TMainState::bClearPOIClick() {
    if (!messages_.Confirm(QStringLiteral("rsClearPOIs")))
        return;
    History.push(new TClearStep(POI));
}

// A toggle sets the mode first, then the pressed states, then sorts; a pressed toggle sorts again.
void TMainState::sortBy(TSide& side, bool byName) {
    side.list.setSortMode(byName ? 1 : 0);
    side.orderPressed = !byName;
    side.namePressed = byName;
    side.sort();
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

bool TMainState::bSaveClick() {
    if (!POI.records || POI.records->IsEmpty()) {
        messages_.Information(QStringLiteral("rsNoPOISave"));
        return false;
    }
    const TCodePageLoss loss = SaveLoss(POI.list);
    if (loss.names > 0 && !messages_.GoOn(CodePageLossText(loss, POI.list.CodePage(), Language)))
        return false;
    const QString file = files_.SaveFile(POISaveDialog(), POI.label);
    if (file.isEmpty())
        return false;
    return saveTo(file);
}

bool TMainState::SaveToCurrentFile() {
    const TFileFormat* format = POI.label.isEmpty() ? nullptr : FormatForFile(POI.label);
    if (!POI.records || POI.records->IsEmpty() || !format || !format->CanWrite())
        return bSaveClick();
    return saveTo(POI.label);
}

bool TMainState::saveTo(const QString& file) {
    const QString label = POI.label;
    POI.label = file;
    const TPOIBounds bounds = POIBounds(*POI.records);
    const TFileFormat* format = FormatForFile(file);
    if (!format || !format->CanWrite()) {
        messages_.Warning(QStringLiteral("rsUnknownExt"));
        return false;
    }
    QString warning;
    try {
        const TCodePageScope page(POI.list.CodePage());
        const TWriteProgressScope progress(SaveProgress ? SaveProgress() : TWriteProgress());
        warning = format->writer(*POI.records, bounds, file, TWriteSettings{Options, Now()});
    } catch (const TSaveCancelled&) {
        POI.label = label; // nothing was written there
        return false;
    }
    History.setClean();
    if (!warning.isEmpty())
        messages_.WarningText(warning);
    return true;
}

TEditChoice TMainState::EditChoice() const {
    const int checked = POI.list.CheckedCount();
    if (checked == 1)
        return TEditChoice::SinglePOI;
    return checked >= 2 ? TEditChoice::Rename : TEditChoice::Nothing;
}

void TMainState::EditSinglePOI(const std::function<bool(TPOIFields&)>& dialog) {
    EditPOIAt(POI.list.FirstChecked(), dialog);
}

void TMainState::DeletePOIAt(int row) {
    if (!POI.records || row < 0 || row >= POI.list.Count())
        return;
    if (!messages_.Confirm(QStringLiteral("rsDeletePOIs")))
        return;
    History.push(new TDeleteStep(POI, POI.list.TagAt(row)));
}

void TMainState::NewPOI(const std::function<bool(TPOIFields&)>& dialog, const TPOIFields& start) {
    TPOIFields fields = start;
    if (dialog(fields))
        History.push(new TNewPOIStep(POI, fields));
}

void TMainState::MovePOIAt(int row, qint64 long_, qint64 lat) {
    if (!POI.records || row < 0 || row >= POI.list.Count())
        return;
    const int tag = POI.list.TagAt(row);
    TRecordsStep::Change change{tag, TRecordsStep::EntryOf(POI, tag, row), {}};
    change.after = change.before; // name, id and texts of its own stay
    change.after.long_ = long_;
    change.after.lat = lat;
    History.push(new TRecordsStep(POI, TStepKind::Edit, {change}));
}

TSide& TMainState::MapCheckSide() {
    return !POI.records || POI.list.Count() == 0 ? (Dump.records ? Dump : POI) : POI;
}

void TMainState::CheckOnly(TSide& side, const std::vector<int>& rows, bool add) {
    TCheckList& list = side.list;
    std::vector<bool> inside(size_t(list.Count()), false);
    for (int row : rows)
        if (row >= 0 && row < list.Count())
            inside[size_t(row)] = true;
    for (int row = 0; row < list.Count(); ++row) {
        if (!list.ShownAt(row)) // a hidden entry keeps its check, as with check all and none
            continue;
        const bool checked = inside[size_t(row)] || (add && list.CheckedAt(row));
        if (checked != list.CheckedAt(row))
            list.setCheckedAt(row, checked, false);
    }
    list.ChecksChanged();
}

void TMainState::EditPOIAt(int row, const std::function<bool(TPOIFields&)>& dialog) {
    if (row < 0 || row >= POI.list.Count() || !POI.records)
        return;
    const int tag = POI.list.TagAt(row);
    // The fields as the list reads and stores them; the dialog itself runs in the system's page,
    // which the input list may follow.
    TPOIFields fields;
    {
        const TCodePageScope page(POI.list.CodePage());
        fields = FieldsOfRecord(RecordOfItem(POI.list.Item(row), *POI.records));
    }
    if (!dialog(fields))
        return;
    TRecordsStep::Change change{tag, TRecordsStep::EntryOf(POI, tag, row), {}};
    TStoredFields stored;
    {
        const TCodePageScope page(POI.list.CodePage());
        stored = StoredFields(fields);
    }
    change.after = {stored.name, stored.id, stored.long_, stored.lat, std::nullopt};
    History.push(new TRecordsStep(POI, TStepKind::Edit, {change}));
}

void TMainState::ChangeNames(const QString& pattern) {
    if (!POI.records)
        return;
    std::vector<TRecordsStep::Change> changes;
    std::optional<TCodePageScope> page(POI.list.CodePage()); // names stored in the list's page
    for (int row = 0; row < POI.list.Count(); ++row) {
        if (!POI.list.CheckedShownAt(row)) // a hidden entry is never renamed
            continue;
        const int tag = POI.list.TagAt(row);
        TRecordsStep::Change change{tag, TRecordsStep::EntryOf(POI, tag, row), {}};
        change.after = change.before;
        // Every name is made before any changes, so a name too long leaves them all as they were.
        const std::optional<QString> renamed = RenamedName(pattern, POI.list.TextAt(row));
        if (!renamed)
            throw PinmarqError(QStringLiteral("The names were not changed: the pattern makes the name of \"%1\" "
                                              "longer than %2 bytes.")
                                   .arg(POI.list.TextAt(row))
                                   .arg(kMaxRenamedNameBytes));
        const QString& name = *renamed;
        const QString detail = POI.list.DetailAt(row);
        change.after.name = To8Bit(name);
        // The item shows the name as typed, also where the code page lost characters.
        if (From8Bit(change.after.name) == name && From8Bit(change.after.id) == detail)
            change.after.own.reset();
        else
            change.after.own = TCheckList::OwnTexts{name, detail};
        changes.push_back(std::move(change));
    }
    page.reset();
    History.push(new TRecordsStep(POI, TStepKind::Rename, std::move(changes)));
}
