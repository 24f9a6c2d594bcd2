// Where the map's gestures put a POI: the place under the pointer as the records store it, and one
// pixel's step for the keyboard.
#include "mapmoves.h"
#include "mercator.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Web Mercator backwards, written out: the latitude of a world y.
double latitudeOf(double y) {
    return std::atan(std::sinh(std::numbers::pi * (1 - 2 * y))) * 180 / std::numbers::pi;
}

TEST(MapMoves, APlaceIsRoundedToTheRecordsUnitAndKeptOnTheWorld) {
    const struct {
        const char* what;
        QPointF world;
        qint64 long_, lat;
    } cases[] = {
        {"the centre", {0.5, 0.5}, 0, 0},
        {"a quarter east, on the equator", {0.75, 0.5}, 9000000, 0},
        {"half a unit east rounds away from zero", {0.5 + 0.5 / 36000000, 0.5}, 1, 0},
        {"less than half a unit stays", {0.5 + 0.49 / 36000000, 0.5}, 0, 0},
        {"west of the world: its edge", {-0.2, 0.5}, -18000000, 0},
        {"east of the world: its edge", {1.3, 0.5}, 18000000, 0},
        {"above the world: 85 degrees north", {0.5, -0.4}, 0, 8500000},
        {"below the world: 85 degrees south", {0.5, 1.4}, 0, -8500000},
        {"nothing: the centre", {std::nan(""), std::nan("")}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MapCoordinate at = coordinateOfWorld(c.world);
        EXPECT_EQ(at.long_, c.long_);
        EXPECT_EQ(at.lat, c.lat);
    }
    // Berlin's place on the map gives Berlin's coordinates back, to the unit.
    const MapCoordinate berlin = coordinateOfWorld(worldFromUnits(1340495, 5252001));
    EXPECT_EQ(berlin, (MapCoordinate{1340495, 5252001}));
    // Anywhere else: the latitude of the world point, rounded to 1e-5 degree.
    const QPointF world(0.53, 0.31);
    EXPECT_EQ(coordinateOfWorld(world).lat, std::llround(latitudeOf(0.31) * 100000));
    EXPECT_EQ(coordinateOfWorld(world).long_, std::llround((0.53 * 360 - 180) * 100000));
}

TEST(MapMoves, OnePixelsStepAtEveryZoom) {
    const auto scaleAt = [](double zoom) { return 256 * std::exp2(zoom); };
    const MapCoordinate berlin{1340495, 5252001};
    const struct {
        const char* what;
        MapCoordinate from;
        int dx, dy;
        double zoom;
        MapCoordinate to;
    } cases[] = {
        // 360 degrees over 256 * 2^zoom pixels: zoom 10 is 0.00137329 degrees a pixel.
        {"east at zoom 10", berlin, 1, 0, 10, {1340495 + 137, 5252001}},
        {"west at zoom 10", berlin, -1, 0, 10, {1340495 - 137, 5252001}},
        // North and south shorter by the cosine of 52.52: 0.60818 of it.
        {"north at zoom 10", berlin, 0, -1, 10, {1340495, 5252001 + 84}},
        {"south at zoom 10", berlin, 0, 1, 10, {1340495, 5252001 - 84}},
        {"east at zoom 0: 1.40625 degrees", berlin, 1, 0, 0, {1340495 + 140625, 5252001}},
        // At zoom 19 a pixel is 6.9e-6 degree, less than the unit: the step is one unit.
        {"east at zoom 19", berlin, 1, 0, 19, {1340495 + 1, 5252001}},
        {"north at zoom 19", berlin, 0, -1, 19, {1340495, 5252001 + 1}},
        {"east of 180: stays", {18000000, 0}, 1, 0, 3, {18000000, 0}},
        {"west near -180: stops there", {-17999990, 0}, -1, 0, 3, {-18000000, 0}},
        {"north of 85: the step of 85", {0, 8900000}, 0, -1, 10, {0, 8900000 + 12}},
        {"north at the pole: stays", {0, 9000000}, 0, -1, 10, {0, 9000000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MapCoordinate to = nudgedByPixel(c.from, c.dx, c.dy, scaleAt(c.zoom));
        EXPECT_EQ(to.long_, c.to.long_);
        EXPECT_EQ(to.lat, c.to.lat);
    }
}

} // namespace
