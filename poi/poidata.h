#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One point of interest as a record list holds it. Strings are bytes in the system 8-bit code page;
// coordinates are in units of 1e-5 degree, east and north positive. The strings point into the
// list's storage and stay valid until the list changes.
//
struct TPOIData {
    QByteArrayView name;
    QByteArrayView id;
    qint64 long_ = 0; // `long` is a C++ keyword
    qint64 lat = 0;
};

struct TOptions {
    bool NoExtEntries = false; // write every POI as a simple OV2 record without identifier
};

// Ordered list of records in load and copy order.
//
// A list of a million records must not cost a million allocations: the records are fixed-size slots
// in one vector, and their strings live in large blocks that never move, so a slot points at its
// bytes. Replacing a string appends the new bytes and leaves the old ones unused until the list goes.
class TPOIList {
    struct Slot;

public:
    TPOIList();
    ~TPOIList();
    TPOIList(TPOIList&&) noexcept;
    TPOIList& operator=(TPOIList&&) noexcept;

    int Count() const { return static_cast<int>(slots_.size()); }
    // Changes whenever a name or an id changes, or records come or go, and is never the same for two
    // lists: what is worked out from the names can be kept while it stays the same.
    quint64 Generation() const { return generation_; }
    bool IsEmpty() const { return slots_.empty(); }
    // Range-checked access; an index outside 0..Count()-1 raises a PinmarqError.
    TPOIData At(int index) const;
    TPOIData operator[](int index) const { return data(slots_[size_t(index)]); }
    TPOIData Last() const { return data(slots_.back()); }

    // Appends a record and returns its index.
    int Add(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat);
    void Add(const TPOIData& record) { Add(record.name, record.id, record.long_, record.lat); }
    void SetName(int index, QByteArrayView name);
    void SetId(int index, QByteArrayView id);
    void SetPosition(int index, qint64 long_, qint64 lat);

    void Delete(int index);
    // Removes the records whose flag is set and returns, for every old index, the new one (-1 for
    // a removed record). The others keep their order.
    std::vector<int> DeleteWhere(const std::vector<bool>& remove);

    // Records taken out with their places, to be put back later (undo). They keep pointing at this
    // list's storage, which never gives bytes back while the list lives, so they go back only into
    // the list they came from, and cost no copy of their strings.
    class Taken {
    public:
        int Count() const { return int(indexes_.size()); }
        const std::vector<int>& Indexes() const { return indexes_; } // ascending, before the taking

    private:
        friend class TPOIList;
        std::vector<int> indexes_;
        std::vector<Slot> slots_;
    };
    // Like DeleteWhere, keeping what it removes; `newIndex` receives the mapping.
    Taken TakeWhere(const std::vector<bool>& remove, std::vector<int>& newIndex);
    // Takes out every record from `first` on.
    Taken TakeFrom(int first);
    // Puts taken records back at their indexes and returns, for every index before, the new one.
    std::vector<int> PutBack(Taken taken);
    void Clear();
    void Reserve(int count) { slots_.reserve(size_t(count)); }

    // Bytes the list holds, for measuring.
    qint64 MemoryUse() const;

    class Iterator {
    public:
        Iterator(const TPOIList* list, int index) : list_(list), index_(index) {}
        TPOIData operator*() const { return (*list_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return index_ != other.index_; }

    private:
        const TPOIList* list_;
        int index_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, Count()}; }

private:
    struct Slot {
        qint64 long_;
        qint64 lat;
        const char* text; // the name, followed by the id
        quint32 nameSize;
        quint32 idSize;
    };
    static TPOIData data(const Slot& s) {
        return {QByteArrayView(s.text, s.nameSize), QByteArrayView(s.text + s.nameSize, s.idSize), s.long_, s.lat};
    }
    const char* store(QByteArrayView name, QByteArrayView id);

    void changed();

    std::vector<Slot> slots_;
    struct Arena;
    std::unique_ptr<Arena> arena_;
    quint64 generation_ = 0;
};

// The texts a record shows where they differ from what its strings give in the code page: a name
// typed or read with characters the page has no place for, or an id shown as written but stored
// trimmed.
struct TShownTexts {
    int record = 0;
    QString name;
    QString detail;
    bool operator==(const TShownTexts&) const = default;
};

// Entries a reader passed over because they hold no place (a KML Point without coordinates, a CSV
// row without them): how many, and where the first few are ("line 12").
struct TSkippedEntries {
    int count = 0;
    QStringList first;
    static constexpr int kShown = 5;
    void Add(const QString& where) {
        if (first.size() < kShown)
            first << where;
        ++count;
    }
};

// What a reader gives back: the records in file order, the texts some of them show, and how the
// reading went. The list that shows them fills itself from it.
struct TReadResult {
    TPOIList records;
    std::vector<TShownTexts> shown; // ascending by record index
    bool loaded = true;             // false only when the content is unusable (a download that is not JSON)
    bool damaged = false;           // an OV2 file had unknown record types and bytes were skipped
    TSkippedEntries skipped;        // entries without a place, passed over
    // A route's flag for each stop (an ITN line's fourth field: departure, waypoint, stop-over,
    // passed), parallel to `records`, -1 where a line gives none; empty for the formats without.
    std::vector<qint16> stopFlags;

    // Appends a record whose strings are `name` and `detail` in the system code page; where they do
    // not give the texts back, the record shows the texts themselves. Returns the record's index.
    int AddPOI(const QString& name, const QString& detail, qint64 long_, qint64 lat);
    // Drops every record from `count` on, with the texts they showed (a reader starting again).
    void Truncate(int count);
    // What record `index` shows: its own texts, or its strings in the system code page.
    QString Name(int index) const;
    QString Detail(int index) const;
};

// Whether `bytes`, the record form of `text` in the system code page, gives `text` back.
bool GivesBack(const QString& text, QByteArrayView bytes);

struct TPOIBounds {
    qint64 minLong = 0;
    qint64 maxLong = 0;
    qint64 minLat = 0;
    qint64 maxLat = 0;
};

// Bounding box of POIs seen one at a time: the first sets all four values, each further one widens them.
class TPOIBoundsBuilder {
public:
    void Add(qint64 long_, qint64 lat);
    int Count() const { return count_; }
    const TPOIBounds& Bounds() const { return bounds_; }

private:
    int count_ = 0;
    TPOIBounds bounds_;
};

// Bounding box over a non-empty record list; raises a PinmarqError for an empty one.
TPOIBounds POIBounds(const TPOIList& records);
