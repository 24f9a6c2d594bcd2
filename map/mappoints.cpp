/*
 * Keeps one list's points in flat arrays sorted by grid cell and answers from them what lies at a
 * place or in a box. reload() fills the arrays through the source's callbacks; reading or hiding
 * one entry afterwards changes it in place, in entry order and in sorted order alike. The searches
 * walk the sorted arrays and translate each place back to an entry index. hitsAt() builds on them
 * to find the entries under the pointer, and nextHit() steps through its sorted result click by
 * click.
 */
#include "mappoints.h"

#include "mapviewport.h"
#include "mercator.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond this many cells a search reads every entry instead.
constexpr qint64 kMaxSearchCells = 4096;

} // namespace

void MapPointLayer::setSource(MapPointSource source) {
    source_ = std::move(source);
    reload();
}

// A callback that is not set counts as true, so a list without either gives 3 for each entry; one
// that is shown but not checked gives 1.
quint8 MapPointLayer::readFlags(int index) const {
    return quint8(((!source_.visible || source_.visible(index)) ? kVisible : 0) |
                  ((!source_.checked || source_.checked(index)) ? kChecked : 0));
}

// A counting sort in two passes over the entries. With three entries in cells 2, 0 and 2,
// cellStart_ begins 0, 1, 1, 3 after the summing, and the entries land at places 1, 0 and 2.
// Entries of one cell keep their list order.
void MapPointLayer::reload() {
    const int n = source_.count ? std::max(0, source_.count()) : 0;
    positions_.resize(size_t(n));
    flags_.resize(size_t(n));
    rank_.resize(size_t(n));
    cellStart_.assign(size_t(kGridSize) * kGridSize + 1, 0);
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (int i = 0; i < n; ++i) {
        const MapCoordinate c = source_.position ? source_.position(i) : MapCoordinate();
        const QPointF w = worldFromUnits(c.long_, c.lat);
        const WorldPoint p{w.x(), w.y()};
        positions_[size_t(i)] = p;
        const quint8 f = readFlags(i);
        flags_[size_t(i)] = f;
        if (f & kVisible) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        // The cell for now; its place in the sorted order below.
        const int cell = gridCell(p.y) * kGridSize + gridCell(p.x);
        rank_[size_t(i)] = cell;
        // Counted one place further on, so that the sums below turn the counts into each cell's
        // start.
        ++cellStart_[size_t(cell) + 1];
    }
    for (size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    // These starts move on as the cells fill, while cellStart_ must keep its own for the searches.
    // Its last element is the total and belongs to no cell.
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    sortedPositions_.resize(size_t(n));
    sortedFlags_.resize(size_t(n));
    order_.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const int at = fill_[size_t(rank_[size_t(i)])]++;
        rank_[size_t(i)] = at;
        sortedPositions_[size_t(at)] = positions_[size_t(i)];
        sortedFlags_[size_t(at)] = flags_[size_t(i)];
        order_[size_t(at)] = i;
    }
    // The infinite start values leave left above right when no entry is shown, and the bounds then
    // stay empty.
    visibleBounds_.reset();
    if (left <= right)
        visibleBounds_ = QRectF(QPointF(left, top), QPointF(right, bottom));
    boundsKnown_ = true;
}

void MapPointLayer::reload(int index) {
    if (index < 0 || index >= count())
        return;
    // Worked out again at the next visibleBounds(): an entry that moved inwards or was hidden may
    // have been the one at the edge.
    boundsKnown_ = false;
    const MapCoordinate c = source_.position ? source_.position(index) : MapCoordinate();
    const QPointF w = worldFromUnits(c.long_, c.lat);
    const WorldPoint p{w.x(), w.y()};
    const WorldPoint was = positions_[size_t(index)];
    // Another cell means another place in the sorted order: read everything again.
    if (gridCell(p.x) != gridCell(was.x) || gridCell(p.y) != gridCell(was.y))
        return reload();
    const size_t at = size_t(rank_[size_t(index)]);
    // Both copies must agree: position() and the flag queries read the entry order, drawing and
    // searches the sorted one.
    positions_[size_t(index)] = sortedPositions_[at] = p;
    flags_[size_t(index)] = sortedFlags_[at] = readFlags(index);
}

std::optional<QRectF> MapPointLayer::visibleBounds() const {
    if (!boundsKnown_) {
        visibleBounds_ = boundsOfShown();
        boundsKnown_ = true;
    }
    return visibleBounds_;
}

std::optional<QRectF> MapPointLayer::boundsOfShown() const {
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (size_t i = 0; i < sortedPositions_.size(); ++i) {
        if (!(sortedFlags_[i] & kVisible))
            continue;
        const WorldPoint p = sortedPositions_[i];
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    if (left > right)
        return std::nullopt;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void MapPointLayer::collectNear(QPointF world, double radius, std::vector<int>& out) const {
    const double r2 = radius * radius;
    auto consider = [&](const WorldPoint* positions, const quint8* flags, int n) {
        for (int k = 0; k < n; ++k) {
            const double dx = positions[k].x - world.x(), dy = positions[k].y - world.y();
            // The pointer difference is the place in the sorted arrays, because each run points
            // into them; order_ turns it into the entry.
            if ((flags[k] & kVisible) && dx * dx + dy * dy <= r2)
                out.push_back(order_[size_t(positions + k - sortedPositions_.data())]);
        }
    };
    const QRectF around(world.x() - radius, world.y() - radius, 2 * radius, 2 * radius);
    // The grid has 512 cells a side, so a square of 64 by 64 cells (4096) is still searched by
    // cells, and one of 65 by 65 (4225) reads all entries.
    const qint64 cells = qint64(gridCell(around.right()) - gridCell(around.left()) + 1) *
                         (gridCell(around.bottom()) - gridCell(around.top()) + 1);
    if (cells > kMaxSearchCells)
        consider(sortedPositions_.data(), sortedFlags_.data(), count());
    else
        forRunsIn(around, consider);
}

void MapPointLayer::collectIn(const QRectF& world, std::vector<int>& out) const {
    const QRectF area = world.normalized();
    const double left = area.left(), right = area.right(), top = area.top(), bottom = area.bottom();
    // The runs hold whole cells, so each point is still compared with the box. Comparing the edges
    // directly lets a box without width or height find the points on its line.
    forRunsIn(area, [&](const WorldPoint* positions, const quint8* flags, int n) {
        for (int k = 0; k < n; ++k) {
            const WorldPoint p = positions[k];
            if ((flags[k] & kVisible) && p.x >= left && p.x <= right && p.y >= top && p.y <= bottom)
                out.push_back(order_[size_t(positions + k - sortedPositions_.data())]);
        }
    });
}

void MapPointLayer::hide(int index) {
    if (index < 0 || index >= count())
        return;
    // Clears only the visible bit, in both copies; the checked bit stays as it was read.
    flags_[size_t(index)] &= quint8(~kVisible);
    sortedFlags_[size_t(rank_[size_t(index)])] &= quint8(~kVisible);
    boundsKnown_ = false;
}

std::vector<MapHit> hitsAt(std::span<const MapPointLayer> layers, const MapViewport& viewport, QPointF screen,
                           double radius) {
    struct Candidate {
        MapHit hit;
        QPointF at;
    };
    std::vector<Candidate> candidates;
    std::vector<int> near;
    const QPointF world = viewport.toWorld(screen);
    for (size_t side = 0; side < layers.size(); ++side) {
        near.clear();
        // The radius becomes world units here: 6 pixels at 256 pixels per world unit are about
        // 0.023.
        layers[side].collectNear(world, radius / viewport.scale(), near);
        for (int i : near)
            candidates.push_back({{int(side), i}, viewport.toScreen(layers[side].position(i))});
    }
    if (candidates.empty())
        return {};
    auto distance2 = [](QPointF a, QPointF b) {
        const QPointF d = a - b;
        return d.x() * d.x() + d.y() * d.y();
    };
    const QPointF nearest =
        std::min_element(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
            return distance2(a.at, screen) < distance2(b.at, screen);
        })->at;
    std::vector<MapHit> hits;
    // Measured from the nearest entry, not from the pointer: a point within the radius but 3
    // pixels from the nearest one is left out.
    for (const Candidate& c : candidates)
        if (distance2(c.at, nearest) <= 1.0)
            hits.push_back(c.hit);
    // The search returns entries in cell order; nextHit() needs the same order at each click to
    // step through all of them.
    std::sort(hits.begin(), hits.end(),
              [](const MapHit& a, const MapHit& b) { return a.side != b.side ? a.side < b.side : a.index < b.index; });
    return hits;
}

MapHit nextHit(const std::vector<MapHit>& hits, std::optional<MapHit> previous) {
    if (hits.empty())
        return {};
    // With hits A, B and C, a previous B gives C and a previous C gives A again.
    if (previous) {
        const auto at = std::find(hits.begin(), hits.end(), *previous);
        if (at != hits.end())
            return std::next(at) == hits.end() ? hits.front() : *std::next(at);
    }
    return hits.front();
}
