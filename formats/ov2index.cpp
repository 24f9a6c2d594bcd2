#include "ov2index.h"

#include "error.h"
#include "ov2writer.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <optional>

namespace {

constexpr qint64 areaRecordSize = 21;

bool onScreen(const TAreaBox& b, qint64 long_, qint64 lat) {
    return b.minLong <= long_ + kScreenHalfLong && b.maxLong >= long_ - kScreenHalfLong &&
           b.minLat <= lat + kScreenHalfLat && b.maxLat >= lat - kScreenHalfLat;
}

quint32 uint32At(const char* p) {
    return qFromLittleEndian<quint32>(p);
}

// Large lists are judged on screens centred on every n-th POI, so that following the screens down
// the tree costs less than splitting the POIs.
constexpr qsizetype maxScreens = 1 << 16;

struct TBuildLimits {
    double areaCost;
    // A set that no sampled screen reaches is split like a plain median index, down to this size.
    quint32 blindLeaf;
    quint32 minSplit; // smaller sets stay leaves, which bounds the number of area records
    bool screens;     // false: no screens at all, a plain median split into blocks of blindLeaf at most
};

class Builder {
public:
    Builder(std::vector<TIndexPoint>& points, TBuildLimits limits) : points_(points), limits_(limits) {
        const size_t n = points.size();
        const size_t step = (n + maxScreens - 1) / maxScreens;
        for (size_t i = 0; limits.screens && i < n; i += step)
            screens_.push_back({points[i].long_, points[i].lat});
        hits_.reserve(screens_.size() * 4);
        for (quint32 i = 0; i < screens_.size(); ++i)
            hits_.push_back(i);
    }

    TIndexLayout build() {
        if (!points_.empty())
            build(0, quint32(points_.size()), 0, hits_.size());
        return std::move(layout_);
    }

private:
    TAreaBox bounds(quint32 begin, quint32 end) const {
        TAreaBox b{points_[begin].long_, points_[begin].lat, points_[begin].long_, points_[begin].lat};
        for (quint32 i = begin + 1; i < end; ++i) {
            const TIndexPoint& p = points_[i];
            b.minLong = std::min(b.minLong, p.long_);
            b.maxLong = std::max(b.maxLong, p.long_);
            b.minLat = std::min(b.minLat, p.lat);
            b.maxLat = std::max(b.maxLat, p.lat);
        }
        return b;
    }

    // Places the block of points [begin, end) and returns the records its content costs the screens
    // that enter it; `hits_` [hitsBegin, hitsEnd) are the screens that enter the enclosing block.
    double build(quint32 begin, quint32 end, size_t hitsBegin, size_t hitsEnd) {
        const TAreaBox box = bounds(begin, end);
        const size_t ownBegin = hits_.size();
        for (size_t i = hitsBegin; i < hitsEnd; ++i) {
            const quint32 s = hits_[i];
            if (onScreen(box, screens_[s].long_, screens_[s].lat))
                hits_.push_back(s);
        }
        const double entered = double(hits_.size() - ownBegin);
        const quint32 n = end - begin;
        const double leafCost = entered * n;
        auto& blocks = layout_.blocks;
        const size_t at = blocks.size();
        blocks.push_back({box, begin, end, qint32(at + 1), true});

        const bool onePlace = box.minLong == box.maxLong && box.minLat == box.maxLat;
        const bool worthTrying = n >= limits_.minSplit && (entered > 0 ? n > 2 : n > limits_.blindLeaf);
        if (!onePlace && worthTrying) {
            const quint32 middle = begin + n / 2;
            split(begin, middle, end, qint64(box.maxLong) - box.minLong >= qint64(box.maxLat) - box.minLat,
                  box);
            const double cost = 2 * (entered + limits_.areaCost) +
                                build(begin, middle, ownBegin, hits_.size()) +
                                build(middle, end, ownBegin, hits_.size());
            if (entered == 0 || cost < leafCost) {
                blocks[at].leaf = false;
                blocks[at].next = qint32(blocks.size());
                hits_.resize(ownBegin);
                return cost;
            }
            blocks.resize(at + 1);
        }
        hits_.resize(ownBegin);
        return leafCost;
    }

    // Moves the points before `middle` in the order by one coordinate (ties by key) to the front:
    // a count of the points in 1024 slices of the box finds the slice of the median, one pass moves
    // the slices before and after it aside, and only that slice is sorted out.
    void split(quint32 begin, quint32 middle, quint32 end, bool byLong, const TAreaBox& box) {
        if (byLong)
            select(begin, middle, end, box.minLong, box.maxLong,
                   [](const TIndexPoint& p) { return p.long_; });
        else
            select(begin, middle, end, box.minLat, box.maxLat, [](const TIndexPoint& p) { return p.lat; });
    }

    template <class Coordinate>
    void select(quint32 begin, quint32 middle, quint32 end, qint32 low, qint32 high, Coordinate coordinate) {
        const auto rank = [&](const TIndexPoint& a, const TIndexPoint& b) {
            return rankKey(coordinate(a), a.key) < rankKey(coordinate(b), b.key);
        };
        auto first = points_.begin() + begin;
        auto last = points_.begin() + end;
        const quint64 range = quint64(qint64(high) - low);
        const quint32 n = end - begin;
        if (n < 64 || range == 0) {
            std::nth_element(first, points_.begin() + middle, last, rank);
            return;
        }
        // About eight points a slice: counting more slices than points would cost more than it saves.
        quint32 used = slices;
        while (used > 16 && used > n / 8)
            used /= 2;
        int shift = 0;
        while ((range >> shift) >= used)
            ++shift;
        const auto slice = [&](const TIndexPoint& p) {
            return quint32(quint64(qint64(coordinate(p)) - low) >> shift);
        };
        std::array<quint32, slices> count;
        std::fill_n(count.begin(), used, 0);
        for (auto p = first; p != last; ++p)
            ++count[slice(*p)];
        quint32 median = 0;
        quint32 before = 0;
        while (before + count[median] <= middle - begin)
            before += count[median++];
        auto lower = first;
        auto upper = last;
        for (auto p = first; p != upper;) {
            const quint32 s = slice(*p);
            if (s < median)
                std::iter_swap(lower++, p++);
            else if (s > median)
                std::iter_swap(p, --upper);
            else
                ++p;
        }
        std::nth_element(lower, points_.begin() + middle, upper, rank);
    }
    static constexpr quint32 slices = 1024;
    static quint64 rankKey(qint32 coordinate, quint32 key) {
        return quint64(quint32(coordinate) ^ 0x80000000u) << 32 | key;
    }

    std::vector<TIndexPoint>& points_;
    TBuildLimits limits_;
    std::vector<TPlace> screens_;
    std::vector<quint32> hits_; // a stack of the screens entering each block on the way down
    TIndexLayout layout_;
};

TIndexLayout buildIndex(std::vector<TIndexPoint>& points, TBuildLimits limits) {
    return Builder(points, limits).build();
}


qint64 recordSize(QByteArrayView plain, const TIndexPoint& p) {
    return uint32At(plain.data() + p.key + 1);
}

// Every block's bytes, its area record included.
std::vector<qint64> blockSizes(const TIndexLayout& layout, const std::vector<TIndexPoint>& points,
                               QByteArrayView plain) {
    const auto& blocks = layout.blocks;
    std::vector<qint64> sizes(blocks.size());
    for (size_t i = blocks.size(); i-- > 0;) {
        const TIndexLayout::Block& b = blocks[i];
        qint64 size = areaRecordSize;
        if (b.leaf) {
            for (quint32 p = b.begin; p < b.end; ++p)
                size += recordSize(plain, points[p]);
        } else {
            for (size_t child = i + 1; child < size_t(b.next); child = size_t(blocks[child].next))
                size += sizes[child];
        }
        sizes[i] = size;
    }
    return sizes;
}

} // namespace

qint64 RecordsRead(const TAreaTree& tree, qint64 long_, qint64 lat) {
    qint64 reads = tree.topPOIs;
    const auto& areas = tree.areas;
    size_t i = 0;
    while (i < areas.size()) {
        const TAreaTree::Area& a = areas[i];
        ++reads;
        if (onScreen(a.box, long_, lat)) {
            reads += a.pois;
            ++i;
        } else {
            // A block that ends before its own start (a damaged size) is left like an entered one.
            i = std::max(size_t(a.next), i + 1);
        }
    }
    return reads;
}

double AverageRecordsRead(const TAreaTree& tree, const std::vector<TPlace>& centres) {
    if (centres.empty())
        return 0;
    double sum = 0;
    for (const TPlace& c : centres)
        sum += double(RecordsRead(tree, c.long_, c.lat));
    return sum / double(centres.size());
}

TAreaTree TIndexLayout::AreaTree() const {
    TAreaTree tree;
    tree.areas.reserve(blocks.size());
    for (const Block& b : blocks)
        tree.areas.push_back({b.box, b.leaf ? qint64(b.end - b.begin) : 0, b.next});
    return tree;
}

TIndexLayout PlanIndex(std::vector<TIndexPoint>& points, qint64 plainSize) {
    const qint64 n = qint64(points.size());
    const qint64 allowedAreas =
        std::max<qint64>(1 + plainSize / 10 / areaRecordSize, MedianSplitAreas(n, 20));
    const auto fits = [&](const TIndexLayout& layout) {
        return qint64(layout.blocks.size()) <= allowedAreas;
    };
    if (n > maxScreens) {
        // A large list is built once. Sets under `bound` POIs stay leaves, so that every leaf holds
        // bound / 2 POIs or more and the area records, twice as many as the leaves at most, fit;
        // sets of 20 or fewer stay leaves too, which keeps the index within the median split
        // into blocks of 20, which fits as well.
        const qint64 bound = 2 * ((2 * n + allowedAreas - 1) / allowedAreas);
        return buildIndex(points, {0, 20, quint32(std::clamp<qint64>(bound, 3, 21)), true});
    }
    // A small list tries values of an area record until the fewest records read that fit are
    // found, and keeps the plain median split into blocks of 20 should that read fewer still.
    std::vector<TPlace> centres;
    centres.reserve(points.size());
    for (const TIndexPoint& p : points)
        centres.push_back({p.long_, p.lat});
    // Each build reorders the points, which leaves the blocks of the build before without their
    // points: the best one is built again at the end unless it came last.
    std::optional<TBuildLimits> best;
    TIndexLayout bestLayout;
    double bestRead = std::numeric_limits<double>::infinity();
    bool lastIsBest = false;
    const auto consider = [&](TBuildLimits limits) {
        TIndexLayout layout = buildIndex(points, limits);
        lastIsBest = false;
        if (!fits(layout))
            return false;
        const double read = AverageRecordsRead(layout.AreaTree(), centres);
        if (read < bestRead) {
            bestRead = read;
            best = limits;
            bestLayout = std::move(layout);
            lastIsBest = true;
        }
        return true;
    };
    if (!consider({0, 20, 3, true})) {
        double fitting = 1;
        double over = 0;
        while (!consider({fitting, 20, 3, true})) {
            over = fitting;
            fitting *= 4;
        }
        for (int step = 0; step < 6; ++step) {
            const double middle = (over + fitting) / 2;
            (consider({middle, 20, 3, true}) ? fitting : over) = middle;
        }
    }
    consider({0, 20, 0, false}); // the plain median split into blocks of 20
    return lastIsBest ? std::move(bestLayout) : buildIndex(points, *best);
}

qint64 MedianSplitAreas(qint64 count, qint64 maxBlock) {
    // The halves of a set differ by one POI at most, so each depth has two sizes at most.
    std::map<qint64, qint64> areas;
    const auto of = [&](const auto& self, qint64 n) -> qint64 {
        if (n <= maxBlock)
            return 1;
        if (const auto known = areas.find(n); known != areas.end())
            return known->second;
        return areas[n] = 1 + self(self, n / 2) + self(self, n - n / 2);
    };
    return of(of, count);
}

TIndexLayout MedianSplitIndex(std::vector<TIndexPoint>& points, quint32 maxBlock) {
    return buildIndex(points, {0, maxBlock, 0, false});
}

std::vector<TIndexPoint> PlainOV2Points(QByteArrayView plain) {
    if (plain.size() > qint64(std::numeric_limits<quint32>::max()))
        throw PinmarqError(
            QStringLiteral("The POIs take more than 4 GB in OV2, which an index cannot address."));
    auto bad = [] { return PinmarqError(QStringLiteral("The records to index are not a plain OV2 file.")); };
    if (plain.size() < areaRecordSize || plain[0] != 1)
        throw bad();
    std::vector<TIndexPoint> points;
    qsizetype records = 0;
    for (qsizetype pos = areaRecordSize; plain.size() - pos >= 14;
         pos += qMax<qint64>(14, uint32At(plain.data() + pos + 1)))
        ++records;
    points.reserve(size_t(records));
    qsizetype pos = areaRecordSize;
    while (pos < plain.size()) {
        if (plain.size() - pos < 14 || (plain[pos] != 2 && plain[pos] != 3))
            throw bad();
        const qint64 size = uint32At(plain.data() + pos + 1);
        if (size < 14 || size > plain.size() - pos)
            throw bad();
        points.push_back({qint32(uint32At(plain.data() + pos + 5)), qint32(uint32At(plain.data() + pos + 9)),
                          quint32(pos)});
        pos += size;
    }
    return points;
}

void WriteIndexedOV2(QByteArrayView plain, TByteSink& out) {
    std::vector<TIndexPoint> points = PlainOV2Points(plain);
    if (points.empty())
        throw PinmarqError(QStringLiteral("There are no POIs to index."));
    const TIndexLayout layout = PlanIndex(points, plain.size());
    const std::vector<qint64> sizes = blockSizes(layout, points, plain);
    if (sizes[0] > qint64(std::numeric_limits<quint32>::max()))
        throw PinmarqError(
            QStringLiteral("The indexed file would exceed 4 GB, which OV2 sizes cannot hold."));
    for (size_t i = 0; i < layout.blocks.size(); ++i) {
        const TIndexLayout::Block& b = layout.blocks[i];
        out.Commit(WriteOV2AreaRecord(out.Room(areaRecordSize), sizes[i],
                                      TPOIBounds{b.box.minLong, b.box.maxLong, b.box.minLat, b.box.maxLat}));
        if (!b.leaf)
            continue;
        const auto first = points.begin() + b.begin;
        const auto last = points.begin() + b.end;
        std::sort(first, last, [](const TIndexPoint& x, const TIndexPoint& y) { return x.key < y.key; });
        for (auto p = first; p != last; ++p) {
            const qint64 size = recordSize(plain, *p);
            char* room = out.Room(size);
            std::memcpy(room, plain.data() + p->key, size_t(size));
            out.Commit(room + size);
        }
    }
}

QByteArray IndexedOV2Bytes(QByteArrayView plain) {
    TByteSink sink;
    WriteIndexedOV2(plain, sink);
    return sink.Bytes();
}

QByteArray IndexedOV2Bytes(const TPOIList& records, const TOptions& options) {
    return IndexedOV2Bytes(OV2Bytes(records, POIBounds(records), options));
}
