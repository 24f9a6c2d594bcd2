#pragma once

#include <QAbstractListModel>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "poidata.h"

class TCheckList;
class TRecordKeyMaker;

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

    void setText(const QString& text);
    void setDetail(const QString& detail);
    void setChecked(bool checked);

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
// The list only shows: commands change the records and tell the list what became of its rows.
class TCheckList : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { DetailRole = Qt::UserRole + 1, TagRole, LosesRole };
    // The items' own texts, where they have them.
    using OwnTexts = std::pair<QString, QString>;
    // Rows taken out of the list, to be put back where they were (see TakeRows).
    struct TakenRows {
        std::vector<int> positions; // ascending, each the row's position before any was taken
        std::vector<int> tags;
        std::vector<bool> checked;
        std::vector<std::pair<int, OwnTexts>> own; // (index among these, texts) for the few that had them
        int size() const { return int(positions.size()); }
    };

    explicit TCheckList(QObject* parent = nullptr);
    ~TCheckList() override;

    // The records whose strings the items show by default; the list does not own them.
    void setRecords(const TPOIList* records);
    const TPOIList* Records() const { return records_; }

    // Shows `records`, one checked item per record in record order, with the texts in `shown`.
    void Fill(const TPOIList* records, const std::vector<TShownTexts>& shown = {});

    // Appends an unchecked item with tag 0 and returns it.
    TListItem Add() { return Add(0, false); }
    TListItem Add(int tag, bool checked);
    // Range-checked: an index outside the list raises a PinmarqError.
    TListItem Item(int index) const;
    int Count() const { return static_cast<int>(rows_.size()); }
    void Clear();
    void Delete(int index);
    // Check marks of the shown entries only: a filter hides entries from these and from the counts.
    void CheckAll();
    void UncheckAll();
    int CheckedCount() const;
    int FirstChecked() const;

    // Finding: while `text` is not empty, views see only the rows whose text or detail contains it,
    // ignoring case and accents (SearchKey), in the list's order. Rows stay where they are; commands
    // keep working on all of them and ask ShownAt where only shown entries count. The filter
    // follows every change of the rows. A text that extends the current one searches only the rows
    // shown now, so typing one more letter costs the shown rows, not the list.
    void setFilter(const QString& text);
    const QString& Filter() const { return filterText_; }
    bool Filtered() const { return !filter_.isEmpty(); }
    int ShownCount() const { return Filtered() ? int(shown_.size()) : Count(); }
    bool ShownAt(int row) const { return rows_[size_t(row)].shown; }
    bool CheckedShownAt(int row) const { const Row& r = rows_[size_t(row)]; return r.checked && r.shown; }
    // The list's row a view row stands for.
    int RowOfShown(int viewRow) const { return Filtered() ? shown_[size_t(viewRow)] : viewRow; }
    // The other way: the view row that shows `row`, or -1 while a filter hides it.
    int ShownRowOf(int row) const;
    // Applies the filter again, after record texts changed under the list.
    void Refilter();
    // Puts the rows in a new order: row i becomes the old row order[i]; `order` is a permutation.
    void Permute(const std::vector<int>& order);

    // Whole-list operations for commands on long lists; each notifies views once.
    // Checks exactly the items whose record index has no flag set in `paired`.
    void CheckUnpaired(const std::vector<bool>& paired);
    // Removes every item whose tag has `remove` set and gives the others the tag `newTag` maps
    // their old one to. Returns what was removed, for PutBackRows.
    TakenRows DeleteTagged(const std::vector<bool>& remove, const std::vector<int>& newTag);
    // Takes out the rows whose tag is at least `firstTag`.
    TakenRows TakeRowsFrom(int firstTag);
    // The same, keeping nothing of them.
    void RemoveRowsFrom(int firstTag);
    // Gives every row the tag `newTag` maps its tag to, then puts the rows back at their positions.
    void PutBackRows(TakenRows rows, const std::vector<int>& newTag = {});
    // The tags in row order, and rows put into the order of `tags` between `first` and
    // `first + tags.size()`; nothing changes unless those rows hold exactly these tags.
    std::vector<int> Tags() const;
    void setTagOrder(int first, const std::vector<int>& tags);
    // Raw access by row, without range checks, for loops over every row.
    int TagAt(int row) const { return rows_[size_t(row)].tag; }
    bool CheckedAt(int row) const { return rows_[size_t(row)].checked; }
    // Without `notify` views learn of the change only from ChecksChanged, once for many rows.
    void setCheckedAt(int row, bool checked, bool notify = true);
    void ChecksChanged() { allChanged(Qt::CheckStateRole); }
    // The texts an item has of its own, or nullptr when it shows its record's.
    const OwnTexts* OwnTextsAt(int row) const;
    void setOwnTexts(int row, const QString& text, const QString& detail);
    // Gives the row these texts of its own, or shows its record's again without; views learn of it.
    void setOwnTextsAt(int row, const std::optional<OwnTexts>& own);

    QString TextAt(int row) const;
    QString DetailAt(int row) const;

    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateDepth_ > 0; }
    int UpdateDepth() const { return updateDepth_; }

    // The code page the record strings are in: the system's unless the list was given its own.
    // Changing it shows every name as these bytes read in the new page.
    int CodePage() const;
    void setCodePage(int codePage);
    bool OwnCodePage() const { return codePage_ != 0; }

    // Whether the row shows a name or id its code page cannot write (a save makes "?" of those
    // characters); views mark it and give `LossText` as its tooltip and with its description.
    bool LosesAt(int row) const;
    void setLossText(const QString& text) { lossText_ = text; }
    // A note about an entry, by its tag, that views give as its tooltip (after the loss text where
    // there is one); empty for none. Asked only for the rows a view asks about.
    void setNoteOf(std::function<QString(int tag)> noteOf) { noteOf_ = std::move(noteOf); }

    // Whether the second line also shows the record's coordinates ("fav-0001 · 52.52001, 13.40495"),
    // made when a view asks for them. While shown, finding also matches them.
    void setShowCoordinates(bool show);
    bool ShowsCoordinates() const { return showCoordinates_; }
    // The second line as views show it.
    QString ShownDetailAt(int row) const;

    // Sort mode of the list: 0 by appearance, 1 by name.
    int SortMode() const { return sortMode_; }
    void setSortMode(int mode) { sortMode_ = mode; }

    // The records' tags in name order, kept from the last sort of a list that showed all of them
    // by their own names, for as long as the records, their names and the code page stay the same:
    // sorting again is then only a matter of placing the rows. Null when there is none to use.
    const std::vector<int>* KeptNameOrder() const;
    void keepNameOrder(std::vector<int> tags);

    // Bytes the rows hold, for measuring.
    qint64 MemoryUse() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    friend class TListItem;
    struct Row {
        qint32 tag;
        quint32 own : 30; // 1 + index into own_, or 0
        quint32 shown : 1;
        quint32 checked : 1;
    };
    static_assert(sizeof(Row) == 8);

    TakenRows takeRows(const std::function<bool(const Row&)>& take);
    QString recordName(int tag) const;
    QString recordId(int tag) const;
    void setTexts(int row, const QString& text, const QString& detail);
    void rowChanged(int row, int role);
    void allChanged(int role);
    // Filtering.
    void applyFilter(bool narrow);
    bool matches(int row);
    void prepareKeys();
    void forgetKeys();
    void forgetPagedKeys();
    void forgetKey(int tag);
    void renumberKeys(const std::vector<int>& newTag);
    void compactKeys(bool paged, qint64 live);
    int viewRow(int row) const;
    bool coordinatesMatch(int tag) const;

    std::vector<Row> rows_;
    std::vector<OwnTexts> own_;
    const TPOIList* records_ = nullptr;
    int updateDepth_ = 0;
    int sortMode_ = 0;
    int codePage_ = 0; // 0: the system's
    QString lossText_;
    std::function<QString(int tag)> noteOf_;
    QString filterText_;
    QByteArray filter_;       // SearchKey of filterText_
    bool showCoordinates_ = false;
    bool coordinateFilter_ = false; // the coordinates are shown and filter_ could be found in them
    std::vector<int> shown_;  // while filtered: the shown rows, ascending
    // Search keys by tag, made when first needed: name, a line break, id. A row with texts of its
    // own has its key made when needed. Keys of plain ASCII records read the same in every page that
    // keeps ASCII, so a change of page remakes only the others (`paged`), which live apart.
    struct KeyRef {
        quint32 start = 0;
        quint32 length : 31 = kNoKey;
        quint32 paged : 1 = 0;
    };
    static constexpr quint32 kNoKey = 0x7FFFFFFFu;
    std::vector<KeyRef> keyOf_;
    QByteArray keys_;      // of the plain ASCII records
    QByteArray pagedKeys_; // of the others
    std::unique_ptr<TRecordKeyMaker> keyMaker_; // of the page the keys are in

    struct NameOrder {
        const TPOIList* records = nullptr;
        quint64 generation = 0;
        int codePage = 0;
        std::vector<int> tags;
    };
    NameOrder nameOrder_;
};

// Keeps a list's update bracket open for a scope, also when an exception leaves it.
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

// The record an item shows: the one at the item's tag. Raises a PinmarqError for a tag outside the list.
TPOIData RecordOfItem(const TListItem& item, const TPOIList& records);

// Appends a checked item showing `name` and `detail` and its record, whose strings are the texts in
// the list's code page. Returns the new item.
TListItem AddPOI(TCheckList& lv, TPOIList& records, const QString& name, const QString& detail, qint64 long_,
                 qint64 lat);
// The same for record strings at hand, when the item's texts are exactly what they give.
TListItem AddPOIRecord(TCheckList& lv, TPOIList& records, QByteArrayView name, QByteArrayView id, qint64 long_,
                       qint64 lat);
