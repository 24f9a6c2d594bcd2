#pragma once

#include "bytesink.h"
#include "indexpoints.h"
#include "placecount.h"
#include "poidata.h"

#include <QByteArray>
#include <QByteArrayView>
#include <span>
#include <vector>

// A box as an area record holds it, in 1e-5 degree, bounds inclusive.
struct TAreaBox {
    qint32 minLong = 0;
    qint32 minLat = 0;
    qint32 maxLong = 0;
    qint32 maxLat = 0;
};

// The area records of an OV2 file as a device walks them, in file order.
struct TAreaTree {
    struct Area {
        TAreaBox box;
        qint64 pois = 0; // POI records in its own block, not in nested areas
        qint32 next = 0; // the index of the first area after its block
    };
    std::vector<Area> areas;
    qint64 topPOIs = 0; // POI records outside every area
};

// How a device walks a file to show the POIs of its screen: every area record costs one record read;
// when its box misses the screen the device jumps over its block, otherwise it enters it; every POI
// record reached costs one more. The screen is 0.2 degree of longitude by 0.14 of latitude.
constexpr qint64 kScreenHalfLong = 10000;
constexpr qint64 kScreenHalfLat = 7000;
qint64 RecordsRead(const TAreaTree& tree, qint64 long_, qint64 lat);

// The records read per screen, on average over screens centred on each of `centres`, counted by
// area record rather than walked screen by screen. The blocks are taken to nest as a file's do: a
// block reaching past the one that holds it ends with it.
double AverageRecordsRead(const TAreaTree& tree, const std::vector<TPlace>& centres);
double AverageRecordsRead(const TAreaTree& tree, const TPlaceCounter& centres);

// The blocks of an area index in file order, planned over its points, which the plan leaves in
// the order their records take in the file: block i holds the blocks up to blocks[i], or, when
// blocks[i] is negative, is a leaf holding the next -blocks[i] points. The area record of each block
// has the tight box of its points.
struct TIndexLayout {
    TBigArray<qint32> blocks;

    bool Leaf(size_t block) const { return blocks[block] < 0; }
    // The tree a device walks, over `points` in the order the plan left them.
    TAreaTree AreaTree(std::span<const TIndexPoint> points) const;
};

// Plans the index over `points`, which it reorders: each set of POIs is split at its median POI
// along the longer side of its box (by rank, so that equal places cost no more than others), and a
// set becomes a leaf where splitting it on would not lower the records read, under the walk above,
// over screens centred on the POIs themselves. Where the area records would make the file larger
// than its plain form of `plainSize` bytes by more than a tenth (or, for very short records, by
// more than the median split into blocks of 20 does), area records are valued higher until they do
// not. A list of more than 65,536 POIs gets the median split into blocks of 20.
TIndexLayout PlanIndex(std::span<TIndexPoint> points, qint64 plainSize);
// A plain median split into blocks of at most `maxBlock` POIs, to compare with.
TIndexLayout MedianSplitIndex(std::span<TIndexPoint> points, quint32 maxBlock);
// The area records of that split for `count` POIs at different places.
qint64 MedianSplitAreas(qint64 count, qint64 maxBlock);

// Writes the records of `plain`, an OV2 file as WriteOV2 writes it (one area record over records
// with right lengths), as a tree of area records: every area record's size is exactly its block's
// bytes, its box the tight box of the POIs in it, and the POI records are the same bytes in another
// order, each block keeping their order. The file grows by 21 bytes an area record (see PlanIndex
// for how many). `plain` must hold at least one POI record.
void WriteIndexedOV2(QByteArrayView plain, TByteSink& out);
// The same with the places of its POI records at hand, as TIndexPointCollector gathered them.
void WriteIndexedOV2(QByteArrayView plain, TIndexPoints points, TByteSink& out);
// Its second half: writes the records of `plain` at `points` in `layout`, planned over `points`.
// A large list written to a file (TByteSink::ToFile) is written in its two halves at once, the
// second from another thread by positional writes: the file's `overwrite` must allow that.
void WriteIndexLayout(QByteArrayView plain, std::span<TIndexPoint> points, const TIndexLayout& layout,
                      TByteSink& out);
QByteArray IndexedOV2Bytes(QByteArrayView plain);
// The same for a record list, as SaveOV2 would write it with `options`.
QByteArray IndexedOV2Bytes(const TPOIList& records, const TOptions& options);

// The places of the POI records of `plain` (as WriteIndexedOV2 takes it) with their offsets.
TIndexPoints PlainOV2Points(QByteArrayView plain);
