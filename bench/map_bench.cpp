// The map of a list of a million POIs: one frame while panning or zooming, and the first drawing
// after the list is set (reading it, fitting the view, drawing).
#include "mapview.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// POIs as a speed-camera or fuel-station file has them: dense in towns, thin between; in Europe,
// or all over the world.
std::vector<MapCoordinate> townPois(int count, bool worldwide) {
    std::mt19937 random(20);
    std::uniform_real_distribution<double> longitude(worldwide ? -170 : -10, worldwide ? 170 : 30),
        latitude(worldwide ? -60 : 36, worldwide ? 70 : 60);
    std::normal_distribution<double> spread(0, 0.3);
    std::vector<MapCoordinate> towns(2000);
    for (MapCoordinate& t : towns)
        t = {qint64(longitude(random) * 100000), qint64(latitude(random) * 100000)};
    std::vector<MapCoordinate> pois(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const MapCoordinate& town = towns[random() % towns.size()];
        pois[size_t(i)] = {town.long_ + qint64(spread(random) * 100000), town.lat + qint64(spread(random) * 60000)};
    }
    return pois;
}

MapPointSource sourceOf(const std::vector<MapCoordinate>& pois) {
    MapPointSource s;
    s.count = [&pois] { return int(pois.size()); };
    s.position = [&pois](int i) { return pois[size_t(i)]; };
    s.checked = [](int i) { return i % 4 != 0; };
    s.visible = [](int) { return true; };
    return s;
}

void send(QWidget& view, QEvent&& event) { QApplication::sendEvent(&view, &event); }

void frames(benchmark::State& state, bool worldwide) {
    const std::vector<MapCoordinate> pois = townPois(int(state.range(0)), worldwide);
    MapView view;
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    view.setLayer(MapView::InputSide, sourceOf(pois));
    view.fitAll();
    QImage target(view.size(), QImage::Format_RGB32);
    QPointF pointer(500, 350);
    send(view, QMouseEvent(QEvent::MouseButtonPress, pointer, view.mapToGlobal(pointer), Qt::LeftButton,
                           Qt::LeftButton, {}));
    int step = 0;
    for (auto _ : state) {
        // Drag and wheel in turn, turning back every 40 steps so that the view stays on the points.
        const int direction = (step / 40) % 2 ? -1 : 1;
        if (step++ % 2) {
            pointer += QPointF(7 * direction, 4 * direction);
            send(view, QMouseEvent(QEvent::MouseMove, pointer, view.mapToGlobal(pointer), Qt::NoButton,
                                   Qt::LeftButton, {}));
        } else {
            send(view, QWheelEvent(pointer, view.mapToGlobal(pointer), {}, {0, 24 * direction}, Qt::LeftButton, {},
                                   Qt::NoScrollPhase, false));
        }
        view.render(&target);
    }
    state.counters["zoom"] = view.viewport().zoom();
}

void MapFrame(benchmark::State& state) { frames(state, false); }
BENCHMARK(MapFrame)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The whole world in view: every coast is drawn, and the points cover the map.
void MapFrameWorld(benchmark::State& state) { frames(state, true); }
BENCHMARK(MapFrameWorld)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void MapFirstFrame(benchmark::State& state) {
    const std::vector<MapCoordinate> pois = townPois(int(state.range(0)), false);
    MapView view;
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    QImage target(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.setLayer(MapView::InputSide, sourceOf(pois));
        view.fitAll();
        view.render(&target);
    }
}
BENCHMARK(MapFirstFrame)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
