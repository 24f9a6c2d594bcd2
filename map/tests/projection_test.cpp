#include "mapviewport.h"
#include "mercator.h"
#include "scalebar.h"

#include <gtest/gtest.h>

namespace {

// The whole world at zoom 1 in a 512-pixel view: a world unit is 512 pixels. Expected pixels
// computed separately from the Web Mercator formula.
MapViewport worldAt512() {
    MapViewport viewport;
    viewport.setSize({512, 512});
    viewport.setView({0.5, 0.5}, 1);
    return viewport;
}

struct Place {
    const char* name;
    double longitude, latitude;
    double x, y;
};

const Place kPlaces[] = {
    {"null island", 0, 0, 256, 256},
    {"Greenwich meridian", 0, 51.47788, 256, 170.3205},
    {"Berlin", 13.40495, 52.52001, 275.0648, 167.9130},
    {"New York", -74.006, 40.7128, 150.7470, 192.5022},
    {"Sydney", 151.20929, -33.86882, 471.0532, 307.2473},
    {"85 north, the clip", 0, 85, 256, 0.8386},
    {"near the north pole, clipped", 0, 89.9, 256, 0.8386},
    {"south pole, clipped", 0, -90, 256, 511.1614},
    {"date line from the east", 180, -16.5, 512, 279.7979},
    {"date line from the west", -180, -16.5, 0, 279.7979},
    {"swapped coordinates, at the edges", 200, 100, 512, 0.8386},
};

TEST(Projection, PlacesLandOnTheirPixelsAndBack) {
    const MapViewport viewport = worldAt512();
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.name);
        const QPointF screen = viewport.toScreen(worldFromUnits(qint64(p.longitude * 100000), qint64(p.latitude * 100000)));
        EXPECT_NEAR(screen.x(), p.x, 1e-3);
        EXPECT_NEAR(screen.y(), p.y, 1e-3);
        const QPointF world = viewport.toWorld(screen);
        EXPECT_NEAR(longitudeOfWorldX(world.x()), std::clamp(p.longitude, -180.0, 180.0), 1e-9);
        EXPECT_NEAR(latitudeOfWorldY(world.y()), std::clamp(p.latitude, -85.0, 85.0), 1e-9);
    }
}

TEST(Projection, UnitsTakeTheFormulasPlace) {
    // Every hundredth of a degree is a node of the fast way; between them, and near the clip where
    // the curve is steepest, it must still agree with the formula.
    for (qint64 lat = -8600000; lat <= 8600000; lat += 997) {
        SCOPED_TRACE(lat);
        const QPointF fast = worldFromUnits(lat * 2, lat), exact = worldFromDegrees(double(lat * 2) / 100000, double(lat) / 100000);
        ASSERT_NEAR(fast.x(), exact.x(), 1e-15);
        ASSERT_NEAR(fast.y(), exact.y(), 1e-12);
    }
    for (qint64 lat : {qint64(8499999), qint64(-8499501), qint64(1), qint64(-1), qint64(500)})
        EXPECT_NEAR(worldFromUnits(0, lat).y(), worldFromDegrees(0, double(lat) / 100000).y(), 1e-12) << lat;
}

TEST(Projection, ZoomAboutAPointKeepsItUnderThePointer) {
    MapViewport viewport;
    viewport.setSize({800, 600});
    viewport.setView(worldFromDegrees(10, 50), 5);
    const QPointF berlin = worldFromDegrees(13.40495, 52.52001);
    const QPointF pointer = viewport.toScreen(berlin);
    for (double levels : {1.0, 0.5, -1.5, 3.25}) {
        SCOPED_TRACE(levels);
        const double before = viewport.zoom();
        viewport.zoomAbout(pointer, levels);
        EXPECT_DOUBLE_EQ(viewport.zoom(), before + levels);
        EXPECT_NEAR(viewport.toScreen(berlin).x(), pointer.x(), 1e-6);
        EXPECT_NEAR(viewport.toScreen(berlin).y(), pointer.y(), 1e-6);
    }
}

TEST(Projection, ViewStaysOnTheWorld) {
    MapViewport viewport;
    viewport.setSize({1024, 400});
    // Below the smallest zoom: the world still fills the width, centred.
    viewport.setView({0.1, 0.5}, 0);
    EXPECT_DOUBLE_EQ(viewport.zoom(), 2);
    EXPECT_DOUBLE_EQ(viewport.centre().x(), 0.5);
    // Dragged far past the north edge: the edge stops at the top of the view.
    viewport.panBy({0, 100000});
    EXPECT_NEAR(viewport.toScreen({0, worldTop()}).y(), 0, 1e-9);
    viewport.panBy({-100000, 0});
    EXPECT_NEAR(viewport.toScreen({1, 0}).x(), 1024, 1e-9);
    viewport.setView({0.5, 0.5}, 40);
    EXPECT_DOUBLE_EQ(viewport.zoom(), MapViewport::kMaxZoom);
}

// At the smallest zoom the world covers the whole view, also where the view is taller than the
// world is wide: nothing shows beyond the map's top or bottom edge (a pixel at most).
TEST(Projection, SmallestZoomLeavesNoBand) {
    for (const QSize size : {QSize(420, 460), QSize(300, 800), QSize(1024, 400), QSize(256, 256)}) {
        SCOPED_TRACE(size.width() * 10000 + size.height());
        MapViewport viewport;
        viewport.setSize(size);
        viewport.setView({0.5, 0.5}, 0);
        const QRectF seen = viewport.visibleWorld();
        const double pixel = 1 / viewport.scale(); // a band of a pixel or less is no band
        EXPECT_GE(seen.top(), worldTop() - pixel);
        EXPECT_LE(seen.bottom(), worldBottom() + pixel);
        EXPECT_GE(seen.left(), -1e-9);
        EXPECT_LE(seen.right(), 1 + 1e-9);
    }
}

TEST(Projection, FitBoundsShowsTheRectangleWhole) {
    MapViewport viewport;
    viewport.setSize({600, 400});
    const QPointF paris = worldFromDegrees(2.35, 48.85), berlin = worldFromDegrees(13.40, 52.52);
    viewport.fitBounds(QRectF(paris, berlin).normalized(), 20, 16);
    for (QPointF p : {paris, berlin}) {
        const QPointF s = viewport.toScreen(p);
        EXPECT_GE(s.x(), 20 - 1e-9);
        EXPECT_LE(s.x(), 580 + 1e-9);
        EXPECT_GE(s.y(), 20 - 1e-9);
        EXPECT_LE(s.y(), 380 + 1e-9);
    }
    // The wider side fills the view up to the margins.
    EXPECT_NEAR(viewport.toScreen(berlin).x() - viewport.toScreen(paris).x(), 560, 1e-6);
    // A single point is shown at the deepest zoom allowed.
    viewport.fitBounds(QRectF(paris, paris), 20, 16);
    EXPECT_DOUBLE_EQ(viewport.zoom(), 16);
    EXPECT_NEAR(viewport.toScreen(paris).x(), 300, 1e-6);
}

TEST(ScaleBar, RoundLengthsThatFit) {
    struct Case {
        double metresPerPixel, maxPixels, metres;
        const char* label;
    } cases[] = {
        {1000, 120, 100000, "100 km"}, {4000, 120, 200000, "200 km"}, {9.5, 120, 1000, "1 km"},
        {0.9, 120, 100, "100 m"},      {0.04, 120, 2, "2 m"},         {45000, 120, 5000000, "5000 km"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ScaleBar bar = scaleBarFor(c.metresPerPixel, c.maxPixels);
        EXPECT_DOUBLE_EQ(bar.metres, c.metres);
        EXPECT_LE(bar.pixels, c.maxPixels);
        EXPECT_EQ(bar.label, QString::fromUtf8(c.label));
    }
    // At zoom 0 a pixel on the equator is 156 km.
    MapViewport viewport;
    viewport.setSize({256, 256});
    EXPECT_NEAR(viewport.metresPerPixel(), 156543.03, 0.01);
}

// The label sits above the bar and its ticks, halos included, for fonts small and large.
TEST(ScaleBar, LabelClearsTheBar) {
    for (const double size : {9.0, 12.0, 24.0}) {
        SCOPED_TRACE(size);
        const double ascent = size * 0.93, descent = size * 0.24;
        const ScaleBarPlace place = placeScaleBar(100, 300, ascent, descent);
        const QRectF glyphs(place.labelBaseline - QPointF(0, ascent), QSizeF(60, ascent + descent));
        const QRectF inked = glyphs.adjusted(-kScaleBarHalo, -kScaleBarHalo, kScaleBarHalo, kScaleBarHalo);
        const QRectF bar = place.bar.adjusted(-kScaleBarHalo, -kScaleBarHalo, kScaleBarHalo, kScaleBarHalo);
        EXPECT_FALSE(inked.intersects(bar));
        EXPECT_LT(bar.bottom(), 300);
        EXPECT_DOUBLE_EQ(place.bar.width(), 100);
    }
}

} // namespace
