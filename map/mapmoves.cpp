#include "mapmoves.h"

#include "mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr qint64 kUnitsPerDegree = 100000;
constexpr qint64 kLongitudeLimit = 180 * kUnitsPerDegree;
constexpr qint64 kLatitudeLimit = 90 * kUnitsPerDegree;

qint64 unitsOf(double degrees) {
    return std::llround(degrees * kUnitsPerDegree);
}

// One pixel of `scale` is at least one unit: at street level a pixel is less than 1e-5 degree.
qint64 stepUnits(double degrees) {
    return std::max<qint64>(1, unitsOf(degrees));
}

} // namespace

MapCoordinate coordinateOfWorld(QPointF world) {
    const double x = std::isnan(world.x()) ? 0.5 : std::clamp(world.x(), 0.0, 1.0);
    const double y = std::isnan(world.y()) ? 0.5 : std::clamp(world.y(), worldTop(), worldBottom());
    return {unitsOf(longitudeOfWorldX(x)), unitsOf(latitudeOfWorldY(y))};
}

MapCoordinate nudgedByPixel(MapCoordinate from, int dx, int dy, double scale) {
    // The world is 360 degrees of longitude wide; north and south a pixel is shorter by the
    // cosine of the latitude (Mercator's scale).
    const double degreesPerPixel = 360.0 / scale;
    MapCoordinate to = from;
    if (dx != 0)
        to.long_ = std::clamp(from.long_ + (dx > 0 ? 1 : -1) * stepUnits(degreesPerPixel), -kLongitudeLimit,
                              kLongitudeLimit);
    if (dy != 0) {
        const double latitude =
            std::clamp(double(from.lat) / kUnitsPerDegree, -kMapLatitudeLimit, kMapLatitudeLimit);
        const qint64 step = stepUnits(degreesPerPixel * std::cos(latitude * std::numbers::pi / 180));
        to.lat = std::clamp(from.lat + (dy > 0 ? -1 : 1) * step, -kLatitudeLimit, kLatitudeLimit);
    }
    return to;
}
