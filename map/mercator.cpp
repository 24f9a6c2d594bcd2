#include "mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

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

// A million POIs would spend most of their reading time in tan and log: between the nodes of a
// table every hundredth of a degree, a cubic Hermite curve through the nodes' values and slopes
// is within 1e-12 world units of the formula (a 19th-zoom pixel is 7e-9).
namespace {

constexpr qint64 kUnitsPerNode = 1000;
constexpr qint64 kLimitUnits = qint64(kMapLatitudeLimit) * 100000;
constexpr int kNodes = int(2 * kLimitUnits / kUnitsPerNode) + 1;

struct MercatorNodes {
    std::vector<double> y, slope; // slope: change of y per node step
    MercatorNodes() : y(kNodes), slope(kNodes) {
        for (int i = 0; i < kNodes; ++i) {
            const double latitude = double(i * kUnitsPerNode - kLimitUnits) / 100000;
            y[size_t(i)] = worldY(latitude);
            slope[size_t(i)] = -double(kUnitsPerNode) / 100000 / (360 * std::cos(latitude * std::numbers::pi / 180));
        }
    }
};

double unitsY(qint64 lat) {
    static const MercatorNodes nodes;
    const qint64 from = std::clamp(lat, -kLimitUnits, kLimitUnits) + kLimitUnits;
    const int i = std::min(int(from / kUnitsPerNode), kNodes - 2);
    const double u = double(from - qint64(i) * kUnitsPerNode) / kUnitsPerNode, u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * nodes.y[size_t(i)] + (u3 - 2 * u2 + u) * nodes.slope[size_t(i)] +
           (3 * u2 - 2 * u3) * nodes.y[size_t(i) + 1] + (u3 - u2) * nodes.slope[size_t(i) + 1];
}

} // namespace

QPointF worldFromUnits(qint64 long_, qint64 lat) {
    const qint64 x = std::clamp(long_, qint64(-18000000), qint64(18000000)) + 18000000;
    return {double(x) / 36000000, unitsY(lat)};
}

double longitudeOfWorldX(double x) { return x * 360 - 180; }

double latitudeOfWorldY(double y) {
    return std::atan(std::sinh((0.5 - y) * 2 * std::numbers::pi)) * 180 / std::numbers::pi;
}

double worldTop() { return worldY(kMapLatitudeLimit); }
double worldBottom() { return worldY(-kMapLatitudeLimit); }
