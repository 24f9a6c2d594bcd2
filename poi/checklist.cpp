/*
 * Implements a checkable list model that stores small rows and produces their texts on demand. A
 * row handle holds only a list and a position, so its calls forward to the list by row number.
 * Texts come from the row's entry in own_ if it has one, otherwise from the attached record the
 * tag points to, decoded on each call. Edits go through rowChanged or allChanged, which stay
 * silent while an update bracket is open, because the reset that closes the bracket makes views
 * read everything again.
 */
#include "checklist.h"

#include "codepage.h"
#include "error.h"
#include "poidata.h"

#include <algorithm>
#include <numeric>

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

bool TListItem::HasOwnTexts() const {
    return list_->OwnTextsAt(row_) != nullptr;
}

// Passes the current detail along, since setTexts decides on both texts together whether the row
// needs an entry of its own.
void TListItem::setText(const QString& text) {
    list_->setTexts(row_, text, Detail());
}

void TListItem::setDetail(const QString& detail) {
    list_->setTexts(row_, Text(), detail);
}

void TListItem::setChecked(bool checked) {
    list_->setCheckedAt(row_, checked);
}

// A row without texts of its own shows the new record from here on; one with its own texts keeps
// them.
void TListItem::setTag(int tag) {
    list_->rows_[size_t(row_)].tag = tag;
    list_->rowChanged(row_, Qt::DisplayRole);
}

TCheckList::TCheckList(QObject* parent) : QAbstractListModel(parent) {}

TCheckList::~TCheckList() = default;

// Compares pointers only, so attaching the same list again after its contents changed notifies
// nobody.
void TCheckList::setRecords(const TPOIList* records) {
    if (records_ == records)
        return;
    records_ = records;
    allChanged(Qt::DisplayRole);
}

TListItem TCheckList::Add(int tag, bool checked) {
    const int row = Count();
    if (!Updating())
        beginInsertRows(QModelIndex(), row, row);
    rows_.push_back(Row{tag, 0, checked ? 1u : 0u});
    if (!Updating())
        endInsertRows();
    return TListItem(this, row);
}

TListItem TCheckList::Item(int index) const {
    if (index < 0 || index >= Count())
        throw PinmarqError(QStringLiteral("List index out of bounds (%1); the list holds %2 items.")
                               .arg(index)
                               .arg(Count()));
    // The handle needs a mutable list, so an item taken from a const list can still change it.
    return TListItem(const_cast<TCheckList*>(this), index);
}

void TCheckList::Clear() {
    if (!Updating())
        beginResetModel();
    rows_.clear();
    rows_.shrink_to_fit();
    // Rows refer to own_ by position, so the two are emptied together.
    own_.clear();
    if (!Updating())
        endResetModel();
}

void TCheckList::Delete(int index) {
    // Throws before beginRemoveRows, so a bad index leaves no removal half announced.
    Item(index); // range check
    if (!Updating())
        beginRemoveRows(QModelIndex(), index, index);
    // The row's entry in own_ stays behind, which keeps the positions other rows hold valid.
    rows_.erase(rows_.begin() + index);
    if (!Updating())
        endRemoveRows();
}

void TCheckList::CheckAll() {
    for (Row& r : rows_)
        r.checked = 1;
    allChanged(Qt::CheckStateRole);
}

void TCheckList::UncheckAll() {
    for (Row& r : rows_)
        r.checked = 0;
    allChanged(Qt::CheckStateRole);
}

int TCheckList::CheckedCount() const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.checked; }));
}

int TCheckList::FirstChecked() const {
    auto it = std::find_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.checked; });
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

// Sorts row numbers while rows_ stays untouched, so the handles given to the comparison remain
// valid throughout. Items comparing equal keep their order. Texts C, A, B sorted by name give the
// order {1, 2, 0}, which Permute then applies.
void TCheckList::Sort(const Compare& compare) {
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this, &compare](int a, int b) {
        return compare(TListItem(this, a), TListItem(this, b)) < 0;
    });
    Permute(order);
}

void TCheckList::Permute(const std::vector<int>& order) {
    const bool notify = !Updating();
    QModelIndexList oldPersistent;
    if (notify) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Read after the signal, because views may create persistent indexes in response to it.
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
        // Inverts the order: with {2, 0, 1}, old row 2 is now row 0, so newRow is {1, 2, 0}.
        for (size_t i = 0; i < order.size(); ++i)
            newRow[size_t(order[i])] = int(i);
        QModelIndexList newPersistent;
        for (const QModelIndex& i : oldPersistent)
            newPersistent.append(index(newRow[size_t(i.row())]));
        changePersistentIndexList(oldPersistent, newPersistent);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
}

// A tag that is negative or beyond the end of `paired` counts as unpaired. With {true, false},
// tags 0, 1, 5 and -1 end up unchecked, checked, checked, checked.
void TCheckList::CheckUnpaired(const std::vector<bool>& paired) {
    for (Row& r : rows_)
        r.checked = !(r.tag >= 0 && size_t(r.tag) < paired.size() && paired[size_t(r.tag)]);
    allChanged(Qt::CheckStateRole);
}

void TCheckList::DeleteTagged(const std::vector<bool>& remove, const std::vector<int>& newTag) {
    auto removed = [&remove](const Row& r) {
        return r.tag >= 0 && size_t(r.tag) < remove.size() && remove[size_t(r.tag)];
    };
    // With nothing to remove, `newTag` is not applied either.
    if (std::none_of(rows_.begin(), rows_.end(), removed))
        return;
    if (!Updating())
        beginResetModel();
    // Erasing comes before renumbering because `remove` is indexed by the old tags. With `remove`
    // {false, true, false} and `newTag` {0, -1, 1}, tags 0, 1, 2 become 0, 1. Tags outside the
    // vectors are kept as they are.
    std::erase_if(rows_, removed);
    for (Row& r : rows_)
        if (r.tag >= 0 && size_t(r.tag) < newTag.size())
            r.tag = newTag[size_t(r.tag)];
    if (!Updating())
        endResetModel();
}

void TCheckList::setCheckedAt(int row, bool checked, bool notify) {
    Row& r = rows_[size_t(row)];
    if (bool(r.checked) == checked)
        return;
    r.checked = checked;
    if (notify)
        rowChanged(row, Qt::CheckStateRole);
}

// The pointer goes into own_, so it holds only until another row gains texts or the list is
// cleared.
const std::pair<QString, QString>* TCheckList::OwnTextsAt(int row) const {
    const quint32 own = rows_[size_t(row)].own;
    return own ? &own_[own - 1] : nullptr;
}

// Sends no notification; setTexts adds one for single edits.
void TCheckList::setOwnTexts(int row, const QString& text, const QString& detail) {
    Row& r = rows_[size_t(row)];
    if (r.own) {
        own_[r.own - 1] = {text, detail};
    } else {
        own_.emplace_back(text, detail);
        // Taken after the append, so the first entry gets number 1 and 0 stays free to mean none.
        r.own = quint32(own_.size());
    }
}

// Texts that match the record's are not kept: the item shows the record's again.
void TCheckList::setTexts(int row, const QString& text, const QString& detail) {
    Row& r = rows_[size_t(row)];
    if (text == recordName(r.tag) && detail == recordId(r.tag)) {
        // Empties the slot but leaves it in place, as removing it would shift the numbers of later
        // rows.
        if (r.own)
            own_[r.own - 1] = {};
        r.own = 0;
    } else {
        setOwnTexts(row, text, detail);
    }
    rowChanged(row, Qt::DisplayRole);
}

// A tag without a record, or a list without records, gives an empty text rather than an error.
QString TCheckList::recordName(int tag) const {
    if (!records_ || tag < 0 || tag >= records_->Count())
        return {};
    return From8Bit((*records_)[tag].name);
}

QString TCheckList::recordId(int tag) const {
    if (!records_ || tag < 0 || tag >= records_->Count())
        return {};
    return From8Bit((*records_)[tag].id);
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
    // The depth is already 1 when the reset begins, so anything reacting to it sees Updating() as
    // true. Nested calls only count.
    if (updateDepth_++ == 0)
        beginResetModel();
}

void TCheckList::EndUpdate() {
    // A surplus call is ignored, so the depth never goes negative.
    if (updateDepth_ == 0)
        return;
    // Lowered before the reset ends, so code reacting to the reset can change the list with normal
    // notifications.
    if (--updateDepth_ == 0)
        endResetModel();
}

void TCheckList::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    emit enabledChanged(enabled);
}

qint64 TCheckList::MemoryUse() const {
    // Counts reserved capacity, not just used entries. The sizeof does not evaluate own_[0], so an
    // empty vector is fine.
    qint64 bytes = qint64(rows_.capacity() * sizeof(Row) + own_.capacity() * sizeof(own_[0]));
    for (const auto& [text, detail] : own_)
        bytes += (text.capacity() + detail.capacity()) * qint64(sizeof(QChar));
    return bytes;
}

void TCheckList::rowChanged(int row, int role) {
    if (Updating())
        return;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {role});
}

void TCheckList::allChanged(int role) {
    // An empty list has no first or last index to report.
    if (!Updating() && !rows_.empty())
        emit dataChanged(index(0), index(Count() - 1), {role});
}

int TCheckList::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : Count();
}

QVariant TCheckList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return TextAt(index.row());
    case Qt::CheckStateRole:
        return CheckedAt(index.row()) ? Qt::Checked : Qt::Unchecked;
    case DetailRole:
        return DetailAt(index.row());
    case TagRole:
        return TagAt(index.row());
    default:
        return {};
    }
}

bool TCheckList::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= Count() || role != Qt::CheckStateRole)
        return false;
    // Anything but Qt::Checked, a partial check included, unchecks the row.
    setCheckedAt(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TCheckList::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren | Qt::ItemIsSelectable;
    if (enabled_)
        f |= Qt::ItemIsEnabled;
    return f;
}

QHash<int, QByteArray> TCheckList::roleNames() const {
    // Starts from the inherited names so that the standard roles stay reachable by name.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(DetailRole, QByteArrayLiteral("detail"));
    names.insert(TagRole, QByteArrayLiteral("tag"));
    return names;
}
