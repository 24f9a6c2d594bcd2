#include "mappoints.h"

#include "mapviewport.h"
#include "mercator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGridBits = 9;
constexpr int kGridSize = 1 << kGridBits;
// Beyond this many cells a search reads every entry instead.
constexpr qint64 kMaxSearchCells = 4096;

int gridCell(double v) { return std::clamp(int(v * kGridSize), 0, kGridSize - 1); }

} // namespace

void MapPointLayer::setSource(MapPointSource source) {
    source_ = std::move(source);
    reload();
}

void MapPointLayer::reload() {
    const int n = source_.count ? std::max(0, source_.count()) : 0;
    positions_.assign(size_t(n), QPointF());
    flags_.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        readEntry(i);
    cellStart_.clear();
    order_.clear();
}

void MapPointLayer::reload(int index) {
    if (index < 0 || index >= count())
        return;
    const QPointF before = positions_[size_t(index)];
    readEntry(index);
    if (positions_[size_t(index)] != before) {
        cellStart_.clear();
        order_.clear();
    }
}

void MapPointLayer::readEntry(int i) {
    const MapCoordinate c = source_.position ? source_.position(i) : MapCoordinate();
    positions_[size_t(i)] = worldFromUnits(c.long_, c.lat);
    quint8 f = 0;
    if (!source_.visible || source_.visible(i))
        f |= kVisible;
    if (!source_.checked || source_.checked(i))
        f |= kChecked;
    flags_[size_t(i)] = f;
}

QRectF MapPointLayer::visibleBounds() const {
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (size_t i = 0; i < positions_.size(); ++i) {
        if (!(flags_[i] & kVisible))
            continue;
        left = std::min(left, positions_[i].x());
        right = std::max(right, positions_[i].x());
        top = std::min(top, positions_[i].y());
        bottom = std::max(bottom, positions_[i].y());
    }
    if (left > right)
        return {};
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void MapPointLayer::buildIndex() const {
    cellStart_.assign(size_t(kGridSize) * kGridSize + 1, 0);
    std::vector<int> cellOf(positions_.size());
    for (size_t i = 0; i < positions_.size(); ++i) {
        const int cell = gridCell(positions_[i].y()) * kGridSize + gridCell(positions_[i].x());
        cellOf[i] = cell;
        ++cellStart_[size_t(cell) + 1];
    }
    for (size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    order_.resize(positions_.size());
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < positions_.size(); ++i)
        order_[size_t(fill[size_t(cellOf[i])]++)] = int(i);
}

void MapPointLayer::collectNear(QPointF world, double radius, std::vector<int>& out) const {
    const double r2 = radius * radius;
    auto consider = [&](int i) {
        const QPointF d = positions_[size_t(i)] - world;
        if ((flags_[size_t(i)] & kVisible) && d.x() * d.x() + d.y() * d.y() <= r2)
            out.push_back(i);
    };
    const int x0 = gridCell(world.x() - radius), x1 = gridCell(world.x() + radius);
    const int y0 = gridCell(world.y() - radius), y1 = gridCell(world.y() + radius);
    if (qint64(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxSearchCells) {
        for (int i = 0; i < count(); ++i)
            consider(i);
        return;
    }
    if (cellStart_.empty() && !positions_.empty())
        buildIndex();
    if (positions_.empty())
        return;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const size_t cell = size_t(y) * kGridSize + size_t(x);
            for (int k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k)
                consider(order_[size_t(k)]);
        }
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
        layers[side].collectNear(world, radius / viewport.scale(), near);
        for (int i : near)
            candidates.push_back({{int(side), i}, viewport.toScreen(layers[side].positions()[size_t(i)])});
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
    for (const Candidate& c : candidates)
        if (distance2(c.at, nearest) <= 1.0)
            hits.push_back(c.hit);
    std::sort(hits.begin(), hits.end(),
              [](const MapHit& a, const MapHit& b) { return a.side != b.side ? a.side < b.side : a.index < b.index; });
    return hits;
}

MapHit nextHit(const std::vector<MapHit>& hits, std::optional<MapHit> previous) {
    if (hits.empty())
        return {};
    if (previous) {
        const auto at = std::find(hits.begin(), hits.end(), *previous);
        if (at != hits.end())
            return std::next(at) == hits.end() ? hits.front() : *std::next(at);
    }
    return hits.front();
}
