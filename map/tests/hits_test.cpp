#include "mappoints.h"
#include "mapviewport.h"
#include "mercator.h"

#include <gtest/gtest.h>
#include <array>

namespace {

struct Entry {
    double longitude, latitude;
    bool checked = true, visible = true;
};

MapPointSource sourceOf(const std::vector<Entry>& entries) {
    MapPointSource s;
    s.count = [entries] { return int(entries.size()); };
    s.position = [entries](int i) {
        return MapCoordinate{qint64(entries[size_t(i)].longitude * 100000), qint64(entries[size_t(i)].latitude * 100000)};
    };
    s.checked = [entries](int i) { return entries[size_t(i)].checked; };
    s.visible = [entries](int i) { return entries[size_t(i)].visible; };
    return s;
}

class Hits : public ::testing::Test {
protected:
    void SetUp() override {
        viewport.setSize({800, 600});
        viewport.setView(worldFromDegrees(10, 50), 8);
        // Input side: Berlin, three entries on one spot in Munich (1, 3, 4), a hidden one in
        // Hamburg. POI side: one more on the Munich spot, one a few pixels from it.
        layers[0].setSource(sourceOf({{13.40495, 52.52001},
                                      {11.57549, 48.13743},
                                      {9.99368, 53.55108, true, false},
                                      {11.57549, 48.13743, false},
                                      {11.57549, 48.13743}}));
        layers[1].setSource(sourceOf({{11.6, 48.13743}, {11.57549, 48.13743}}));
    }
    QPointF at(int side, int index) const { return viewport.toScreen(layers[size_t(side)].position(index)); }
    std::vector<MapHit> hitsNear(QPointF screen) const { return hitsAt(layers, viewport, screen, 6); }

    MapViewport viewport;
    std::array<MapPointLayer, 2> layers;
};

TEST_F(Hits, NearestWithinTheRadius) {
    EXPECT_EQ(hitsNear(at(0, 0) + QPointF(3, -3)), (std::vector<MapHit>{{0, 0}}));
    EXPECT_TRUE(hitsNear(at(0, 0) + QPointF(6, 6)).empty());
    // A hidden entry is not there to be found.
    EXPECT_TRUE(hitsNear(at(0, 2)).empty());
    // Between the Munich spot and its neighbour, the nearer wins.
    const QPointF neighbour = at(1, 0);
    ASSERT_GT(neighbour.x() - at(0, 1).x(), 4);
    EXPECT_EQ(hitsNear(neighbour - QPointF(1, 0)), (std::vector<MapHit>{{1, 0}}));
}

TEST_F(Hits, OneSpotGivesItsEntriesInListOrderAndClicksStepThroughThem) {
    const std::vector<MapHit> expected{{0, 1}, {0, 3}, {0, 4}, {1, 1}};
    const std::vector<MapHit> hits = hitsNear(at(0, 1) + QPointF(-2, 1));
    ASSERT_EQ(hits, expected);
    std::optional<MapHit> previous;
    for (int click = 0; click < 6; ++click) {
        const MapHit hit = nextHit(hits, previous);
        EXPECT_EQ(hit, expected[size_t(click) % expected.size()]) << "click " << click;
        previous = hit;
    }
    // After a click elsewhere the spot starts again at its first entry.
    EXPECT_EQ(nextHit(hits, MapHit{0, 0}), expected.front());
    EXPECT_EQ(nextHit({}, previous), MapHit());
}

TEST_F(Hits, GridSearchFindsWhatAFullScanFinds) {
    std::vector<Entry> many;
    for (qint64 i = 0; i < 20000; ++i)
        many.push_back({-180 + (i * 7919 % 36000) / 100.0, -85 + (i * 104729 % 17000) / 100.0, true, i % 5 != 0});
    MapPointLayer layer;
    layer.setSource(sourceOf(many));
    for (int probe = 0; probe < 200; ++probe) {
        const QPointF world = layer.position(probe * 97) + QPointF(0.0004, -0.0003);
        for (double radius : {0.0002, 0.001, 0.02}) {
            std::vector<int> found;
            layer.collectNear(world, radius, found);
            std::sort(found.begin(), found.end());
            std::vector<int> scanned;
            for (int i = 0; i < layer.count(); ++i) {
                const QPointF d = layer.position(i) - world;
                if (layer.isVisible(i) && d.x() * d.x() + d.y() * d.y() <= radius * radius)
                    scanned.push_back(i);
            }
            ASSERT_EQ(found, scanned) << "probe " << probe << " radius " << radius;
        }
    }
}

// A box finds what a scan of every entry finds: the shown entries inside it, its edges included,
// however it was drawn (from any corner).
TEST_F(Hits, BoxSearchFindsWhatAFullScanFinds) {
    std::vector<Entry> many;
    for (qint64 i = 0; i < 20000; ++i)
        many.push_back(
            {-180 + (i * 7919 % 36000) / 100.0, -85 + (i * 104729 % 17000) / 100.0, true, i % 5 != 0});
    MapPointLayer layer;
    layer.setSource(sourceOf(many));
    const QRectF boxes[] = {
        {0.5, 0.3, 0.01, 0.02},                       // a town
        {0.1, 0.1, 0.4, 0.5},                         // a continent
        {-0.5, -0.5, 2, 2},                           // more than the world
        {0.62, 0.41, -0.03, -0.02},                   // drawn from its lower right corner
        QRectF(layer.position(3), layer.position(3)), // one entry's place, without size
    };
    for (const QRectF& box : boxes) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4")
                         .arg(box.x())
                         .arg(box.y())
                         .arg(box.width())
                         .arg(box.height())
                         .toStdString());
        std::vector<int> found;
        layer.collectIn(box, found);
        std::sort(found.begin(), found.end());
        std::vector<int> scanned;
        const QRectF area = box.normalized();
        for (int i = 0; i < layer.count(); ++i) {
            const QPointF p = layer.position(i);
            if (layer.isVisible(i) && p.x() >= area.left() && p.x() <= area.right() && p.y() >= area.top() &&
                p.y() <= area.bottom())
                scanned.push_back(i);
        }
        EXPECT_EQ(found, scanned);
        EXPECT_FALSE(found.empty());
    }
}

// An entry left out while it is dragged is found nowhere and counts for no bounds, until it is read
// again.
TEST_F(Hits, AHiddenEntryIsLeftOutUntilReadAgain) {
    const QPointF munich = at(0, 1);
    ASSERT_EQ(hitsNear(at(1, 1)), (std::vector<MapHit>{{0, 1}, {0, 3}, {0, 4}, {1, 1}}));
    layers[1].hide(1);
    EXPECT_EQ(hitsNear(munich), (std::vector<MapHit>{{0, 1}, {0, 3}, {0, 4}}));
    std::vector<int> found;
    layers[1].collectIn(QRectF(0, 0, 1, 1), found);
    EXPECT_EQ(found, std::vector<int>{0});
    layers[0].hide(0); // Berlin, the input list's northernmost shown entry
    EXPECT_GT(layers[0].visibleBounds()->top(), layers[0].position(0).y());
    layers[1].reload(1);
    layers[0].reload(0);
    EXPECT_EQ(hitsNear(munich), (std::vector<MapHit>{{0, 1}, {0, 3}, {0, 4}, {1, 1}}));
    EXPECT_DOUBLE_EQ(layers[0].visibleBounds()->top(), layers[0].position(0).y());
}

TEST_F(Hits, ReloadingMovesEntriesAndBounds) {
    std::vector<Entry> entries{{0, 0}, {10, 10}};
    MapPointLayer layer;
    // Read by reference, so that changes to the entries show.
    MapPointSource source;
    source.count = [&entries] { return int(entries.size()); };
    source.position = [&entries](int i) {
        return MapCoordinate{qint64(entries[size_t(i)].longitude * 100000), qint64(entries[size_t(i)].latitude * 100000)};
    };
    source.visible = [&entries](int i) { return entries[size_t(i)].visible; };
    layer.setSource(source);
    std::vector<int> found;
    layer.collectNear(worldFromDegrees(0, 0), 1e-6, found);
    ASSERT_EQ(found, std::vector<int>{0});
    entries[0] = {20, 20};
    layer.reload(0);
    found.clear();
    layer.collectNear(worldFromDegrees(0, 0), 1e-6, found);
    EXPECT_TRUE(found.empty());
    layer.collectNear(worldFromDegrees(20, 20), 1e-6, found);
    EXPECT_EQ(found, std::vector<int>{0});
    EXPECT_EQ(layer.visibleBounds(), QRectF(worldFromDegrees(10, 20), worldFromDegrees(20, 10)));
    entries = {{5, 5, true, false}};
    layer.reload();
    EXPECT_EQ(layer.visibleBounds(), std::nullopt);
}

} // namespace
