#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class MapViewport;

// Coordinates in units of 1e-5 degree, east and north positive, as the records hold them.
struct MapCoordinate {
    qint64 long_ = 0;
    qint64 lat = 0;
    bool operator==(const MapCoordinate&) const = default;
};

// What the map asks of a list, by row: the window fills it, the map knows no model. `count` and
// `position` are needed; without `checked` every entry is checked, without `visible` every entry
// is shown. `name` and `id` are read only for a tooltip or the current entry's label.
struct MapPointSource {
    std::function<int()> count;
    std::function<MapCoordinate(int)> position;
    std::function<bool(int)> checked;
    std::function<bool(int)> visible;
    std::function<QString(int)> name;
    std::function<QString(int)> id;
};

// A position in world units (see mercator.h). Plain, so that a million of them are not zeroed
// before they are written.
struct WorldPoint {
    double x;
    double y;
};

// An array for data that is written whole before it is read: growing it does not initialise
// (zeroing and then writing 16 MB took a fifth of reading a million entries).
template <class T> class OverwriteBuffer {
public:
    void resize(size_t size) {
        if (size > capacity_) {
            data_ = std::make_unique_for_overwrite<T[]>(size);
            capacity_ = size;
        }
        size_ = size;
    }
    size_t size() const { return size_; }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }

private:
    std::unique_ptr<T[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// One list's points as the map keeps them between drawings: a million calls through the source
// per frame would cost more than the drawing, so positions (in world units) and flags are read
// once per change. They are kept sorted by the cell of a grid over the world that they lie in, so
// that a frame reads only the cells in view, in an order that keeps nearby points together, and a
// click looks only at the cells around it.
class MapPointLayer {
public:
    static constexpr int kGridBits = 9;
    static constexpr int kGridSize = 1 << kGridBits;

    void setSource(MapPointSource source);
    const MapPointSource& source() const { return source_; }
    // Reads every entry again, or one.
    void reload();
    void reload(int index);

    int count() const { return int(order_.size()); }
    QPointF position(int index) const { return {positions_[size_t(index)].x, positions_[size_t(index)].y}; }
    bool isVisible(int index) const { return flags_[size_t(index)] & kVisible; }
    bool isChecked(int index) const { return flags_[size_t(index)] & kChecked; }
    static constexpr quint8 kVisible = 1, kChecked = 2;
    // Bounds of the shown entries (world units), nothing when none is shown. One entry gives a
    // rectangle without width or height, which QRectF would take for none.
    std::optional<QRectF> visibleBounds() const;

    // Calls `run(const WorldPoint* positions, const quint8* flags, int n)` for runs of entries that hold every entry in `world` (and
    // some around it).
    template <class Run> void forRunsIn(const QRectF& world, Run run) const;

    // Appends the shown entries within `radius` (world units) of `world`, in no order.
    void collectNear(QPointF world, double radius, std::vector<int>& out) const;
    // Appends the shown entries inside `world` (edges included), in no order.
    void collectIn(const QRectF& world, std::vector<int>& out) const;

    // Leaves one entry out of the drawing and the searches until it is read again (reload): a point
    // being dragged is drawn where the pointer takes it, not where its list still has it.
    void hide(int index);

private:
    static int gridCell(double v) {
        // A comparison with NaN is false, which gives cell 0.
        return v >= 0 ? (v < 1 ? int(v * kGridSize) : kGridSize - 1) : 0;
    }
    quint8 readFlags(int index) const;
    std::optional<QRectF> boundsOfShown() const;

    MapPointSource source_;
    // In entry order; the buffers are kept from one reading to the next, so that reading a big
    // list again does not fault in fresh memory.
    OverwriteBuffer<WorldPoint> positions_;
    OverwriteBuffer<quint8> flags_;
    std::vector<int> fill_;
    // Worked out at the first call after a change.
    mutable std::optional<QRectF> visibleBounds_;
    mutable bool boundsKnown_ = false;
    // Sorted by cell (row by row): the entries of cell c are [cellStart_[c], cellStart_[c + 1]).
    OverwriteBuffer<WorldPoint> sortedPositions_;
    OverwriteBuffer<quint8> sortedFlags_;
    std::vector<int> cellStart_;
    OverwriteBuffer<int> order_; // sorted place -> entry
    OverwriteBuffer<int> rank_;  // entry -> sorted place
};

template <class Run> void MapPointLayer::forRunsIn(const QRectF& world, Run run) const {
    if (order_.size() == 0)
        return;
    const int x0 = gridCell(world.left()), x1 = gridCell(world.right());
    const int y0 = gridCell(world.top()), y1 = gridCell(world.bottom());
    for (int y = y0; y <= y1; ++y) {
        const int begin = cellStart_[size_t(y * kGridSize + x0)], end = cellStart_[size_t(y * kGridSize + x1 + 1)];
        if (end > begin)
            run(sortedPositions_.data() + begin, sortedFlags_.data() + begin, end - begin);
    }
}

struct MapHit {
    int side = -1;
    int index = -1;
    bool operator==(const MapHit&) const = default;
};

// The entries drawn at the place nearest to `screen`, if one lies within `radius` pixels: that
// entry and every other drawn within a pixel of it, in list order (side, then index).
std::vector<MapHit> hitsAt(std::span<const MapPointLayer> layers, const MapViewport& viewport, QPointF screen,
                           double radius);
// The entry a click picks among `hits`: the one after `previous` when that is among them (so that
// clicking again on one place steps through its entries), otherwise the first.
MapHit nextHit(const std::vector<MapHit>& hits, std::optional<MapHit> previous);
