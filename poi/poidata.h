#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class TListItem;
class TCheckList;

// One point of interest. Strings hold bytes in the system 8-bit code page; coordinates are in
// units of 1e-5 degree, east and north positive.
struct TPOIData {
    QByteArray name;
    QByteArray id;
    qint64 long_ = 0; // `long` is a C++ keyword
    qint64 lat = 0;
    TListItem* lv = nullptr; // the item that shows this record; not owned
};

struct TOptions {
    bool NoExtEntries = false; // write every POI as a simple OV2 record without identifier
};

// Ordered list of records in load and copy order; owns its records.
class TPOIList {
public:
    int Count() const { return static_cast<int>(records_.size()); }
    bool IsEmpty() const { return records_.empty(); }
    // Range-checked access; an index outside 0..Count()-1 raises a PinmarqError.
    TPOIData& At(int index) const;
    TPOIData& operator[](int index) const { return *records_[index]; }
    TPOIData& Last() const { return *records_.back(); }
    TPOIData& Add();
    void Delete(int index);
    void Clear() { records_.clear(); }
    void Reserve(int count) { records_.reserve(count); }

    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }

private:
    std::vector<std::unique_ptr<TPOIData>> records_;
};

// Appends a checked item showing `name` and `detail` and its linked record, whose strings are the
// item's texts in the system code page. Returns the new item.
TListItem* AddPOI(TCheckList& lv, TPOIList& records, const QString& name, const QString& detail, qint64 long_,
                  qint64 lat);

// The record an item shows: the one at the item's tag. Raises a PinmarqError for a tag outside the list.
TPOIData& RecordOfItem(const TListItem& item, const TPOIList& records);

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
