#include "ov2index.h"

#include "error.h"
#include "ov2writer.h"

#include <QtEndian>
#include <algorithm>
#include <deque>
#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <thread>

namespace {

constexpr qint64 areaRecordSize = 21;

bool onScreen(const TAreaBox& b, qint64 long_, qint64 lat) {
    return b.minLong <= long_ + kScreenHalfLong && b.maxLong >= long_ - kScreenHalfLong &&
           b.minLat <= lat + kScreenHalfLat && b.maxLat >= lat - kScreenHalfLat;
}

quint32 uint32At(const char* p) {
    return qFromLittleEndian<quint32>(p);
}

// Runs `second` on a thread of its own while `first` runs here, and returns when both have ended.
// An exception from either is raised here, the first's before the second's.
template <class First, class Second> void bothAtOnce(First&& first, Second&& second) {
    std::exception_ptr failed;
    std::thread worker([&] {
        try {
            second();
        } catch (...) {
            failed = std::current_exception();
        }
    });
    try {
        first();
    } catch (...) {
        worker.join();
        throw;
    }
    worker.join();
    if (failed)
        std::rethrow_exception(failed);
}

// The boxes of a set's points as they are seen, one by one.
struct BoxOf {
    qint32 minLong = std::numeric_limits<qint32>::max();
    qint32 minLat = std::numeric_limits<qint32>::max();
    qint32 maxLong = std::numeric_limits<qint32>::min();
    qint32 maxLat = std::numeric_limits<qint32>::min();
    void add(const TIndexPoint& p) {
        minLong = std::min(minLong, p.long_);
        maxLong = std::max(maxLong, p.long_);
        minLat = std::min(minLat, p.lat);
        maxLat = std::max(maxLat, p.lat);
    }
    void add(const BoxOf& b) {
        minLong = std::min(minLong, b.minLong);
        maxLong = std::max(maxLong, b.maxLong);
        minLat = std::min(minLat, b.minLat);
        maxLat = std::max(maxLat, b.maxLat);
    }
    TAreaBox box() const { return {minLong, minLat, maxLong, maxLat}; }
};

// The k-th smallest of `keys`, which are all different and which it reorders: a quickselect whose
// partitions do without branches on the keys, several times faster than std::nth_element on the few
// keys of a small set, whose order is as good as random.
quint64 selectKey(std::span<quint64> keys, size_t k) {
    size_t low = 0;
    size_t high = keys.size();
    while (high - low > 1) {
        const quint64 a = keys[low];
        const quint64 b = keys[low + (high - low) / 2];
        const quint64 c = keys[high - 1];
        const quint64 pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
        size_t below = low;
        for (size_t i = low; i < high; ++i) {
            const quint64 key = keys[i];
            keys[i] = keys[below];
            keys[below] = key;
            below += key < pivot;
        }
        if (k < below) {
            high = below;
            continue;
        }
        // The pivot is among the keys from `below` on: it goes first there.
        size_t at = below;
        while (keys[at] != pivot)
            ++at;
        std::swap(keys[at], keys[below]);
        if (k == below)
            return pivot;
        low = below + 1;
    }
    return keys[k];
}

// Lists up to this size are judged on screens centred on each of their POIs; larger ones get the
// median split (see PlanIndex).
constexpr qsizetype maxScreens = 1 << 16;

// Lists from this size on are split once and their halves built on two threads.
constexpr quint32 parallelFrom = 1 << 17;

struct Halves {
    TAreaBox first;
    TAreaBox second;
};

bool onePlace(const TAreaBox& box) {
    return box.minLong == box.maxLong && box.minLat == box.maxLat;
}

// Splits sets of `points`, each a range of them, at their median POI along the longer side of their
// box, by rank: the points of the lower half go to the front of the range.
class Splitter {
public:
    explicit Splitter(std::span<TIndexPoint> points) : points_(points) {}

    std::span<TIndexPoint> points() const { return points_; }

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

    // Moves the points of [begin, end) before `middle` in the order by one coordinate (ties by key)
    // to the front, and returns the boxes of both halves where `boxes` asks for them.
    Halves split(quint32 begin, quint32 middle, quint32 end, const TAreaBox& box, bool boxes) {
        if (qint64(box.maxLong) - box.minLong >= qint64(box.maxLat) - box.minLat)
            return select(begin, middle, end, box.minLong, box.maxLong, boxes,
                          [](const TIndexPoint& p) { return p.long_; });
        return select(begin, middle, end, box.minLat, box.maxLat, boxes,
                      [](const TIndexPoint& p) { return p.lat; });
    }

private:
    // A small set is ordered on its rank keys alone, which are compared without looking back at the
    // points. A large one is counted in up to 1024 slices of the box, which finds the slice of the
    // median; one pass moves the slices before and after it aside, and only that slice is sorted out.
    // The boxes of the halves are gathered on the way, where `boxes` asks for them.
    template <class Coordinate>
    Halves select(quint32 begin, quint32 middle, quint32 end, qint32 low, qint32 high, bool boxes,
                  Coordinate coordinate) {
        const auto key = [&](const TIndexPoint& p) { return rankKey(coordinate(p), p.key); };
        auto first = points_.begin() + begin;
        auto last = points_.begin() + end;
        const quint64 range = quint64(qint64(high) - low);
        const quint32 n = end - begin;
        BoxOf firstBox;
        BoxOf secondBox;
        if (n <= smallSet) {
            // Without branches on the points, whose sides are as good as random.
            std::array<quint64, smallSet> keys;
            std::array<quint64, smallSet> ranked;
            for (quint32 i = 0; i < n; ++i)
                ranked[i] = keys[i] = key(first[i]);
            const quint64 median = selectKey(std::span(ranked.data(), n), middle - begin);
            std::array<TIndexPoint, smallSet> moved;
            quint32 lower = 0;
            quint32 upper = n;
            for (quint32 i = 0; i < n; ++i) {
                const bool low = keys[i] < median;
                upper -= !low;
                moved[low ? lower : upper] = first[i];
                lower += low;
            }
            std::copy_n(moved.begin(), n, first);
            if (!boxes)
                return {};
            for (quint32 i = 0; i < lower; ++i)
                firstBox.add(moved[i]);
            for (quint32 i = lower; i < n; ++i)
                secondBox.add(moved[i]);
            return {firstBox.box(), secondBox.box()};
        }
        if (range == 0) {
            std::nth_element(first, points_.begin() + middle, last,
                             [&](const TIndexPoint& a, const TIndexPoint& b) { return key(a) < key(b); });
            for (auto p = first; p != last; ++p)
                (p < points_.begin() + middle ? firstBox : secondBox).add(*p);
            return {firstBox.box(), secondBox.box()};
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
        if (n >= largeSet) {
            // Beyond the caches, branches on the points cost more than passes over them: the median
            // is found among the keys of its slice, and one pass without branches moves the points
            // before it to the front.
            sliceKeys_.clear();
            for (auto p = first; p != last; ++p)
                if (slice(*p) == median)
                    sliceKeys_.push_back(key(*p));
            const quint64 pivot = selectKey(sliceKeys_, middle - begin - before);
            auto lower = first;
            for (auto p = first; p != last; ++p) {
                const TIndexPoint point = *p;
                const bool low = key(point) < pivot;
                *p = *lower;
                *lower = point;
                lower += low;
            }
            for (auto p = first; p != lower; ++p)
                firstBox.add(*p);
            for (auto p = lower; p != last; ++p)
                secondBox.add(*p);
            return {firstBox.box(), secondBox.box()};
        }
        auto lower = first;
        auto upper = last;
        for (auto p = first; p != upper;) {
            const quint32 s = slice(*p);
            if (s < median) {
                firstBox.add(*p);
                std::iter_swap(lower++, p++);
            } else if (s > median) {
                secondBox.add(*p);
                std::iter_swap(p, --upper);
            } else {
                ++p;
            }
        }
        const auto split = points_.begin() + middle;
        std::nth_element(lower, split, upper,
                         [&](const TIndexPoint& a, const TIndexPoint& b) { return key(a) < key(b); });
        for (auto p = lower; p != split; ++p)
            firstBox.add(*p);
        for (auto p = split; p != upper; ++p)
            secondBox.add(*p);
        return {firstBox.box(), secondBox.box()};
    }
    static constexpr quint32 smallSet = 256;
    static constexpr quint32 largeSet = 1 << 15;
    static constexpr quint32 slices = 1024;
    static quint64 rankKey(qint32 coordinate, quint32 key) {
        return quint64(quint32(coordinate) ^ 0x80000000u) << 32 | key;
    }

    std::span<TIndexPoint> points_;
    std::vector<quint64> sliceKeys_;
};

// The plain median split into blocks of at most `maxBlock` POIs, which splits every set above that
// size that does not lie on one place.
class MedianBuilder {
public:
    MedianBuilder(std::span<TIndexPoint> points, quint32 maxBlock) : splitter_(points), maxBlock_(maxBlock) {}

    TIndexLayout build() {
        const quint32 n = quint32(splitter_.points().size());
        if (n > 0)
            build(0, n, splitter_.bounds(0, n));
        return std::move(layout_);
    }

private:
    // Places the block of points [begin, end), whose box is `box`.
    void build(quint32 begin, quint32 end, const TAreaBox& box) {
        const quint32 n = end - begin;
        auto& blocks = layout_.blocks;
        const size_t at = blocks.size();
        blocks.push_back(-qint32(n));
        if (n <= maxBlock_ || onePlace(box))
            return;
        const quint32 middle = begin + n / 2;
        // A half that stays a leaf needs no box: leaves keep none.
        const bool boxes = n / 2 > maxBlock_ || n - n / 2 > maxBlock_;
        const Halves halves = splitter_.split(begin, middle, end, box, boxes);
        buildHalves(begin, middle, end, halves);
        blocks[at] = qint32(blocks.size());
    }

    void buildHalves(quint32 begin, quint32 middle, quint32 end, const Halves& halves) {
        if (!parallel_ || end - begin < parallelFrom) {
            build(begin, middle, halves.first);
            build(middle, end, halves.second);
            return;
        }
        parallel_ = false;
        MedianBuilder second(splitter_.points(), maxBlock_);
        second.parallel_ = false;
        bothAtOnce([&] { build(begin, middle, halves.first); },
                   [&] { second.build(middle, end, halves.second); });
        // The second half's blocks follow the first's.
        auto& blocks = layout_.blocks;
        const qint32 offset = qint32(blocks.size());
        blocks.reserve(blocks.size() + second.layout_.blocks.size());
        for (const qint32 b : second.layout_.blocks) // never 2^31 blocks: that is 45 GB of records
            blocks.push_back(b < 0 ? b : b + offset);
    }

    Splitter splitter_;
    quint32 maxBlock_;
    TIndexLayout layout_;
    bool parallel_ = true; // whether a set may still be handed to a second thread
};

// The screens centred on the counted places that meet `box`, and so enter its block.
qint64 screensMeeting(const TPlaceCounter& centres, const TAreaBox& box) {
    return centres.In(qint64(box.minLong) - kScreenHalfLong, qint64(box.maxLong) + kScreenHalfLong,
                      qint64(box.minLat) - kScreenHalfLat, qint64(box.maxLat) + kScreenHalfLat);
}

// The median split of a list carried on down to sets on one place or of fewer than three POIs, with
// the screens centred on its POIs that enter each set. The index PlanIndex weighs for any value of an
// area record, and the median split into blocks of 20, keep a part of this tree from its root: its
// sets are split and their screens counted once, however many values are weighed. A set's screens
// are counted, not gathered from those of the set holding it: in a dense list nearly every screen
// enters nearly every set, and following them down would cost the POIs times the sets.
class SplitTree {
public:
    explicit SplitTree(std::span<TIndexPoint> points) : splitter_(points), centres_(places(points)) {
        const quint32 n = quint32(points.size());
        nodes_.reserve(2 * size_t(n));
        nodes_.push_back({0, n, splitter_.bounds(0, n), 0, -1});
        grow(0);
    }

    // Which sets are split: all the tree does that a weighing kept.
    struct Choice {
        std::vector<char> split;
        qint64 blocks = 0;
        double reads = 0; // over all screens, the root's own area record aside
    };

    // A split pays where the records it saves the screens entering the set outweigh its two area
    // records, each valued `areaCost` records read besides the reads it costs.
    Choice weigh(double areaCost) const { return choose(areaCost, 0); }
    // The sets of more than `maxBlock` POIs are split.
    Choice medianSplit(quint32 maxBlock) const { return choose(0, maxBlock); }

    // The blocks of `choice`, over the points in the order the tree left them.
    TIndexLayout layout(const Choice& choice) const {
        TIndexLayout layout;
        layout.blocks.reserve(size_t(choice.blocks));
        place(0, choice, layout);
        return layout;
    }

private:
    struct Node {
        quint32 begin;
        quint32 end;
        TAreaBox box;
        qint64 entered; // screens entering the set
        qint32 first;   // the first of its halves, the second following it; -1 for a set not split
    };

    static std::vector<TPlace> places(std::span<const TIndexPoint> points) {
        std::vector<TPlace> centres;
        centres.reserve(points.size());
        for (const TIndexPoint& p : points)
            centres.push_back({p.long_, p.lat});
        return centres;
    }

    void grow(size_t at) {
        const Node node = nodes_[at];
        nodes_[at].entered = screensMeeting(centres_, node.box);
        const quint32 n = node.end - node.begin;
        if (n < 3 || onePlace(node.box))
            return;
        const quint32 middle = node.begin + n / 2;
        const Halves halves = splitter_.split(node.begin, middle, node.end, node.box, true);
        const qint32 first = qint32(nodes_.size());
        nodes_[at].first = first;
        nodes_.push_back({node.begin, middle, halves.first, 0, -1});
        nodes_.push_back({middle, node.end, halves.second, 0, -1});
        grow(size_t(first));
        grow(size_t(first) + 1);
    }

    // Decides from the leaves up which sets are split: by cost, or by size where `maxBlock` is not 0.
    Choice choose(double areaCost, quint32 maxBlock) const {
        const size_t count = nodes_.size();
        Choice choice;
        choice.split.assign(count, 0);
        // Per set as decided: its cost, the records its screens read below its area record, and its
        // area records.
        std::vector<double> cost(count);
        std::vector<double> reads(count);
        std::vector<qint64> blocks(count);
        for (size_t i = count; i-- > 0;) {
            const Node& node = nodes_[i];
            const double entered = double(node.entered);
            const double leafCost = entered * (node.end - node.begin);
            cost[i] = reads[i] = leafCost;
            blocks[i] = 1;
            if (node.first < 0)
                continue;
            const size_t a = size_t(node.first);
            const size_t b = a + 1;
            if (maxBlock == 0) {
                const double split = 2 * (entered + areaCost) + (cost[a] + cost[b]);
                if (entered != 0 && !(split < leafCost))
                    continue;
                cost[i] = split;
            } else if (node.end - node.begin <= maxBlock) {
                continue;
            }
            choice.split[i] = 1;
            reads[i] = 2 * entered + (reads[a] + reads[b]);
            blocks[i] = 1 + blocks[a] + blocks[b];
        }
        if (count > 0) {
            choice.blocks = blocks[0];
            choice.reads = reads[0];
        }
        return choice;
    }

    void place(size_t i, const Choice& choice, TIndexLayout& layout) const {
        const Node& node = nodes_[i];
        auto& blocks = layout.blocks;
        const size_t at = blocks.size();
        blocks.push_back(-qint32(node.end - node.begin));
        if (!choice.split[i])
            return;
        place(size_t(node.first), choice, layout);
        place(size_t(node.first) + 1, choice, layout);
        blocks[at] = qint32(blocks.size());
    }

    Splitter splitter_;
    TPlaceCounter centres_;
    std::vector<Node> nodes_; // a set before its halves, so that from the back every half comes first
};

void checkAddressable(QByteArrayView plain) {
    if (plain.size() > qint64(std::numeric_limits<quint32>::max()))
        throw PinmarqError(
            QStringLiteral("The POIs take more than 4 GB in OV2, which an index cannot address."));
}

PinmarqError notPlain() {
    return PinmarqError(QStringLiteral("The records to index are not a plain OV2 file."));
}

qint64 recordSize(QByteArrayView plain, const TIndexPoint& p) {
    return uint32At(plain.data() + p.key + 1);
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
    return AverageRecordsRead(tree, TPlaceCounter(centres));
}

double AverageRecordsRead(const TAreaTree& tree, const TPlaceCounter& centres) {
    const qint64 screens = centres.Count();
    if (screens == 0)
        return 0;
    // A screen reaches an area record when it entered every area whose block holds it, and enters
    // it when its box meets the screen too: the screens that do are those centred in the part that
    // all those boxes, each widened by half a screen, share.
    // Kept small, in pieces that never move: a file may nest as many areas as it has, and a stack
    // that doubles would need half as much again while it grows.
    struct Open {
        quint32 next;
        qint32 minLong, maxLong, minLat, maxLat; // the shared part
        qint64 entered;
    };
    std::deque<Open> open;
    constexpr qint32 far = std::numeric_limits<qint32>::max();
    const auto clamped = [](qint64 v) { return qint32(std::clamp<qint64>(v, -far, far)); };
    double sum = double(tree.topPOIs) * double(screens);
    const auto& areas = tree.areas;
    for (size_t i = 0; i < areas.size(); ++i) {
        while (!open.empty() && open.back().next <= i)
            open.pop_back();
        const Open outer = open.empty() ? Open{quint32(areas.size()), -far, far, -far, far, screens} : open.back();
        const TAreaTree::Area& a = areas[i];
        sum += double(outer.entered);
        Open own{quint32(std::min<size_t>(std::max(size_t(a.next), i + 1), outer.next)),
                 std::max(outer.minLong, clamped(qint64(a.box.minLong) - kScreenHalfLong)),
                 std::min(outer.maxLong, clamped(qint64(a.box.maxLong) + kScreenHalfLong)),
                 std::max(outer.minLat, clamped(qint64(a.box.minLat) - kScreenHalfLat)),
                 std::min(outer.maxLat, clamped(qint64(a.box.maxLat) + kScreenHalfLat)),
                 0};
        if (outer.entered > 0)
            own.entered = centres.In(own.minLong, own.maxLong, own.minLat, own.maxLat);
        sum += double(own.entered) * double(a.pois);
        if (own.next > i + 1)
            open.push_back(own);
    }
    return sum / double(screens);
}

namespace {

// Walks the blocks [from, to) of `layout`, whose points are `points`, in file order with the boxes
// of their points: `begin(block)` as a block starts, which returns a mark kept for it;
// `leaf(block, first, last)` with the points of a leaf; and `end(block, box, mark)` as a block
// ends, inner blocks before the ones holding them. Returns the box of all their points.
template <class Point, class Begin, class Leaf, class End>
BoxOf walkBlocks(const TIndexLayout& layout, size_t from, size_t to, std::span<Point> points, Begin&& begin,
                 Leaf&& leaf, End&& end) {
    const auto& blocks = layout.blocks;
    struct Open {
        size_t block;
        size_t next;
        qint64 mark;
        BoxOf box;
    };
    std::vector<Open> open;
    BoxOf all;
    const auto close = [&] {
        const Open o = open.back();
        open.pop_back();
        end(o.block, o.box.box(), o.mark);
        (open.empty() ? all : open.back().box).add(o.box);
    };
    size_t cursor = 0;
    for (size_t i = from; i < to; ++i) {
        while (!open.empty() && open.back().next <= i)
            close();
        if (!layout.Leaf(i)) {
            open.push_back({i, size_t(blocks[i]), begin(i), {}});
            continue;
        }
        const auto first = points.begin() + cursor;
        cursor += size_t(-blocks[i]);
        open.push_back({i, i + 1, begin(i), {}});
        for (auto p = first; p != points.begin() + cursor; ++p)
            open.back().box.add(*p);
        leaf(i, first, points.begin() + cursor);
    }
    while (!open.empty())
        close();
    return all;
}

} // namespace

TAreaTree TIndexLayout::AreaTree(std::span<const TIndexPoint> points) const {
    TAreaTree tree;
    tree.areas.resize(blocks.size());
    walkBlocks(
        *this, 0, blocks.size(), points, [](size_t) { return qint64(0); },
        [&](size_t block, auto first, auto last) { tree.areas[block].pois = last - first; },
        [&](size_t block, const TAreaBox& box, qint64) {
            tree.areas[block].box = box;
            tree.areas[block].next = Leaf(block) ? qint32(block + 1) : blocks[block];
        });
    return tree;
}

TIndexLayout PlanIndex(std::span<TIndexPoint> points, qint64 plainSize) {
    const qint64 n = qint64(points.size());
    if (n > maxScreens) {
        // A large list is split at medians into blocks of 20 at most, which fits (see below). When
        // its screens were judged on a sample, the leaves that the sample chose gained nothing over
        // that split on all screens: a million POIs over the globe read 1.4% more.
        return MedianSplitIndex(points, 20);
    }
    if (n == 0)
        return {};
    const qint64 allowedAreas =
        std::max<qint64>(1 + plainSize / 10 / areaRecordSize, MedianSplitAreas(n, 20));
    // A small list tries values of an area record until the fewest records read that fit are
    // found, and keeps the plain median split into blocks of 20 should that read fewer still.
    const SplitTree tree(points);
    SplitTree::Choice best;
    double bestRead = std::numeric_limits<double>::infinity();
    const auto consider = [&](SplitTree::Choice choice) {
        if (choice.blocks > allowedAreas)
            return false;
        // Every screen reads the root's area record.
        const double read = (double(n) + choice.reads) / double(n);
        if (read < bestRead) {
            bestRead = read;
            best = std::move(choice);
        }
        return true;
    };
    if (!consider(tree.weigh(0))) {
        double fitting = 1;
        double over = 0;
        while (!consider(tree.weigh(fitting))) {
            over = fitting;
            fitting *= 4;
        }
        for (int step = 0; step < 6; ++step) {
            const double middle = (over + fitting) / 2;
            (consider(tree.weigh(middle)) ? fitting : over) = middle;
        }
    }
    consider(tree.medianSplit(20));
    return tree.layout(best);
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

TIndexLayout MedianSplitIndex(std::span<TIndexPoint> points, quint32 maxBlock) {
    return MedianBuilder(points, maxBlock).build();
}

TIndexPoints PlainOV2Points(QByteArrayView plain) {
    checkAddressable(plain);
    if (plain.size() < areaRecordSize || plain[0] != 1)
        throw notPlain();
    TIndexPoints points; // grows without copying: no count of the records first
    qsizetype pos = areaRecordSize;
    while (pos < plain.size()) {
        if (plain.size() - pos < 14 || (plain[pos] != 2 && plain[pos] != 3))
            throw notPlain();
        const qint64 size = uint32At(plain.data() + pos + 1);
        if (size < 14 || size > plain.size() - pos)
            throw notPlain();
        points.push_back({qint32(uint32At(plain.data() + pos + 5)), qint32(uint32At(plain.data() + pos + 9)),
                          quint32(pos)});
        pos += size;
    }
    return points;
}

void WriteIndexedOV2(QByteArrayView plain, TByteSink& out) {
    WriteIndexedOV2(plain, PlainOV2Points(plain), out);
}

void WriteIndexedOV2(QByteArrayView plain, TIndexPoints points, TByteSink& out) {
    checkAddressable(plain);
    if (points.empty())
        throw PinmarqError(QStringLiteral("There are no POIs to index."));
    WriteIndexLayout(plain, points, PlanIndex(points, plain.size()), out);
}

namespace {

// Lists from this size on are written to a file in their two halves at once.
constexpr size_t parallelWriteFrom = 1 << 17;

[[noreturn]] void tooLarge() {
    throw PinmarqError(QStringLiteral("The indexed file would exceed 4 GB, which OV2 sizes cannot hold."));
}

// The size of the record of `p` in `plain`, checked.
qint64 checkedRecordSize(QByteArrayView plain, const TIndexPoint& p) {
    if (p.key > plain.size() - 14)
        throw notPlain();
    const qint64 size = recordSize(plain, p);
    if (size < 14 || size > plain.size() - p.key)
        throw notPlain();
    return size;
}

// Asks for the records of `points` some way ahead of the one at `at`: they lie all over the plain
// file, and are gathered faster when the next ones are on their way while one is copied.
class Prefetch {
public:
    Prefetch(QByteArrayView plain, std::span<const TIndexPoint> points) : plain_(plain), points_(points) {}
    void before(size_t at) {
        for (; ahead_ < std::min(points_.size(), at + distance); ++ahead_) {
            const char* const record = plain_.data() + points_[ahead_].key;
            __builtin_prefetch(record);
            __builtin_prefetch(record + 63);
        }
    }

private:
    static constexpr size_t distance = 32;
    QByteArrayView plain_;
    std::span<const TIndexPoint> points_;
    size_t ahead_ = 0;
};

void writeAreaRecord(TByteSink& out, qint64 at, qint64 size, const TAreaBox& box) {
    char record[areaRecordSize];
    WriteOV2AreaRecord(record, size, TPOIBounds{box.minLong, box.maxLong, box.minLat, box.maxLat});
    out.Overwrite(at, QByteArrayView(record, areaRecordSize));
}

// Writes blocks [from, to) of `layout`, which hold `points`, to `out`, and returns their box.
// An area record to write over one written before.
struct Patch {
    qint64 at;
    std::array<char, areaRecordSize> record;
};

BoxOf writeBlocks(QByteArrayView plain, std::span<TIndexPoint> points, const TIndexLayout& layout, size_t from,
                  size_t to, TByteSink& out, std::vector<Patch>& patches) {
    // An area record's size and box are known once its block is written, and filled in then: the
    // records are read once, in the order written. One that has gone on to the file already is
    // left in `patches`, to be written over once the file is complete: a small write into the file
    // while another thread writes to it waits for that.
    Prefetch prefetch(plain, points);
    size_t written = 0;
    return walkBlocks(
        layout, from, to, points,
        [&](size_t) {
            const qint64 at = out.Size();
            out.Commit(WriteOV2AreaRecord(out.Room(areaRecordSize), 0, TPOIBounds{}));
            return at;
        },
        [&](size_t, auto first, auto last) {
            std::sort(first, last, [](const TIndexPoint& x, const TIndexPoint& y) { return x.key < y.key; });
            for (auto p = first; p != last; ++p) {
                prefetch.before(written++);
                const qint64 size = checkedRecordSize(plain, *p);
                char* room = out.Room(size);
                std::memcpy(room, plain.data() + p->key, size_t(size));
                out.Commit(room + size);
            }
        },
        [&](size_t, const TAreaBox& box, qint64 at) {
            const qint64 size = out.Size() - at;
            if (size > qint64(std::numeric_limits<quint32>::max()))
                tooLarge();
            Patch patch{at, {}};
            WriteOV2AreaRecord(patch.record.data(), size,
                               TPOIBounds{box.minLong, box.maxLong, box.minLat, box.maxLat});
            if (out.Holds(at))
                out.Overwrite(at, QByteArrayView(patch.record.data(), areaRecordSize));
            else
                patches.push_back(patch);
        });
}

void applyPatches(TByteSink& out, const std::vector<Patch>& patches) {
    for (const Patch& p : patches)
        out.Overwrite(p.at, QByteArrayView(p.record.data(), areaRecordSize));
}

// The bytes of the records of `points`.
qint64 recordBytes(QByteArrayView plain, std::span<const TIndexPoint> points) {
    Prefetch prefetch(plain, points);
    qint64 bytes = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        prefetch.before(i);
        bytes += checkedRecordSize(plain, points[i]);
    }
    return bytes;
}

} // namespace

void WriteIndexLayout(QByteArrayView plain, std::span<TIndexPoint> points, const TIndexLayout& layout,
                      TByteSink& out) {
    const auto& blocks = layout.blocks;
    const size_t count = blocks.size();
    // The root's second half: where a large list written to a file is split between two threads.
    size_t second = count;
    if (out.ToFile() && points.size() >= parallelWriteFrom && count >= 3 && !layout.Leaf(0) &&
        size_t(blocks[0]) == count)
        second = layout.Leaf(1) ? 2 : size_t(blocks[1]);
    std::vector<Patch> patches;
    if (second >= count) {
        writeBlocks(plain, points, layout, 0, count, out, patches);
        applyPatches(out, patches);
        return;
    }
    size_t firstPoints = 0;
    for (size_t i = 1; i < second; ++i)
        firstPoints += layout.Leaf(i) ? size_t(-blocks[i]) : 0;
    // Every record of the plain file is one of the points, so the indexed file's size is known, and
    // with the second half's size, where that half starts.
    const qint64 start = out.Size();
    const qint64 size = areaRecordSize * qint64(count) + plain.size() - areaRecordSize;
    if (size > qint64(std::numeric_limits<quint32>::max()))
        tooLarge();
    out.Commit(WriteOV2AreaRecord(out.Room(areaRecordSize), 0, TPOIBounds{}));
    qint64 secondAt = 0;
    std::optional<TByteSink> part;
    std::vector<Patch> secondPatches;
    BoxOf secondBox;
    BoxOf box;
    bothAtOnce([&] { box = writeBlocks(plain, points.first(firstPoints), layout, 1, second, out, patches); },
               [&] {
                   const std::span<TIndexPoint> half = points.subspan(firstPoints);
                   secondAt = start + size - areaRecordSize * qint64(count - second) - recordBytes(plain, half);
                   part = out.Beyond(secondAt);
                   secondBox = writeBlocks(plain, half, layout, second, count, *part, secondPatches);
               });
    if (out.Size() != secondAt) // the points were not the records of the plain file
        throw notPlain();
    applyPatches(*part, secondPatches);
    part->Finish();
    applyPatches(out, patches);
    box.add(secondBox);
    writeAreaRecord(out, start, size, box.box());
}

QByteArray IndexedOV2Bytes(QByteArrayView plain) {
    TByteSink sink;
    WriteIndexedOV2(plain, sink);
    return sink.Bytes();
}

QByteArray IndexedOV2Bytes(const TPOIList& records, const TOptions& options) {
    return IndexedOV2Bytes(OV2Bytes(records, POIBounds(records), options));
}
