#pragma once

#include <QAbstractListModel>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class TCheckList;
class TPOIList;

// One row of a checkable list: the POI name, the identifier below it, a check mark and the index of
// the record it shows (its tag). This is a handle on a row position, cheap to copy; it is valid
// until rows are added before it, removed or sorted.
class TListItem {
public:
    TListItem(TCheckList* list, int row) : list_(list), row_(row) {}

    QString Text() const;
    QString Detail() const;
    bool Checked() const;
    int Tag() const;
    int Index() const { return row_; }
    // Whether the item shows texts of its own rather than what its record's strings give.
    bool HasOwnTexts() const;

    void setText(const QString& text);
    void setDetail(const QString& detail);
    void setChecked(bool checked);
    void setTag(int tag);

    bool operator==(const TListItem&) const = default;

private:
    TCheckList* list_;
    int row_;
};

// The checkable item list behind each visual list, as a Qt item model, so a view shows it without
// copying.
//
// A row is eight bytes: its tag and check mark. What it shows is produced for the rows on screen
// from its record in the attached record list (the name and id in the system code page). Only an
// item whose texts differ from that, because a character had no place in the code page, keeps its
// own. Every change reaches attached views, at the latest when the outermost update bracket closes.
class TCheckList : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { DetailRole = Qt::UserRole + 1, TagRole };
    // Comparison of two items: negative, zero or positive.
    using Compare = std::function<int(const TListItem&, const TListItem&)>;

    explicit TCheckList(QObject* parent = nullptr);
    ~TCheckList() override;

    // The records whose strings the items show by default; the list does not own them.
    void setRecords(const TPOIList* records);
    const TPOIList* Records() const { return records_; }

    // Appends an unchecked item with tag 0 and returns it.
    TListItem Add() { return Add(0, false); }
    TListItem Add(int tag, bool checked);
    void Reserve(int count) { rows_.reserve(size_t(count)); }
    // Range-checked: an index outside the list raises a PinmarqError.
    TListItem Item(int index) const;
    int Count() const { return static_cast<int>(rows_.size()); }
    void Clear();
    void Delete(int index);
    void CheckAll();
    void UncheckAll();
    int CheckedCount() const;
    int FirstChecked() const;
    void Sort(const Compare& compare);
    // Puts the rows in a new order: row i becomes the old row order[i]; `order` is a permutation.
    void Permute(const std::vector<int>& order);

    // Whole-list operations for commands on long lists; each notifies views once.
    // Checks exactly the items whose record index has no flag set in `paired`.
    void CheckUnpaired(const std::vector<bool>& paired);
    // Removes every item whose tag has `remove` set and gives the others the tag `newTag` maps
    // their old one to.
    void DeleteTagged(const std::vector<bool>& remove, const std::vector<int>& newTag);

    // Raw access by row, without range checks, for loops over every row.
    int TagAt(int row) const { return rows_[size_t(row)].tag; }
    bool CheckedAt(int row) const { return rows_[size_t(row)].checked; }
    // Without `notify` views learn of the change only from ChecksChanged, once for many rows.
    void setCheckedAt(int row, bool checked, bool notify = true);
    void ChecksChanged() { allChanged(Qt::CheckStateRole); }
    // The texts an item has of its own, or nullptr when it shows its record's.
    const std::pair<QString, QString>* OwnTextsAt(int row) const;
    void setOwnTexts(int row, const QString& text, const QString& detail);

    QString TextAt(int row) const;
    QString DetailAt(int row) const;

    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateDepth_ > 0; }
    int UpdateDepth() const { return updateDepth_; }

    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Sort mode of the list: 0 by appearance, 1 by name.
    int Tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Bytes the rows hold, for measuring.
    qint64 MemoryUse() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void enabledChanged(bool enabled);

private:
    friend class TListItem;
    struct Row {
        qint32 tag;
        quint32 own : 31; // 1 + index into own_, or 0
        quint32 checked : 1;
    };
    static_assert(sizeof(Row) == 8);

    QString recordName(int tag) const;
    QString recordId(int tag) const;
    void setTexts(int row, const QString& text, const QString& detail);
    void rowChanged(int row, int role);
    void allChanged(int role);

    std::vector<Row> rows_;
    std::vector<std::pair<QString, QString>> own_;
    const TPOIList* records_ = nullptr;
    int updateDepth_ = 0;
    bool enabled_ = true;
    int tag_ = 0;
};

// Keeps a list's update bracket open for a scope, also when an exception leaves it. Closing it also
// closes every bracket opened inside it and left open, such as the one a reader leaves for its
// caller, so the list is shown again on every path.
class TUpdateBracket {
public:
    explicit TUpdateBracket(TCheckList& list) : list_(list), depth_(list.UpdateDepth()) { list_.BeginUpdate(); }
    ~TUpdateBracket() { Close(); }
    void Close() {
        while (list_.UpdateDepth() > depth_)
            list_.EndUpdate();
    }
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    TCheckList& list_;
    int depth_;
};
