#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class MapViewport;

// Coordinates in units of 1e-5 degree, east and north positive, as the records hold them.
struct MapCoordinate {
    qint64 long_ = 0;
    qint64 lat = 0;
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

// One list's points as the map keeps them between drawings: a million calls through the source
// per frame would cost more than the drawing, so positions (in world units) and flags are read
// once per change.
class MapPointLayer {
public:
    void setSource(MapPointSource source);
    const MapPointSource& source() const { return source_; }
    // Reads every entry again, or one.
    void reload();
    void reload(int index);

    int count() const { return int(positions_.size()); }
    const std::vector<QPointF>& positions() const { return positions_; }
    bool isVisible(int index) const { return flags_[size_t(index)] & kVisible; }
    bool isChecked(int index) const { return flags_[size_t(index)] & kChecked; }
    // Flag bits per entry, for drawing.
    static constexpr quint8 kVisible = 1, kChecked = 2;
    const std::vector<quint8>& flags() const { return flags_; }
    // Bounds of the shown entries (world units); an invalid rectangle when none is shown.
    QRectF visibleBounds() const;

    // Appends the shown entries within `radius` (world units) of `world`, in no order.
    void collectNear(QPointF world, double radius, std::vector<int>& out) const;

private:
    void readEntry(int index);
    void buildIndex() const;

    MapPointSource source_;
    std::vector<QPointF> positions_;
    std::vector<quint8> flags_;
    // A grid over the world, built at the first search after a change: the entries of cell c are
    // order_[cellStart_[c] .. cellStart_[c + 1]).
    mutable std::vector<int> cellStart_;
    mutable std::vector<int> order_;
};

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
