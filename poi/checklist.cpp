#include "checklist.h"

#include "error.h"

#include <algorithm>

void TListItem::setText(const QString& text) {
    text_ = text;
    owner_->itemChanged(this, Qt::DisplayRole);
}

void TListItem::setDetail(const QString& detail) {
    detail_ = detail;
    owner_->itemChanged(this, TCheckList::DetailRole);
}

void TListItem::setChecked(bool checked) {
    if (checked_ == checked)
        return;
    checked_ = checked;
    owner_->itemChanged(this, Qt::CheckStateRole);
}

TCheckList::TCheckList(QObject* parent) : QAbstractListModel(parent) {}

TCheckList::~TCheckList() = default;

TListItem* TCheckList::Add() {
    const int row = Count();
    if (!Updating())
        beginInsertRows(QModelIndex(), row, row);
    items_.push_back(std::unique_ptr<TListItem>(new TListItem(this, row)));
    if (!Updating())
        endInsertRows();
    return items_.back().get();
}

TListItem* TCheckList::Item(int index) const {
    if (index < 0 || index >= Count())
        throw PinmarqError(QStringLiteral("List index out of bounds (%1); the list holds %2 items.")
                               .arg(index)
                               .arg(Count()));
    return items_[index].get();
}

void TCheckList::Clear() {
    if (items_.empty())
        return;
    if (!Updating())
        beginResetModel();
    items_.clear();
    if (!Updating())
        endResetModel();
}

void TCheckList::Delete(int index) {
    Item(index); // range check
    if (!Updating())
        beginRemoveRows(QModelIndex(), index, index);
    items_.erase(items_.begin() + index);
    for (int row = index; row < Count(); ++row)
        items_[row]->row_ = row;
    if (!Updating())
        endRemoveRows();
}

void TCheckList::setAllChecked(bool checked) {
    for (auto& item : items_)
        item->checked_ = checked;
    if (!Updating() && !items_.empty())
        emit dataChanged(index(0), index(Count() - 1), {Qt::CheckStateRole});
}

void TCheckList::CheckAll() {
    setAllChecked(true);
}

void TCheckList::UncheckAll() {
    setAllChecked(false);
}

int TCheckList::CheckedCount() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](auto& i) { return i->checked_; }));
}

int TCheckList::FirstChecked() const {
    auto it = std::find_if(items_.begin(), items_.end(), [](auto& i) { return i->checked_; });
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TCheckList::Sort(const Compare& compare) {
    const bool notify = !Updating();
    QModelIndexList oldPersistent;
    std::vector<TListItem*> persistentItems;
    if (notify) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        oldPersistent = persistentIndexList();
        for (const QModelIndex& i : oldPersistent)
            persistentItems.push_back(items_[i.row()].get());
    }
    std::stable_sort(items_.begin(), items_.end(),
                     [&compare](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
    for (int row = 0; row < Count(); ++row)
        items_[row]->row_ = row;
    if (notify) {
        QModelIndexList newPersistent;
        for (TListItem* item : persistentItems)
            newPersistent.append(index(item->row_));
        changePersistentIndexList(oldPersistent, newPersistent);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
}

// Views see one reset for everything that happens inside the outermost bracket, so filling a list
// with a million items costs no per-item notification.
void TCheckList::BeginUpdate() {
    if (updateDepth_++ == 0)
        beginResetModel();
}

void TCheckList::EndUpdate() {
    if (updateDepth_ == 0)
        return;
    if (--updateDepth_ == 0)
        endResetModel();
}

void TCheckList::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    emit enabledChanged(enabled);
}

void TCheckList::itemChanged(const TListItem* item, int role) {
    if (Updating())
        return;
    const QModelIndex i = index(item->row_);
    emit dataChanged(i, i, {role});
}

int TCheckList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

QVariant TCheckList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count())
        return {};
    const TListItem& item = *items_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return item.text_;
    case Qt::CheckStateRole:
        return item.checked_ ? Qt::Checked : Qt::Unchecked;
    case DetailRole:
        return item.detail_;
    case TagRole:
        return item.tag_;
    default:
        return {};
    }
}

bool TCheckList::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= Count() || role != Qt::CheckStateRole)
        return false;
    items_[index.row()]->setChecked(value.toInt() == Qt::Checked);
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
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(DetailRole, QByteArrayLiteral("detail"));
    names.insert(TagRole, QByteArrayLiteral("tag"));
    return names;
}
