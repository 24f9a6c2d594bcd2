#include "mapcolours.h"
#include "mapview.h"
#include "mercator.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

struct Entry {
    double longitude, latitude;
    bool checked = true, visible = true;
    QString name = {};
};

// The entries live in the fixture, as a window's list does; the source reads them by reference.
MapPointSource sourceOf(const std::vector<Entry>& entries) {
    MapPointSource s;
    s.count = [&entries] { return int(entries.size()); };
    s.position = [&entries](int i) {
        return MapCoordinate{qint64(std::llround(entries[size_t(i)].longitude * 100000)),
                             qint64(std::llround(entries[size_t(i)].latitude * 100000))};
    };
    s.checked = [&entries](int i) { return entries[size_t(i)].checked; };
    s.visible = [&entries](int i) { return entries[size_t(i)].visible; };
    s.name = [&entries](int i) { return entries[size_t(i)].name; };
    s.id = [](int i) { return QStringLiteral("id%1").arg(i); };
    return s;
}

int argc = 1;
char arg0[] = "map_tests";
char* argv[] = {arg0, nullptr};

class MapViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!qApp)
            new QApplication(argc, argv);
    }
    void SetUp() override {
        view.resize(512, 512);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void showWorld() {
        view.fitAll(); // no points: the whole world
        ASSERT_DOUBLE_EQ(view.viewport().zoom(), 1);
    }
    QImage picture() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRgb layerColour(int side) const { return mapColours(view.palette()).layer[side].rgb(); }
    // Bounding box of the pixels in `colour`.
    static QRect pixelsOf(const QImage& image, QRgb colour) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    void click(QPointF at) { QTest::mouseClick(&view, Qt::LeftButton, {}, at.toPoint()); }
    // A drag in four moves, as a hand makes it; released at `to` unless told otherwise.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}, bool release = true) {
        QTest::mousePress(&view, Qt::LeftButton, modifiers, from);
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = from + (to - from) * step / 4;
            QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             modifiers);
            QApplication::sendEvent(&view, &move);
        }
        if (release)
            QTest::mouseRelease(&view, Qt::LeftButton, modifiers, to);
    }
    // Whether a marker of `side`'s colour is drawn at `at` (its centre, or its ring a few pixels out).
    bool markerAt(int side, QPointF at) {
        const QImage image = picture();
        return !pixelsOf(image.copy(QRect(at.toPoint() - QPoint(4, 4), QSize(9, 9))), layerColour(side))
                    .isNull();
    }

    std::vector<Entry> input, pois;
    MapView view;
};

TEST_F(MapViewTest, NamedForToolsAndAssistiveTechnology) {
    EXPECT_EQ(view.objectName(), QStringLiteral("mapView"));
    EXPECT_EQ(view.accessibleDescription(), QStringLiteral("mapView"));
    EXPECT_EQ(view.accessibleName(), QStringLiteral("Map of both lists"));
    view.setLanguage(QStringLiteral("de"));
    EXPECT_EQ(view.accessibleName(), QStringLiteral("Karte beider Listen"));
}

TEST_F(MapViewTest, PointIsDrawnWhereTheProjectionPutsIt) {
    // The whole world at zoom 1 in 512 pixels; expected pixels from the Web Mercator formula.
    struct Place {
        const char* name;
        double longitude, latitude, x, y;
    } places[] = {
        {"null island", 0, 0, 256, 256},
        {"Greenwich meridian", 0, 51.47788, 256, 170.32},
        {"Berlin", 13.40495, 52.52001, 275.06, 167.91},
        {"Sydney", 151.20929, -33.86882, 471.05, 307.25},
        {"north pole, clipped at 85", 0, 90, 256, 0.84},
        {"south pole, clipped at 85", 0, -90, 256, 511.16},
        {"date line from the east", 180, -16.5, 512, 279.80},
        {"date line from the west", -180, -16.5, 0, 279.80},
    };
    showWorld();
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        input = {{p.longitude, p.latitude}};
        view.setLayer(MapView::InputSide, sourceOf(input));
        const QImage image = picture();
        const QPoint expected(std::min(511, int(p.x)), std::min(511, int(p.y)));
        EXPECT_EQ(image.pixel(expected), layerColour(0));
        // Nothing of the layer's colour elsewhere: the marker only.
        const QRect box = pixelsOf(image, layerColour(0));
        EXPECT_LE(box.right() - expected.x(), 5);
        EXPECT_LE(expected.x() - box.left(), 5);
        EXPECT_LE(box.bottom() - expected.y(), 5);
        EXPECT_LE(expected.y() - box.top(), 5);
    }
}

TEST_F(MapViewTest, CheckedFilledUncheckedHollowHiddenNotDrawnBothLayersApart) {
    showWorld();
    input = {{-60, 0}, {0, 0, false}, {60, 0, true, false}};
    pois = {{120, 0}};
    view.setLayer(MapView::InputSide, sourceOf(input));
    view.setLayer(MapView::PoiSide, sourceOf(pois));
    const QImage image = picture();
    auto at = [&](int side, int index) { return view.pointPosition(side, index).toPoint(); };
    EXPECT_EQ(image.pixel(at(0, 0)), layerColour(0));
    EXPECT_NE(image.pixel(at(0, 1)), layerColour(0));              // hollow: the centre is free
    EXPECT_EQ(image.pixel(at(0, 1) + QPoint(3, 0)), layerColour(0)); // the ring
    EXPECT_EQ(pixelsOf(image.copy(QRect(at(0, 2) - QPoint(8, 8), QSize(17, 17))), layerColour(0)), QRect());
    EXPECT_EQ(image.pixel(at(1, 0)), layerColour(1));
    EXPECT_NE(layerColour(0), layerColour(1));

    // A change in the list shows after updatePoints.
    input[2].visible = true;
    view.updatePoints(MapView::InputSide);
    EXPECT_EQ(picture().pixel(at(0, 2)), layerColour(0));
    input[1].checked = true;
    view.updatePoint(MapView::InputSide, 1);
    EXPECT_EQ(picture().pixel(at(0, 1)), layerColour(0));
}

TEST_F(MapViewTest, DensePointsStillShowWhereTheyAre) {
    showWorld();
    // Far more taken pixels than markers are drawn for: the density picture.
    for (qint64 i = 0; i < 100000; ++i)
        input.push_back({-170 + (i * 7919 % 34000) / 100.0, -80 + (i * 104729 % 16000) / 100.0, i % 3 != 0});
    input.push_back({13.40495, 52.52001});
    view.setLayer(MapView::InputSide, sourceOf(input));
    const QImage image = picture();
    EXPECT_EQ(image.pixel(view.pointPosition(0, int(input.size()) - 1).toPoint()), layerColour(0));
    int coloured = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            coloured += image.pixel(x, y) == layerColour(0);
    EXPECT_GT(coloured, 20000);
}

TEST_F(MapViewTest, CurrentEntryIsDrawnLargerWithItsName) {
    pois = {{13.40495, 52.52001, true, true, QStringLiteral("Brandenburger Tor")}, {13.5, 52.4}};
    view.setLayer(MapView::PoiSide, sourceOf(pois));
    view.fitAll();
    const QRect plain = pixelsOf(picture(), layerColour(1));
    view.setCurrent(MapView::PoiSide, 0);
    const QImage image = picture();
    const QPoint at = view.pointPosition(1, 0).toPoint();
    // Larger: the colour reaches farther from the centre than a plain marker's radius.
    EXPECT_EQ(image.pixel(at + QPoint(6, 0)), layerColour(1));
    EXPECT_NE(plain, pixelsOf(image, layerColour(1)));
    // The name in the text colour to the right of the mark.
    const QRgb text = view.palette().color(QPalette::Text).rgb();
    auto textIn = [&](QRect area) { return !pixelsOf(image.copy(area & image.rect()), text).isNull(); };
    EXPECT_TRUE(textIn(QRect(at + QPoint(10, -10), QSize(150, 20))));
    EXPECT_FALSE(textIn(QRect(at - QPoint(160, 10), QSize(150, 20))));
    view.setCurrent(MapView::PoiSide, -1);
    EXPECT_EQ(pixelsOf(picture(), layerColour(1)), plain);
}

TEST_F(MapViewTest, ClickReportsTheEntryAndCyclesThroughOneSpot) {
    input = {{2.35, 48.85}, {13.40495, 52.52001}, {-3.7, 40.4}, {13.40495, 52.52001}};
    pois = {{13.40495, 52.52001}};
    view.setLayer(MapView::InputSide, sourceOf(input));
    view.setLayer(MapView::PoiSide, sourceOf(pois));
    view.fitAll();
    QSignalSpy activated(&view, &MapView::pointActivated);
    click(view.pointPosition(0, 2) + QPointF(2, 2));
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.takeFirst(), (QList<QVariant>{0, 2}));
    const QPointF berlin = view.pointPosition(0, 1);
    for (auto [side, index] : {std::pair{0, 1}, {0, 3}, {1, 0}, {0, 1}}) {
        // Clicks apart in time, so that none becomes a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        click(berlin);
        ASSERT_EQ(activated.size(), 1);
        EXPECT_EQ(activated.takeFirst(), (QList<QVariant>{side, index}));
    }
    // A click on the sea reports nothing.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    click(view.pointPosition(0, 2) + QPointF(0, 40));
    EXPECT_EQ(activated.size(), 0);
}

TEST_F(MapViewTest, TooltipShowsNameIdAndCoordinatesOfEveryEntryThere) {
    input = {{13.40495, 52.52001, true, true, QStringLiteral("Tor")}, {2.35, 48.85, true, true, QStringLiteral("Paris")}};
    pois = {{13.40495, 52.52001, true, true, QStringLiteral("Gate")}};
    view.setLayer(MapView::InputSide, sourceOf(input));
    view.setLayer(MapView::PoiSide, sourceOf(pois));
    view.fitAll();
    const QPoint at = view.pointPosition(0, 0).toPoint() + QPoint(2, 0);
    QHelpEvent help(QEvent::ToolTip, at, view.mapToGlobal(at));
    QApplication::sendEvent(&view, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Tor\nid0\n52.52001, 13.40495\n\nGate\nid0\n52.52001, 13.40495"));
    const QPoint sea = view.pointPosition(0, 1).toPoint() + QPoint(0, 30);
    QHelpEvent nothing(QEvent::ToolTip, sea, view.mapToGlobal(sea));
    QApplication::sendEvent(&view, &nothing);
    EXPECT_FALSE(nothing.isAccepted());
}

TEST_F(MapViewTest, ABurstOfChangesIsReadOnceWhenNeeded) {
    input = {{2.35, 48.85}, {13.40495, 52.52001}};
    MapPointSource source = sourceOf(input);
    int readings = 0;
    source.count = [&] {
        ++readings;
        return int(input.size());
    };
    view.setLayer(MapView::InputSide, source);
    for (int change = 0; change < 10; ++change)
        view.updatePoints(MapView::InputSide);
    EXPECT_EQ(readings, 0);
    view.fitAll();
    picture();
    EXPECT_EQ(readings, 1);
    // A list that lost its current row has none.
    view.setCurrent(MapView::InputSide, 1);
    input.pop_back();
    view.updatePoints(MapView::InputSide);
    EXPECT_EQ(view.current(MapView::InputSide), -1);
    EXPECT_EQ(readings, 2);
}

TEST_F(MapViewTest, ZoomKeepsThePointUnderThePointer) {
    input = {{2.35, 48.85}, {13.40495, 52.52001}, {-3.7, 40.4}};
    view.setLayer(MapView::InputSide, sourceOf(input));
    view.fitAll();
    const QPointF pointer = view.pointPosition(0, 1);
    const double zoom = view.viewport().zoom();
    QWheelEvent wheel(pointer, view.mapToGlobal(pointer), {}, {0, 240}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_DOUBLE_EQ(view.viewport().zoom(), zoom + 1);
    EXPECT_NEAR(view.pointPosition(0, 1).x(), pointer.x(), 1e-6);
    EXPECT_NEAR(view.pointPosition(0, 1).y(), pointer.y(), 1e-6);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, pointer.toPoint());
    EXPECT_DOUBLE_EQ(view.viewport().zoom(), zoom + 2);
    EXPECT_NEAR(view.pointPosition(0, 1).x(), pointer.toPoint().x(), 1);
}

TEST_F(MapViewTest, KeysAndDragMoveTheView) {
    input = {{2.35, 48.85}, {13.40495, 52.52001}};
    view.setLayer(MapView::InputSide, sourceOf(input));
    view.fitAll();
    const double zoom = view.viewport().zoom();
    const QPointF paris = view.pointPosition(0, 0);
    QTest::keyClick(&view, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(view.viewport().zoom(), zoom + 1);
    QTest::keyClick(&view, Qt::Key_Minus);
    QTest::keyClick(&view, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(view.viewport().zoom(), zoom - 1);
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(view.viewport().zoom(), zoom);
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_NEAR(view.pointPosition(0, 0).x(), paris.x() + 80, 1e-6);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_NEAR(view.pointPosition(0, 0).y(), paris.y() - 80, 1e-6);
    QTest::keyClick(&view, Qt::Key_Home);

    // A drag moves the picture with the pointer and activates nothing.
    QSignalSpy activated(&view, &MapView::pointActivated);
    const QPoint from = paris.toPoint();
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        QMouseEvent move(QEvent::MouseMove, from + QPoint(10 * step, 5 * step), view.mapToGlobal(from + QPoint(10 * step, 5 * step)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&view, &move);
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, from + QPoint(40, 20));
    EXPECT_NEAR(view.pointPosition(0, 0).x(), paris.x() + 40, 1e-6);
    EXPECT_NEAR(view.pointPosition(0, 0).y(), paris.y() + 20, 1e-6);
    EXPECT_EQ(activated.size(), 0);
}

TEST_F(MapViewTest, DraggedPictureIsTheOneDrawnAfresh) {
    input = {{2.35, 48.85}, {13.40495, 52.52001}, {-3.7, 40.4}};
    view.setLayer(MapView::InputSide, sourceOf(input));
    view.fitAll();
    picture();
    // The first drag draws the world with room to spare, the next ones copy from it; a move by
    // more than that room draws it again.
    for (QPoint step : {QPoint(30, 20), QPoint(-7, 3), QPoint(400, -300), QPoint(1, 1)}) {
        SCOPED_TRACE(step.x());
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(200, 200));
        QMouseEvent move(QEvent::MouseMove, QPoint(200, 200) + step, view.mapToGlobal(QPoint(200, 200) + step),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&view, &move);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(200, 200) + step);
        const QImage dragged = picture();
        MapView fresh;
        fresh.resize(view.size());
        fresh.setLayer(MapView::InputSide, sourceOf(input));
        fresh.setView(view.viewport().centre(), view.viewport().zoom());
        const QImage expected = fresh.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(dragged.size(), expected.size());
        int differing = 0;
        // Inside the focus frame, which only the view with the focus has.
        for (int y = 3; y < dragged.height() - 3; ++y)
            for (int x = 3; x < dragged.width() - 3; ++x)
                differing += dragged.pixel(x, y) != expected.pixel(x, y);
        // Rounding may tip a few coast pixels, no more.
        EXPECT_LT(differing, 20);
    }
}

TEST_F(MapViewTest, FitAllShowsEveryShownPointOfBothLists) {
    // One shown entry on the input side: a rectangle without size, which must count too.
    input = {{2.35, 48.85}, {100, -40, true, false}};
    pois = {{-3.7, 40.4}, {-3.0, 41.0}};
    view.setLayer(MapView::InputSide, sourceOf(input));
    view.setLayer(MapView::PoiSide, sourceOf(pois));
    view.fitAll();
    const QRect inner = view.rect().adjusted(20, 20, -20, -20);
    EXPECT_TRUE(inner.contains(view.pointPosition(0, 0).toPoint()));
    EXPECT_TRUE(inner.contains(view.pointPosition(1, 0).toPoint()));
    EXPECT_TRUE(inner.contains(view.pointPosition(1, 1).toPoint()));
    // The hidden entry counts for nothing: the view is western Europe, not the world.
    EXPECT_GT(view.viewport().zoom(), 4);
    view.centreOn(MapView::PoiSide, 1);
    EXPECT_NEAR(view.pointPosition(1, 1).x(), 256, 1e-6);
    EXPECT_GE(view.viewport().zoom(), 16);
}

TEST_F(MapViewTest, FittingBeforeTheMapHasASizeWaitsForIt) {
    MapView hidden;
    input = {{2.35, 48.85}, {13.40495, 52.52001}};
    hidden.setLayer(MapView::InputSide, sourceOf(input));
    hidden.fitAll();
    hidden.resize(600, 400);
    hidden.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hidden));
    EXPECT_NEAR(hidden.pointPosition(0, 1).x() - hidden.pointPosition(0, 0).x(), 600 - 48, 1e-6);
}

TEST_F(MapViewTest, PaletteDecidesTheMapsColours) {
    showWorld();
    const QPoint pacific(40, 256), sahara(266, 220);
    QImage light = picture();
    QPalette dark = view.palette();
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    view.setPalette(dark);
    QImage night = picture();
    EXPECT_GT(qGray(light.pixel(pacific)), 180);
    EXPECT_LT(qGray(night.pixel(pacific)), 80);
    // Land and water differ in either.
    EXPECT_NE(light.pixel(pacific), light.pixel(sahara));
    EXPECT_NE(night.pixel(pacific), night.pixel(sahara));
    EXPECT_NE(mapColours(dark).layer[1], mapColours(QPalette(Qt::white)).layer[1]);
}

// What a drag of `pixels` does to a place at `zoom`, worked out on Web Mercator's formulas, rounded
// to the records' 1e-5 degree.
MapCoordinate draggedBy(double longitude, double latitude, QPointF pixels, double zoom) {
    const double scale = 256 * std::exp2(zoom);
    const double phi = latitude * std::numbers::pi / 180;
    const double y = 0.5 - std::log(std::tan(std::numbers::pi / 4 + phi / 2)) / (2 * std::numbers::pi) +
                     pixels.y() / scale;
    const double movedLatitude =
        std::atan(std::sinh(std::numbers::pi * (1 - 2 * y))) * 180 / std::numbers::pi;
    return {std::llround((longitude + pixels.x() * 360 / scale) * 100000),
            std::llround(movedLatitude * 100000)};
}

// A drag that starts on a point of the POI list (the nearest within a few pixels) moves that point
// by as much as the pointer moved, its coordinates beside the pointer; the place is reported once,
// at the drop. Anywhere else, on the input list's points too, a drag pans as before.
TEST_F(MapViewTest, ADragFromAPOIPointMovesItAnyOtherPans) {
    input = {{13.40495, 52.52001}, {13.41, 52.515}};
    pois = {{13.40495, 52.52001, true, true, QStringLiteral("Gate")}, {13.398, 52.522}};
    view.setLayer(MapView::InputSide, sourceOf(input));
    view.setLayer(MapView::PoiSide, sourceOf(pois));
    const double zoom = 15;
    const QPoint drop(40, -30);
    const struct {
        const char* what;
        int side, index; // the point pressed
        QPoint off;      // how far from it
        int moved;       // the POI that moves, -1 for a pan
    } cases[] = {
        {"on a POI", 1, 1, {0, 0}, 1},
        {"a few pixels beside a POI", 1, 1, {3, -3}, 1},
        {"on a POI with an input entry on the same spot", 1, 0, {1, 1}, 0},
        {"on an input entry alone", 0, 1, {0, 0}, -1},
        {"beside everything", 1, 1, {12, 12}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.setView(worldFromDegrees(13.405, 52.52), zoom);
        QSignalSpy moved(&view, &MapView::poiMoved), activated(&view, &MapView::pointActivated);
        const QPointF point = view.pointPosition(c.side, c.index), pan = view.pointPosition(0, 1);
        const QPoint from = point.toPoint() + c.off;
        drag(from, from + drop, {}, false);
        if (c.moved >= 0) {
            const Entry& poi = pois[size_t(c.moved)];
            const MapCoordinate expected = draggedBy(poi.longitude, poi.latitude, drop, zoom);
            EXPECT_EQ(QToolTip::text(), QStringLiteral("%1, %2")
                                            .arg(double(expected.lat) / 100000, 0, 'f', 5)
                                            .arg(double(expected.long_) / 100000, 0, 'f', 5));
            const QPointF there = view.pointPosition(1, c.moved) + drop;
            EXPECT_TRUE(markerAt(1, there)) << "drawn where the pointer took it";
            EXPECT_FALSE(markerAt(1, view.pointPosition(1, c.moved))) << "and no longer where it was";
            QTest::mouseRelease(&view, Qt::LeftButton, {}, from + drop);
            ASSERT_EQ(moved.size(), 1);
            EXPECT_EQ(moved.takeFirst(), (QList<QVariant>{c.moved, expected.long_, expected.lat}));
            EXPECT_EQ(view.pointPosition(0, 1), pan) << "the map stays";
            EXPECT_TRUE(markerAt(1, view.pointPosition(1, c.moved))) << "the list has it where it was";
        } else {
            QTest::mouseRelease(&view, Qt::LeftButton, {}, from + drop);
            EXPECT_EQ(moved.size(), 0);
            EXPECT_EQ(view.pointPosition(0, 1), pan + drop);
        }
        EXPECT_EQ(activated.size(), 0);
    }
}

// Escape during a drag puts the point back: nothing is reported, the rest of the drag does nothing,
// and the release is no click.
TEST_F(MapViewTest, EscapeCancelsTheDrag) {
    pois = {{2.35, 48.85}, {2.36, 48.86}};
    view.setLayer(MapView::PoiSide, sourceOf(pois));
    view.setView(worldFromDegrees(2.355, 48.855), 14);
    QSignalSpy moved(&view, &MapView::poiMoved), activated(&view, &MapView::pointActivated);
    const QPointF place = view.pointPosition(1, 0), other = view.pointPosition(1, 1);
    drag(place.toPoint(), place.toPoint() + QPoint(50, 20), {}, false);
    ASSERT_FALSE(markerAt(1, place));
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(markerAt(1, place));
    EXPECT_FALSE(markerAt(1, place + QPoint(50, 20)));
    QMouseEvent further(QEvent::MouseMove, place + QPointF(80, 20), view.mapToGlobal(place + QPointF(80, 20)),
                        Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&view, &further);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, (place + QPointF(80, 20)).toPoint());
    EXPECT_EQ(moved.size(), 0);
    EXPECT_EQ(activated.size(), 0);
    EXPECT_EQ(view.pointPosition(1, 1), other) << "no pan either";
    // The next drag works as ever.
    drag(place.toPoint(), place.toPoint() + QPoint(10, 10));
    EXPECT_EQ(moved.size(), 1);
}

// Shift+drag draws a box and reports it in world units; Ctrl+Shift+drag one that adds. Neither
// pans or moves a point, and Escape drops the box.
TEST_F(MapViewTest, ShiftDragDrawsABox) {
    pois = {{2.35, 48.85}};
    view.setLayer(MapView::PoiSide, sourceOf(pois));
    view.setView(worldFromDegrees(2.35, 48.85), 12);
    const QPointF poi = view.pointPosition(1, 0);
    QSignalSpy chosen(&view, &MapView::boxChosen), moved(&view, &MapView::poiMoved);
    const QRgb highlight = view.palette().color(QPalette::Highlight).rgb();
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::ShiftModifier | Qt::ControlModifier}) {
        // From the point itself, which a plain drag would move, up and to the left.
        const QPoint from = poi.toPoint(), to = from - QPoint(100, 60);
        drag(from, to, modifiers, false);
        const QImage during = picture();
        EXPECT_EQ(during.pixel(to.x() + 50, to.y()), highlight) << "the box's top edge";
        QTest::mouseRelease(&view, Qt::LeftButton, modifiers, to);
        ASSERT_EQ(chosen.size(), 1);
        const QList<QVariant> box = chosen.takeFirst();
        const QRectF world(view.viewport().toWorld(to), view.viewport().toWorld(from));
        EXPECT_EQ(box[0].toRectF(), world);
        EXPECT_EQ(box[1].toBool(), bool(modifiers & Qt::ControlModifier));
        EXPECT_NE(picture().pixel(to.x() + 50, to.y()), highlight) << "the box goes with the release";
    }
    drag(poi.toPoint(), poi.toPoint() + QPoint(30, 30), Qt::ShiftModifier, false);
    QTest::keyClick(&view, Qt::Key_Escape);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::ShiftModifier, poi.toPoint() + QPoint(30, 30));
    EXPECT_EQ(chosen.size(), 0);
    EXPECT_EQ(moved.size(), 0);
    EXPECT_EQ(view.pointPosition(1, 0), poi);
}

// With the POI list's current entry, Alt and an arrow move it by one pixel's distance, each key a
// move of its own; without one they do nothing, and the arrows alone still pan.
TEST_F(MapViewTest, AltArrowsMoveTheCurrentPOIByAPixel) {
    input = {{2.35, 48.85}};
    pois = {{13.40495, 52.52001}, {2.35, 48.85}};
    view.setLayer(MapView::InputSide, sourceOf(input));
    view.setLayer(MapView::PoiSide, sourceOf(pois));
    const double zoom = 10;
    view.setView(worldFromDegrees(13.4, 52.5), zoom);
    QSignalSpy moved(&view, &MapView::poiMoved);
    QTest::keyClick(&view, Qt::Key_Right, Qt::AltModifier);
    view.setCurrent(MapView::InputSide, 0); // the input list's entries never move
    QTest::keyClick(&view, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(moved.size(), 0);
    view.setCurrent(MapView::PoiSide, 0);
    const struct {
        Qt::Key key;
        QPointF pixels;
    } keys[] = {
        {Qt::Key_Right, {1, 0}}, {Qt::Key_Left, {-1, 0}}, {Qt::Key_Up, {0, -1}}, {Qt::Key_Down, {0, 1}}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        QTest::keyClick(&view, k.key, Qt::AltModifier);
        ASSERT_EQ(moved.size(), 1);
        // One pixel, within the rounding to 1e-5 degree: a pixel here is 137 units east, 84 north.
        const MapCoordinate exact = draggedBy(13.40495, 52.52001, k.pixels, zoom);
        const QList<QVariant> m = moved.takeFirst();
        EXPECT_EQ(m[0].toInt(), 0);
        EXPECT_NEAR(m[1].toLongLong(), exact.long_, 1);
        EXPECT_NEAR(m[2].toLongLong(), exact.lat, 1);
        EXPECT_NE(QList<QVariant>({m[1], m[2]}), (QList<QVariant>{qint64(1340495), qint64(5252001)}));
    }
    const QPointF before = view.pointPosition(1, 0);
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(moved.size(), 0);
    EXPECT_EQ(view.pointPosition(1, 0), before - QPointF(80, 0));
}

} // namespace
