#include "mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double worldY(double latitude) {
    const double phi = std::clamp(latitude, -kMapLatitudeLimit, kMapLatitudeLimit) * std::numbers::pi / 180;
    return 0.5 - std::log(std::tan(std::numbers::pi / 4 + phi / 2)) / (2 * std::numbers::pi);
}

} // namespace

QPointF worldFromDegrees(double longitude, double latitude) {
    // NaN would poison every comparison later; such a value has no place, so it goes to 0.
    if (std::isnan(longitude))
        longitude = 0;
    if (std::isnan(latitude))
        latitude = 0;
    return {(std::clamp(longitude, -180.0, 180.0) + 180) / 360, worldY(latitude)};
}

QPointF worldFromUnits(qint64 long_, qint64 lat) {
    return worldFromDegrees(double(long_) / 100000, double(lat) / 100000);
}

double longitudeOfWorldX(double x) { return x * 360 - 180; }

double latitudeOfWorldY(double y) {
    return std::atan(std::sinh((0.5 - y) * 2 * std::numbers::pi)) * 180 / std::numbers::pi;
}

double worldTop() { return worldY(kMapLatitudeLimit); }
double worldBottom() { return worldY(-kMapLatitudeLimit); }
