/*
 * Carries out and takes back each edit of the POI list as an undo step: redo() does the work and
 * notes what undo() needs to hand back. Steps that append share TAppendedEntries, which holds the
 * removed records while the step is undone, and the list object too if the step created it. Steps
 * address records by index (the tag of a row), so they count on finding the list as their last run
 * left it, which the undo stack's strict order gives. What the check marks selected is settled on
 * the first redo() and replayed afterwards.
 */
#include "poicommands.h"

#include "codepage.h"
#include "listcommands.h"
#include "mainstate.h"
#include "trim.h"
#include "codepage.h"

#include <algorithm>

#include <limits>
#include <utility>

namespace {

// For every tag, the row that shows it (-1 for none).
std::vector<int> rowsOfTags(const TCheckList& list, int tagCount) {
    // A negative count gives an empty table instead of wrapping to a huge size.
    std::vector<int> rows(size_t(std::max(tagCount, 0)), -1);
    for (int row = 0; row < list.Count(); ++row) {
        const int tag = list.TagAt(row);
        if (tag >= 0 && tag < tagCount)
            rows[size_t(tag)] = row;
    }
    return rows;
}

} // namespace

TPOIStep::TPOIStep(TSide& poi, TStepKind kind) : poi_(poi), kind_(kind) {
    // The count is still 0 here; derived steps call setCount() once they know it, which builds the
    // text again.
    setText(StepText(kind, 0, QStringLiteral("en")));
}

void TPOIStep::setCount(int count) {
    count_ = count;
    setText(StepText(kind_, count, QStringLiteral("en")));
}

TCodePageStep::TCodePageStep(TSide& poi, int codePage) : TPOIStep(poi, TStepKind::CodePage), after_(codePage) {
    // The page number travels as the step's count, so StepText() receives it.
    setCount(codePage);
}

void TCodePageStep::redo() {
    TCheckList& list = poi_.list;
    before_ = list.CodePage();
    // The old page is read here rather than in the constructor. QUndoStack drops a step that is
    // obsolete after its redo(), so choosing the current page leaves no entry.
    if (before_ == after_) {
        setObsolete(true);
        return;
    }
    list.setCodePage(after_);
}

void TCodePageStep::undo() {
    poi_.list.setCodePage(before_);
}

// Strips the common start and end of the two orders. Tags 0 1 2 3 4 sorted to 0 3 1 2 4 give first
// = 1, before = {1, 2, 3} and after = {3, 1, 2}.
TOrderChange TOrderChange::SortNoting(TSide& side) {
    TOrderChange change;
    const std::vector<int> before = side.list.Tags();
    side.sort();
    const std::vector<int> after = side.list.Tags();
    size_t first = 0;
    // Sorting only reorders the rows, so both vectors have the same length and one bound serves
    // for both.
    while (first < before.size() && before[first] == after[first])
        ++first;
    size_t end = before.size();
    // Stopping at `first` leaves both ranges empty when nothing moved.
    while (end > first && before[end - 1] == after[end - 1])
        --end;
    change.first = int(first);
    change.before.assign(before.begin() + qsizetype(first), before.begin() + qsizetype(end));
    change.after.assign(after.begin() + qsizetype(first), after.begin() + qsizetype(end));
    return change;
}

// Must run before the records are appended or put back, because it fixes `first` and supplies the
// list they go into.
void TAppendedEntries::prepare(TSide& poi, bool firstTime) {
    if (firstTime) {
        created_ = !poi.records;
        loadedBefore_ = poi.loaded;
    }
    if (created_) {
        // After an undo the same list object returns from createdList_, since putBack() needs the
        // storage its records were taken from.
        poi.records = createdList_ ? std::move(createdList_) : std::make_unique<TPOIList>();
        poi.list.setRecords(poi.records.get());
        poi.list.Clear();
        poi.loaded = true;
    }
    // A redo keeps the index noted the first time; for a list created here it is 0.
    if (firstTime)
        first = poi.records->Count();
}

void TAppendedEntries::takeBack(TSide& poi) {
    TUpdateBracket bracket(poi.list);
    // Rows go before the records that their tags index.
    poi.list.RemoveRowsFrom(first);
    records_ = poi.records->TakeFrom(first);
    if (created_) {
        // The side owns the records and the list only points to them, so the pointer is dropped
        // before ownership moves to createdList_.
        poi.list.setRecords(nullptr);
        poi.list.Clear();
        createdList_ = std::move(poi.records);
        poi.loaded = loadedBefore_;
    }
}

// Valid only after takeBack(), which fills records_, and after prepare(), which brings back a
// created list.
void TAppendedEntries::putBack(TSide& poi) {
    poi.records->PutBack(std::move(*records_));
    records_.reset();
}

void TCopyStep::redo() {
    TSide& poi = poi_;
    TSide& dump = dump_;
    // Noted before prepare() and pressOrder() change the side, so that undo() can restore it.
    if (!done_) {
        created_ = !poi.records;
        orderPressed_ = poi.orderPressed;
        namePressed_ = poi.namePressed;
        sortMode_ = poi.list.SortMode();
        // Later runs touch the input list's check marks only while this still matches, because the
        // noted tags belong to that generation.
        dumpGeneration_ = dump.generation;
    }
    appended_.prepare(poi, !done_);
    {
        TUpdateBracket bracket(poi.list);
        poi.list.setRecords(poi.records.get());
        if (!done_) {
            const TPOIList none; // without records every item's tag is out of range
            const TPOIList& source = dump.records ? *dump.records : none;
            for (int row = 0; row < dump.list.Count(); ++row) {
                if (!dump.list.CheckedShownAt(row)) // a hidden entry is never copied
                    continue;
                const TPOIData record = RecordOfItem(dump.list.Item(row), source);
                int tag;
                // With equal pages the bytes are copied as they are, with no decoding that could
                // alter them.
                if (dump.list.CodePage() == poi.list.CodePage()) {
                    tag = poi.records->Add(record.name, record.id, record.long_, record.lat);
                } else { // the names as the POI list's page writes them
                    tag = poi.records->Add(convertedText(record.name, row, true), convertedText(record.id, row, false),
                                           record.long_, record.lat);
                }
                const TListItem item = poi.list.Add(tag, false);
                if (const TCheckList::OwnTexts* own = dump.list.OwnTextsAt(row)) {
                    poi.list.setOwnTexts(item.Index(), own->first, own->second);
                    // Keyed by position among the copied entries, since the row differs once the
                    // list is sorted.
                    own_.emplace_back(copied_, *own);
                }
                ++copied_;
                // Tags rather than rows, so the entries are found again after the input list is
                // sorted.
                uncheckedTags_.push_back(dump.list.TagAt(row));
                dump.list.setCheckedAt(row, false, false);
            }
            done_ = true;
            setCount(copied_);
        } else {
            appended_.putBack(poi);
            const int rowsBefore = poi.list.Count();
            // The records are back at first to first + copied_ - 1, so the rows are rebuilt from
            // these tags without reading the input list.
            for (int i = 0; i < copied_; ++i)
                poi.list.Add(appended_.first + i, false);
            // Rows were appended in copying order: with 5 rows before, copied entry 2 is row 7.
            for (const auto& [i, own] : own_)
                poi.list.setOwnTexts(rowsBefore + i, own.first, own.second);
            if (dump.generation == dumpGeneration_)
                setDumpChecks(false);
        }
    }
    dump.list.ChecksChanged();
    // A new list starts in load order; an existing one keeps the sort it shows.
    if (created_)
        poi.pressOrder();
    else if (poi.list.SortMode() != 0)
        poi.sort();
    poi.list.Refilter(); // a copied name may match the find text
    // Creating an empty list is a change in itself, so only a copy of nothing into an existing
    // list is dropped.
    if (copied_ == 0 && !created_)
        setObsolete(true);
}

// A text of the row's own is what the user sees, also where the input list's page made "?" of it:
// the POI list's page may hold it. One that differs from its bytes by blanks only (an id stored
// trimmed) goes as the bytes read.
QByteArray TCopyStep::convertedText(QByteArrayView bytes, int row, bool name) const {
    const TCheckList& from = dump_.list;
    const int to = poi_.list.CodePage();
    if (const TCheckList::OwnTexts* own = from.OwnTextsAt(row)) {
        const QString& text = name ? own->first : own->second;
        if (Trimmed(text) == text)
            return To8Bit(text, to);
    }
    return To8Bit(From8Bit(bytes, from.CodePage()), to);
}

void TCopyStep::setDumpChecks(bool checked) {
    TSide& dump = dump_;
    if (!dump.records)
        return;
    // A table by tag lets one pass over the rows do, instead of a search through the copied tags
    // for each row.
    std::vector<bool> copied(size_t(dump.records->Count()));
    for (int tag : uncheckedTags_)
        if (tag >= 0 && size_t(tag) < copied.size())
            copied[size_t(tag)] = true;
    for (int row = 0; row < dump.list.Count(); ++row) {
        const int tag = dump.list.TagAt(row);
        if (tag >= 0 && size_t(tag) < copied.size() && copied[size_t(tag)])
            dump.list.setCheckedAt(row, checked, false);
    }
    dump.list.ChecksChanged();
}

void TCopyStep::undo() {
    TSide& poi = poi_;
    appended_.takeBack(poi);
    if (dump_.generation == dumpGeneration_)
        setDumpChecks(true);
    if (created_) { // the list goes again; its toggles as they were before it
        poi.orderPressed = orderPressed_;
        poi.namePressed = namePressed_;
        poi.list.setSortMode(sortMode_);
    }
    poi.list.Refilter();
}

void TDeleteStep::redo() {
    TSide& poi = poi_;
    if (!poi.records) {
        setObsolete(true);
        return;
    }
    // The selection is made once; a redo removes the same records whatever is checked by then.
    if (!counted_) {
        counted_ = true;
        if (only_ >= 0) {
            poi.records->At(only_); // range check
            remove_.assign(size_t(poi.records->Count()), false);
            remove_[size_t(only_)] = true;
        } else {
            remove_ = CheckedRecords(poi.list, *poi.records);
        }
        const int n = int(std::count(remove_.begin(), remove_.end(), true));
        setCount(n);
        if (n == 0) {
            setObsolete(true);
            return;
        }
    }
    TUpdateBracket bracket(poi.list);
    std::vector<int> newIndex;
    // TakeWhere() fills newIndex, which the rows and sources need next. Removing records 1 and 3
    // of 5 moves 2 to 1 and 4 to 2.
    records_ = poi.records->TakeWhere(remove_, newIndex);
    rows_ = poi.list.DeleteTagged(remove_, newIndex);
    // Copied before Renumber(), so undo() can put the old ranges back without reversing the
    // numbering.
    sources_ = poi.sources;
    poi.sources.Renumber(newIndex);
}

void TDeleteStep::undo() {
    TSide& poi = poi_;
    TUpdateBracket bracket(poi.list);
    // The records return first, because PutBack() yields the index mapping that the rows need.
    const std::vector<int> oldIndex = poi.records->PutBack(std::move(*records_));
    poi.list.PutBackRows(std::move(*rows_), oldIndex);
    records_.reset();
    rows_.reset();
    poi.sources = std::move(sources_);
}

void TClearStep::redo() {
    TSide& poi = poi_;
    if (!poi.records) {
        setObsolete(true);
        return;
    }
    setCount(poi.records->Count());
    {
        TUpdateBracket bracket(poi.list);
        // The lowest int as the start leaves no row out, whatever its tag.
        rows_ = poi.list.TakeRowsFrom(std::numeric_limits<int>::min());
        poi.list.setRecords(nullptr);
        poi.list.Clear();
        records_ = std::move(poi.records);
    }
    label_ = poi.label;
    loaded_ = poi.loaded;
    poi.label.clear();
    sources_ = std::exchange(poi.sources, {});
    poi.loaded = false;
}

void TClearStep::undo() {
    TSide& poi = poi_;
    {
        TUpdateBracket bracket(poi.list);
        poi.records = std::move(records_);
        // The list must point to the records again before the rows that refer to them come back.
        poi.list.setRecords(poi.records.get());
        poi.list.PutBackRows(std::move(*rows_));
        rows_.reset();
    }
    poi.label = label_;
    poi.loaded = loaded_;
    poi.sources = std::move(sources_);
}

TRecordsStep::TRecordsStep(TSide& poi, TStepKind kind, std::vector<Change> changes) : TPOIStep(poi, kind) {
    // Renaming three POIs where one keeps its name, id, position and own texts counts as 2.
    std::erase_if(changes, [](const Change& c) { return c.before == c.after; });
    changes_ = std::move(changes);
    setCount(int(changes_.size()));
}

TRecordsStep::Entry TRecordsStep::EntryOf(const TSide& side, int tag, int row) {
    const TPOIData r = side.records->At(tag);
    const TCheckList::OwnTexts* own = side.list.OwnTextsAt(row);
    // Deep copies, so the entry stays valid when the record's strings are replaced.
    return {r.name.toByteArray(), r.id.toByteArray(), r.long_, r.lat, own ? std::optional(*own) : std::nullopt};
}

void TRecordsStep::apply(bool after) {
    TSide& poi = poi_;
    // Looked up on each run, since sorting moves rows between runs while tags stay.
    const std::vector<int> rows = rowsOfTags(poi.list, poi.records->Count());
    for (const Change& c : changes_) {
        const Entry& e = after ? c.after : c.before;
        poi.records->SetName(c.tag, e.name);
        poi.records->SetId(c.tag, e.id);
        poi.records->SetPosition(c.tag, e.long_, e.lat);
        // A record without a row still gets its new values; only the row's own texts are passed
        // over.
        if (rows[size_t(c.tag)] >= 0)
            poi.list.setOwnTextsAt(rows[size_t(c.tag)], e.own);
    }
}

void TRecordsStep::redo() {
    if (changes_.empty() || !poi_.records) {
        setObsolete(true);
        return;
    }
    apply(true);
    // The first run sorts and notes the result; later ones set that noted order without sorting.
    if (!sorted_) {
        sorted_ = true;
        order_ = TOrderChange::SortNoting(poi_);
    } else {
        poi_.list.setTagOrder(order_.first, order_.after);
    }
    poi_.list.Refilter(); // an edited name may match no longer, or now
}

void TRecordsStep::undo() {
    // Setting the order first is fine for apply(), which finds each row by its tag afterwards.
    poi_.list.setTagOrder(order_.first, order_.before);
    apply(false);
    poi_.list.Refilter();
}

TNewPOIStep::TNewPOIStep(TSide& poi, const TPOIFields& fields)
    : TPOIStep(poi, TStepKind::New), stored_(StoredFields(fields)) {
    setCount(1);
    // The item shows the texts as typed, also where the code page lost characters.
    const QString name = fields.name.trimmed();
    const QString id = fields.id.trimmed();
    // Texts that read back from the stored bytes unchanged need no copy of their own.
    if (From8Bit(stored_.name) != name || From8Bit(stored_.id) != id)
        own_ = TCheckList::OwnTexts{name, id};
}

void TNewPOIStep::redo() {
    TSide& poi = poi_;
    TUpdateBracket bracket(poi.list);
    appended_.prepare(poi, !done_);
    if (!done_) {
        poi.records->Add(stored_.name, stored_.id, stored_.long_, stored_.lat);
        done_ = true;
    } else {
        appended_.putBack(poi);
    }
    // The new record's index equals `first`, because prepare() noted the count just before it was
    // added.
    const TListItem item = poi.list.Add(appended_.first, true);
    if (own_)
        poi.list.setOwnTexts(item.Index(), own_->first, own_->second);
    // Closed by hand so that the update ends before Refilter() rather than at the end of the
    // scope.
    bracket.Close();
    poi.list.Refilter();
}

void TNewPOIStep::undo() {
    appended_.takeBack(poi_);
    poi_.list.Refilter();
}
