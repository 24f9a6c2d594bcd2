/*
 * Holds the rows of a checkable list: each has a tag, which is the index of a POI record, a check,
 * a shown flag and perhaps texts of its own. Other texts are decoded from the record when asked
 * for. List rows and view rows differ while a filter is set; shown_ then maps the second to the
 * first. Adding, removing or reordering rows of a filtered list goes through an update bracket,
 * whose end filters again and resets the views. Search keys are cached by tag, so code that
 * changes texts or tags must also forget or renumber keys.
 */
#include "checklist.h"

#include "codepage.h"
#include "coordinatetext.h"
#include "error.h"
#include "poidata.h"
#include "recordkey.h"
#include "searchkey.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

// An item is a list and a row number, so after rows are removed or reordered it speaks for
// whichever row stands there now.
QString TListItem::Text() const {
    return list_->TextAt(row_);
}

QString TListItem::Detail() const {
    return list_->DetailAt(row_);
}

bool TListItem::Checked() const {
    return list_->CheckedAt(row_);
}

int TListItem::Tag() const {
    return list_->TagAt(row_);
}

void TListItem::setText(const QString& text) {
    // The other text is passed along as it is, since setTexts() decides on both together whether
    // the row needs texts of its own.
    list_->setTexts(row_, text, Detail());
}

void TListItem::setDetail(const QString& detail) {
    list_->setTexts(row_, Text(), detail);
}

void TListItem::setChecked(bool checked) {
    list_->setCheckedAt(row_, checked);
}

TCheckList::TCheckList(QObject* parent) : QAbstractListModel(parent) {}

TCheckList::~TCheckList() = default;

void TCheckList::setRecords(const TPOIList* records) {
    if (records_ == records)
        return;
    records_ = records;
    forgetKeys();
    // The empty bracket is enough: its end filters against the new records and resets the views.
    if (Filtered()) {
        TUpdateBracket bracket(*this);
        return;
    }
    allChanged(Qt::DisplayRole);
}

// Makes one checked row per record, in record order, its tag being the record's index. `shown`
// gives rows texts of their own; entries for records out of range are skipped, and of two for one
// record the later wins. The new vectors are built aside and moved in last.
void TCheckList::Fill(const TPOIList* records, const std::vector<TShownTexts>& shown) {
    TUpdateBracket bracket(*this);
    records_ = records;
    forgetKeys();
    const int n = records ? records->Count() : 0;
    std::vector<Row> rows;
    rows.resize(size_t(n));
    std::vector<OwnTexts> own;
    own.reserve(shown.size());
    for (int i = 0; i < n; ++i)
        rows[size_t(i)] = Row{i, 0, 1u, 1u};
    for (const TShownTexts& t : shown) {
        if (t.record < 0 || t.record >= n)
            continue;
        own.emplace_back(t.name, t.detail);
        // The number counts from 1, so that 0 can mean no texts of its own: the first entry gets 1
        // and is read at own_[0].
        rows[size_t(t.record)].own = quint32(own.size());
    }
    rows_ = std::move(rows);
    own_ = std::move(own);
}

int TCheckList::ShownRowOf(int row) const {
    if (!Filtered())
        return row;
    // The binary search needs shown_ in ascending order. With shown_ {2, 5, 9}, row 5 gives 1 and
    // the hidden row 6 gives -1.
    const auto it = std::lower_bound(shown_.begin(), shown_.end(), row);
    return it != shown_.end() && *it == row ? int(it - shown_.begin()) : -1;
}

TListItem TCheckList::Add(int tag, bool checked) {
    const int row = Count();
    // A key may be left over from a record that had this number before.
    forgetKey(tag);
    if (Filtered()) { // where the row shows among the shown ones is the filter's to say
        TUpdateBracket bracket(*this);
        rows_.push_back(Row{tag, 0, 1u, checked ? 1u : 0u});
        return TListItem(this, row);
    }
    // Inside a bracket the insert signals are left out, as the reset already covers the change.
    if (!Updating())
        beginInsertRows(QModelIndex(), row, row);
    rows_.push_back(Row{tag, 0, 1u, checked ? 1u : 0u});
    if (!Updating())
        endInsertRows();
    return TListItem(this, row);
}

TListItem TCheckList::Item(int index) const {
    if (index < 0 || index >= Count())
        throw PinmarqError(QStringLiteral("List index out of bounds (%1); the list holds %2 items.")
                               .arg(index)
                               .arg(Count()));
    return TListItem(const_cast<TCheckList*>(this), index);
}

void TCheckList::Clear() {
    TUpdateBracket bracket(*this);
    rows_.clear();
    rows_.shrink_to_fit();
    own_.clear();
    forgetKeys();
}

void TCheckList::Delete(int index) {
    Item(index); // range check
    if (Filtered()) {
        TUpdateBracket bracket(*this);
        // The row's own texts keep their place in own_, since closing the gap would shift the
        // numbers other rows hold.
        rows_.erase(rows_.begin() + index);
        return;
    }
    if (!Updating())
        beginRemoveRows(QModelIndex(), index, index);
    rows_.erase(rows_.begin() + index);
    if (!Updating())
        endRemoveRows();
}

// Hidden rows keep their check: with shown at 0 the OR adds nothing here, and the mask in
// UncheckAll() clears nothing.
void TCheckList::CheckAll() {
    for (Row& r : rows_)
        r.checked |= r.shown;
    allChanged(Qt::CheckStateRole);
}

void TCheckList::UncheckAll() {
    for (Row& r : rows_)
        r.checked &= ~r.shown;
    allChanged(Qt::CheckStateRole);
}

int TCheckList::CheckedCount() const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.checked && r.shown; }));
}

int TCheckList::FirstChecked() const {
    // The result is a list row, not a view row, and checked rows that are hidden are passed over.
    auto it = std::find_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.checked && r.shown; });
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

// order[i] is the old row that moves to place i, and each row must be named once. For {2, 0, 1}
// the inverse, newRow, becomes {1, 2, 0}: old row 0 now stands at 1.
void TCheckList::Permute(const std::vector<int>& order) {
    std::optional<TUpdateBracket> bracket;
    if (Filtered())
        bracket.emplace(*this); // the shown rows are found again in their new places
    const bool notify = !Updating();
    QModelIndexList oldPersistent;
    if (notify) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Taken after the first signal, because views may create persistent indexes in response to
        // it.
        oldPersistent = persistentIndexList();
    }
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    for (int old : order)
        sorted.push_back(rows_[size_t(old)]);
    rows_ = std::move(sorted);
    if (notify) {
        // Views keep their current item and selection: each persistent index follows its row.
        std::vector<int> newRow(order.size());
        for (size_t i = 0; i < order.size(); ++i)
            newRow[size_t(order[i])] = int(i);
        // View rows can be used as list rows here, since a filtered list has its bracket open and
        // does not notify.
        QModelIndexList newPersistent;
        for (const QModelIndex& i : oldPersistent)
            newPersistent.append(index(newRow[size_t(i.row())]));
        changePersistentIndexList(oldPersistent, newPersistent);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
}

// The kept order holds as long as the record list, its generation and the code page are those it
// was kept with; otherwise, or when it is empty, the answer is nullptr. The pointer is good until
// keepNameOrder() replaces the tags.
const std::vector<int>* TCheckList::KeptNameOrder() const {
    const NameOrder& o = nameOrder_;
    if (!records_ || o.records != records_ || o.generation != records_->Generation() || o.codePage != CodePage() ||
        o.tags.empty())
        return nullptr;
    return &o.tags;
}

void TCheckList::keepNameOrder(std::vector<int> tags) {
    nameOrder_ = {records_, records_ ? records_->Generation() : 0, CodePage(), std::move(tags)};
}

// Hidden rows are set too, unlike in CheckAll(). A tag outside `paired` counts as unpaired, so its
// row gets checked.
void TCheckList::CheckUnpaired(const std::vector<bool>& paired) {
    for (Row& r : rows_)
        r.checked = !(r.tag >= 0 && size_t(r.tag) < paired.size() && paired[size_t(r.tag)]);
    allChanged(Qt::CheckStateRole);
}

// Removes the rows `take` picks in one pass and returns what PutBackRows() needs. With rows 1 and
// 3 of four taken, positions is {1, 3} and rows 0 and 2 close up; own texts of row 3 are filed
// under 1, its index in positions. Counting first means that no bracket is opened here when
// nothing is taken.
TCheckList::TakenRows TCheckList::takeRows(const std::function<bool(const Row&)>& take) {
    TakenRows taken;
    const auto count = size_t(std::count_if(rows_.begin(), rows_.end(), take));
    if (count == 0)
        return taken;
    taken.positions.reserve(count);
    taken.tags.reserve(count);
    taken.checked.reserve(count);
    TUpdateBracket bracket(*this);
    size_t kept = 0;
    for (size_t row = 0; row < rows_.size(); ++row) {
        const Row r = rows_[row];
        if (!take(r)) {
            rows_[kept++] = r;
            continue;
        }
        taken.positions.push_back(int(row));
        taken.tags.push_back(r.tag);
        taken.checked.push_back(r.checked);
        // Moving the texts out leaves an empty slot in own_, so the numbers held by the remaining
        // rows still fit.
        if (r.own)
            taken.own.emplace_back(int(taken.positions.size() - 1), std::move(own_[r.own - 1]));
    }
    rows_.resize(kept);
    return taken;
}

TCheckList::TakenRows TCheckList::DeleteTagged(const std::vector<bool>& remove, const std::vector<int>& newTag) {
    // This outer bracket joins removal and renumbering into one reset. Without it the filter would
    // run between the two, with old tags against records numbered anew.
    TUpdateBracket bracket(*this);
    TakenRows taken = takeRows([&remove](const Row& r) {
        return r.tag >= 0 && size_t(r.tag) < remove.size() && remove[size_t(r.tag)];
    });
    for (Row& r : rows_)
        if (r.tag >= 0 && size_t(r.tag) < newTag.size())
            r.tag = newTag[size_t(r.tag)];
    renumberKeys(newTag); // the records were numbered again
    return taken;
}

TCheckList::TakenRows TCheckList::TakeRowsFrom(int firstTag) {
    return takeRows([firstTag](const Row& r) { return r.tag >= firstTag; });
}

void TCheckList::RemoveRowsFrom(int firstTag) {
    const auto removed = [firstTag](const Row& r) { return r.tag >= firstTag; };
    // Leaving before the bracket spares the views a reset when no row goes.
    if (std::none_of(rows_.begin(), rows_.end(), removed))
        return;
    TUpdateBracket bracket(*this);
    std::erase_if(rows_, removed);
}

// Undoes takeRows(): the remaining rows get their tags from newTag, then the taken ones are merged
// in at their old places. positions must ascend, as takeRows() leaves them. With A and C remaining
// and B and D taken from 1 and 3, the loops push A, B, C, D.
void TCheckList::PutBackRows(TakenRows rows, const std::vector<int>& newTag) {
    TUpdateBracket bracket(*this);
    // Keys move to the new tags first, because forgetKey() below goes by the new numbering.
    if (!newTag.empty())
        renumberKeys(newTag);
    for (Row& r : rows_)
        if (r.tag >= 0 && size_t(r.tag) < newTag.size())
            r.tag = newTag[size_t(r.tag)];
    std::vector<Row> merged;
    merged.reserve(rows_.size() + rows.positions.size());
    size_t next = 0;
    auto own = rows.own.begin();
    for (size_t i = 0; i < rows.positions.size(); ++i) {
        while (int(merged.size()) < rows.positions[i] && next < rows_.size())
            merged.push_back(rows_[next++]);
        Row r{rows.tags[i], 0, 1u, rows.checked[i] ? 1u : 0u};
        forgetKey(r.tag);
        if (own != rows.own.end() && size_t(own->first) == i) {
            own_.push_back(std::move(own->second));
            r.own = quint32(own_.size());
            ++own;
        }
        merged.push_back(r);
    }
    while (next < rows_.size())
        merged.push_back(rows_[next++]);
    rows_ = std::move(merged);
}

std::vector<int> TCheckList::Tags() const {
    std::vector<int> tags(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i)
        tags[i] = rows_[i].tag;
    return tags;
}

// Puts the rows from `first` on into the order of `tags`. If they hold tags 5, 7, 5 and 5, 5, 7 is
// wanted, rowsOfTag has rows 0 and 2 for 5 and row 1 for 7, and order becomes 0, 2, 1. A tag that
// is missing or asked for too often leaves the list untouched, as Permute() comes last.
void TCheckList::setTagOrder(int first, const std::vector<int>& tags) {
    if (tags.empty() || first < 0 || size_t(first) + tags.size() > rows_.size())
        return;
    // Rows of one tag are told apart by their order, which is kept.
    std::unordered_map<int, std::vector<int>> rowsOfTag;
    for (size_t i = 0; i < tags.size(); ++i)
        rowsOfTag[rows_[size_t(first) + i].tag].push_back(first + int(i));
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    std::unordered_map<int, size_t> used;
    for (size_t i = 0; i < tags.size(); ++i) {
        const auto it = rowsOfTag.find(tags[i]);
        size_t& next = used[tags[i]];
        if (it == rowsOfTag.end() || next >= it->second.size())
            return; // the rows were put in another order meanwhile; that order stays
        order[size_t(first) + i] = it->second[next++];
    }
    Permute(order);
}

void TCheckList::setCheckedAt(int row, bool checked, bool notify) {
    Row& r = rows_[size_t(row)];
    // A check that does not change sends no signal.
    if (bool(r.checked) == checked)
        return;
    r.checked = checked;
    if (notify)
        rowChanged(row, Qt::CheckStateRole);
}

// The pointer reaches into own_, so it must not be kept across a call that adds own texts, clears
// or fills the list.
const TCheckList::OwnTexts* TCheckList::OwnTextsAt(int row) const {
    const quint32 own = rows_[size_t(row)].own;
    return own ? &own_[own - 1] : nullptr;
}

// Tells no view of the change; setTexts() and setOwnTextsAt() follow it with rowChanged().
void TCheckList::setOwnTexts(int row, const QString& text, const QString& detail) {
    Row& r = rows_[size_t(row)];
    forgetKey(r.tag);
    if (r.own) {
        own_[r.own - 1] = {text, detail};
    } else {
        own_.emplace_back(text, detail);
        r.own = quint32(own_.size());
    }
}

void TCheckList::setOwnTextsAt(int row, const std::optional<OwnTexts>& own) {
    Row& r = rows_[size_t(row)];
    forgetKey(r.tag); // the record's texts may have changed with them
    if (own) {
        setOwnTexts(row, own->first, own->second);
    } else if (r.own) {
        // The slot is emptied but stays, which frees the text and leaves the other rows' numbers
        // valid.
        own_[r.own - 1] = {};
        r.own = 0;
    }
    rowChanged(row, Qt::DisplayRole);
}

// Texts that match the record's are not kept: the item shows the record's again.
void TCheckList::setTexts(int row, const QString& text, const QString& detail) {
    Row& r = rows_[size_t(row)];
    forgetKey(r.tag);
    if (text == recordName(r.tag) && detail == recordId(r.tag)) {
        if (r.own)
            own_[r.own - 1] = {};
        r.own = 0;
    } else {
        setOwnTexts(row, text, detail);
    }
    rowChanged(row, Qt::DisplayRole);
}

QString TCheckList::recordName(int tag) const {
    if (!records_ || tag < 0 || tag >= records_->Count())
        return {};
    return From8Bit((*records_)[tag].name, CodePage());
}

QString TCheckList::recordId(int tag) const {
    if (!records_ || tag < 0 || tag >= records_->Count())
        return {};
    return From8Bit((*records_)[tag].id, CodePage());
}

QString TCheckList::TextAt(int row) const {
    const Row& r = rows_[size_t(row)];
    return r.own ? own_[r.own - 1].first : recordName(r.tag);
}

QString TCheckList::DetailAt(int row) const {
    const Row& r = rows_[size_t(row)];
    return r.own ? own_[r.own - 1].second : recordId(r.tag);
}

// Views see one reset for everything that happens inside the outermost bracket, so filling a list
// with a million items costs no per-item notification.
void TCheckList::BeginUpdate() {
    if (updateDepth_++ == 0)
        beginResetModel();
}

void TCheckList::EndUpdate() {
    // A call without its BeginUpdate() is ignored, so the depth never goes below zero.
    if (updateDepth_ == 0)
        return;
    if (--updateDepth_ == 0) {
        // The filter runs before the reset ends, since views may ask for rows as soon as it does.
        applyFilter(false);
        endResetModel();
    }
}

// Goes by capacity rather than size, for the rows and their own texts; search keys and shown_ are
// not counted.
qint64 TCheckList::MemoryUse() const {
    qint64 bytes = qint64(rows_.capacity() * sizeof(Row) + own_.capacity() * sizeof(own_[0]));
    for (const auto& [text, detail] : own_)
        bytes += (text.capacity() + detail.capacity()) * qint64(sizeof(QChar));
    return bytes;
}

void TCheckList::rowChanged(int row, int role) {
    if (Updating())
        return;
    // Signals carry view rows, and a row the filter hides has none, so nothing is sent for it.
    const int shown = viewRow(row);
    if (shown < 0)
        return;
    const QModelIndex i = index(shown);
    emit dataChanged(i, i, {role});
}

void TCheckList::allChanged(int role) {
    if (!Updating() && ShownCount() > 0)
        emit dataChanged(index(0), index(ShownCount() - 1), {role});
}

int TCheckList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ShownCount();
}

QVariant TCheckList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= ShownCount())
        return {};
    // Qt hands in a view row; from here on `row` is the list row that the other methods expect.
    const int row = RowOfShown(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return TextAt(row);
    case Qt::CheckStateRole:
        return CheckedAt(row) ? Qt::Checked : Qt::Unchecked;
    case DetailRole:
        return ShownDetailAt(row);
    case Qt::AccessibleDescriptionRole: { // screen readers hear the second line too, the warning and the file
        QStringList parts{ShownDetailAt(row)};
        if (LosesAt(row))
            parts << lossText_;
        if (noteOf_)
            parts << noteOf_(TagAt(row));
        // Empty parts go, so that a row without a detail does not begin with a dash.
        parts.removeAll(QString());
        return parts.join(QStringLiteral(" \u2014 "));
    }
    case Qt::ToolTipRole: {
        const QString note = noteOf_ ? noteOf_(TagAt(row)) : QString();
        if (LosesAt(row))
            return note.isEmpty() ? lossText_ : lossText_ + u'\n' + note;
        return note.isEmpty() ? QVariant() : QVariant(note);
    }
    case LosesRole:
        return LosesAt(row);
    case TagRole:
        return TagAt(row);
    default:
        return {};
    }
}

bool TCheckList::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= ShownCount() || role != Qt::CheckStateRole)
        return false;
    // A partial check counts as unchecked.
    setCheckedAt(RowOfShown(index.row()), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TCheckList::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren | Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QHash<int, QByteArray> TCheckList::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(DetailRole, QByteArrayLiteral("detail"));
    names.insert(TagRole, QByteArrayLiteral("tag"));
    return names;
}

TPOIData RecordOfItem(const TListItem& item, const TPOIList& records) {
    return records.At(item.Tag());
}

TListItem AddPOIRecord(TCheckList& lv, TPOIList& records, QByteArrayView name, QByteArrayView id, qint64 long_,
                       qint64 lat) {
    lv.setRecords(&records); // the item shows this list's strings
    const int tag = records.Add(name, id, long_, lat);
    try {
        return lv.Add(tag, true);
    } catch (...) {
        records.Delete(tag); // out of memory: leave no record without its item
        throw;
    }
}

TListItem AddPOI(TCheckList& lv, TPOIList& records, const QString& name, const QString& detail, qint64 long_,
                 qint64 lat) {
    // Everything that can fail comes before anything is appended, so an error leaves no half pair.
    const int page = lv.CodePage();
    const QByteArray name8 = To8Bit(name, page);
    const QByteArray id8 = To8Bit(detail, page);
    // Where the page cannot write a character, the bytes read back differently. The row then keeps
    // the full texts as its own, while the record holds the bytes.
    const bool own = From8Bit(name8, page) != name || From8Bit(id8, page) != detail;
    TListItem item = AddPOIRecord(lv, records, name8, id8, long_, lat);
    if (own)
        lv.setOwnTexts(item.Index(), name, detail);
    return item;
}

// Only texts of a row's own can differ from what its bytes read as.
bool TCheckList::LosesAt(int row) const {
    const OwnTexts* own = OwnTextsAt(row);
    if (!own)
        return false;
    const int page = CodePage();
    return From8Bit(To8Bit(own->first, page), page) != own->first ||
           From8Bit(To8Bit(own->second, page), page) != own->second;
}

int TCheckList::CodePage() const {
    // A codePage_ of 0 stands for the system's page.
    return codePage_ ? codePage_ : SystemCodePage();
}

void TCheckList::setCodePage(int codePage) {
    if (!IsSupportedCodePage(codePage))
        throw PinmarqError(QStringLiteral("The code page %1 is not supported.").arg(codePage));
    if (codePage == codePage_)
        return;
    TUpdateBracket bracket(*this); // nothing is decoded until a view asks: a new page costs nothing more
    codePage_ = codePage;          // the filter finds its keys are in another page
}

void TCheckList::setFilter(const QString& text) {
    QByteArray key = SearchKey(text);
    key.replace('\n', ' '); // a key never spans the name and the id
    // Stored before the early return, as two different texts can give the same key.
    filterText_ = text;
    if (key == filter_)
        return;
    // Rows that contain the longer text are among those that contain the shorter one.
    const bool narrow = Filtered() && key.contains(filter_);
    // The old filter is needed up to here, to work out `narrow`. Going from "ber" to "berl" tests
    // the shown rows again; going back to "ber" tests the whole list.
    filter_ = std::move(key);
    coordinateFilter_ = showCoordinates_ && CanMatchCoordinates(filter_);
    if (Updating()) // the bracket's end filters
        return;
    beginResetModel();
    applyFilter(narrow);
    endResetModel();
}

void TCheckList::Refilter() {
    // Within a bracket nothing is done, as its end makes the same full pass.
    if (Filtered() && !Updating()) {
        beginResetModel();
        applyFilter(false);
        endResetModel();
    }
}

// Brings the shown flags and shown_ into agreement with the filter; callers wrap it in a model
// reset. Without a filter shown_ is emptied, because view rows and list rows are then the same.
void TCheckList::applyFilter(bool narrow) {
    if (!Filtered()) {
        for (Row& r : rows_)
            r.shown = 1;
        shown_ = {};
        return;
    }
    // Must come before matches(), which uses keyMaker_ and keyOf_ without checking them.
    prepareKeys();
    if (narrow) {
        // shown_ is packed in place, as the write position never passes the row being read. Rows
        // already hidden keep their flag at 0 and are not tested.
        size_t kept = 0;
        for (const int row : shown_) {
            const bool match = matches(row);
            rows_[size_t(row)].shown = match;
            if (match)
                shown_[kept++] = row;
        }
        shown_.resize(kept);
        return;
    }
    shown_.clear();
    for (int row = 0; row < Count(); ++row) {
        const bool match = matches(row);
        rows_[size_t(row)].shown = match;
        if (match)
            shown_.push_back(row);
    }
}

// Coordinates are tried first. A row with texts of its own, or without a record, gets a key made
// on the spot, since the cache belongs to records; other rows use their record's cached key, made
// at first need.
bool TCheckList::matches(int row) {
    const Row& r = rows_[size_t(row)];
    const std::string_view filter(filter_.constData(), size_t(filter_.size()));
    const bool tagged = records_ && r.tag >= 0 && r.tag < records_->Count();
    if (coordinateFilter_ && tagged && coordinatesMatch(r.tag))
        return true;
    if (r.own || !tagged) {
        QByteArray key = SearchKey(TextAt(row));
        key += '\n';
        AppendSearchKey(key, DetailAt(row));
        return std::string_view(key.constData(), size_t(key.size())).find(filter) != std::string_view::npos;
    }
    KeyRef& ref = keyOf_[size_t(r.tag)];
    if (ref.length == kNoKey) {
        const TPOIData record = (*records_)[r.tag];
        // A key of plain ASCII text goes to keys_ when the page leaves ASCII alone, so a change of
        // page need not discard it. The rest go to pagedKeys_.
        const bool paged = !keyMaker_->KeepsAscii() || !IsAscii(record.name) || !IsAscii(record.id);
        QByteArray& keys = paged ? pagedKeys_ : keys_;
        const qsizetype start = keys.size();
        keyMaker_->Append(keys, record.name);
        // The line break parts name and id; as setFilter() takes line breaks out of the filter, no
        // match runs from one into the other.
        keys += '\n';
        keyMaker_->Append(keys, record.id);
        ref.start = quint32(start);
        ref.length = quint32(keys.size() - start);
        ref.paged = paged;
    }
    const QByteArray& keys = ref.paged ? pagedKeys_ : keys_;
    return std::string_view(keys.constData() + ref.start, ref.length).find(filter) != std::string_view::npos;
}

// Keys are made in the list's page; one made in another page stays only where the page cannot change it.
void TCheckList::prepareKeys() {
    const int page = CodePage();
    if (!keyMaker_ || keyMaker_->CodePage() != page) {
        auto maker = std::make_unique<TRecordKeyMaker>(page);
        // Keys in keys_ hold under both pages if each keeps ASCII; otherwise they all go.
        if (keyMaker_ && keyMaker_->KeepsAscii() && maker->KeepsAscii())
            forgetPagedKeys();
        else
            forgetKeys();
        keyMaker_ = std::move(maker);
    }
    // The table only grows here, and new entries start without a key.
    if (records_ && keyOf_.size() < size_t(records_->Count()))
        keyOf_.resize(size_t(records_->Count()));
}

void TCheckList::forgetKeys() {
    keyOf_ = {};
    keys_ = {};
    pagedKeys_ = {};
}

void TCheckList::forgetPagedKeys() {
    for (KeyRef& ref : keyOf_)
        if (ref.paged)
            ref = {};
    pagedKeys_ = {};
}

// The old key's bytes stay until the keys are made again; a name is edited rarely.
void TCheckList::forgetKey(int tag) {
    if (tag >= 0 && size_t(tag) < keyOf_.size())
        keyOf_[size_t(tag)] = {};
}

// Records keep their keys when they are numbered again (a delete, or its undo); a record that got a
// number no old one maps to gets its key when needed.
void TCheckList::renumberKeys(const std::vector<int>& newTag) {
    const int count = records_ ? records_->Count() : 0;
    std::vector<KeyRef> moved(static_cast<size_t>(count));
    qint64 live[2] = {0, 0};
    // With newTag {0, -1, 1}, record 1 is gone and the key of record 2 moves to 1. Only the
    // references move; `live` adds up the bytes still in use, at index 0 for keys_ and 1 for
    // pagedKeys_.
    for (size_t old = 0; old < keyOf_.size() && old < newTag.size(); ++old) {
        const int tag = newTag[old];
        const KeyRef ref = keyOf_[old];
        if (tag < 0 || tag >= count || ref.length == kNoKey)
            continue;
        moved[size_t(tag)] = ref;
        live[ref.paged] += ref.length;
    }
    keyOf_ = std::move(moved);
    compactKeys(false, live[0]);
    compactKeys(true, live[1]);
}

// Once most of its bytes belong to records that are gone, a store of keys keeps only the others.
void TCheckList::compactKeys(bool paged, qint64 live) {
    QByteArray& keys = paged ? pagedKeys_ : keys_;
    // With 10,000 bytes in use, a store is rebuilt once it holds more than 24,096; the fixed part
    // spares small stores the copying.
    if (keys.size() <= 2 * live + 4096)
        return;
    QByteArray kept;
    kept.reserve(live);
    for (KeyRef& ref : keyOf_) {
        if (ref.length == kNoKey || bool(ref.paged) != paged)
            continue;
        const qsizetype start = kept.size();
        kept.append(keys.constData() + ref.start, ref.length);
        ref.start = quint32(start);
    }
    keys = std::move(kept);
}

int TCheckList::viewRow(int row) const {
    if (!Filtered())
        return row;
    // Gives -1 for a hidden row, which rowChanged() takes as nothing to report.
    const auto it = std::lower_bound(shown_.begin(), shown_.end(), row);
    return it != shown_.end() && *it == row ? int(it - shown_.begin()) : -1;
}

void TCheckList::setShowCoordinates(bool show) {
    if (show == showCoordinates_)
        return;
    showCoordinates_ = show;
    const bool wasCoordinateFilter = coordinateFilter_;
    // The filter text stays the same; what may change is whether it is also looked for in
    // coordinates.
    coordinateFilter_ = show && CanMatchCoordinates(filter_);
    if (coordinateFilter_ != wasCoordinateFilter) { // rows may match by their coordinates, or no longer
        Refilter();
        return;
    }
    // The same rows stay visible, so the detail line alone is reported as changed.
    allChanged(DetailRole);
}

QString TCheckList::ShownDetailAt(int row) const {
    QString detail = DetailAt(row);
    const int tag = rows_[size_t(row)].tag;
    // A row whose tag names no record has no coordinates to add and shows its detail alone.
    if (!showCoordinates_ || !records_ || tag < 0 || tag >= records_->Count())
        return detail;
    const TPOIData r = (*records_)[tag];
    if (!detail.isEmpty())
        detail += QStringLiteral(" \u00B7 ");
    return detail + CoordinateText(r.lat, r.long_);
}

// The text is made again for each row, as only a find that looks like coordinates asks.
bool TCheckList::coordinatesMatch(int tag) const {
    const TPOIData r = (*records_)[tag];
    char text[kCoordinateTextMax];
    // The length comes from the returned end, so the buffer is not read as a zero-ended string.
    const char* end = WriteCoordinateText(text, r.lat, r.long_);
    return std::string_view(text, size_t(end - text))
               .find(std::string_view(filter_.constData(), size_t(filter_.size()))) != std::string_view::npos;
}
