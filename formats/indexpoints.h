#pragma once

#include "bigarray.h"

#include <QtGlobal>

// A POI as the index builder sorts it: `key` says where its record is (its offset in a plain OV2
// file), and orders the POIs of one block as the list ordered them.
struct TIndexPoint {
    qint32 long_;
    qint32 lat;
    quint32 key;
};
using TIndexPoints = TBigArray<TIndexPoint>;

// The places of the records a plain OV2 writer writes, gathered while it writes them, so that the
// index need not walk the file again.
class TIndexPointCollector {
public:
    void Add(qint64 offset, qint64 long_, qint64 lat) {
        points_.push_back({qint32(long_), qint32(lat), quint32(offset)});
    }
    // The writer started over.
    void Clear() { points_.truncate(0); }
    size_t Count() const { return points_.size(); }
    TIndexPoints Take() { return std::move(points_); }

private:
    TIndexPoints points_;
};
