#include "gpxcoordinate.h"
#include "gpxwriter.h"
#include "poi_fixtures.h"

#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// The file content from records in memory; throughput counts bytes of GPX made.
void gpxBytes(benchmark::State& state) {
    BenchSide side;
    FillSide(side, 100000);
    const TPOIBounds bounds = POIBounds(side.records);
    const QDateTime time = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray bytes = GPXBytes(side.records, bounds, QStringLiteral("bench.gpx"), time);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// Coordinate text alone, for values spread over the globe as the whole-command benchmarks make them;
// items are coordinates written.
void gpxCoordinates(benchmark::State& state) {
    std::vector<qint64> values;
    for (qint64 i = 0; i < 100000; ++i)
        values.push_back((i * 7919) % 36000000 - 18000000);
    char buffer[MaxGPXCoordinateSize * 64];
    for (auto _ : state) {
        char* p = buffer;
        for (size_t i = 0; i < values.size(); ++i) {
            p = WriteGPXCoordinate(p, values[i]);
            if (p - buffer > qsizetype(sizeof buffer) - MaxGPXCoordinateSize)
                p = buffer;
        }
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * qint64(values.size()));
}

} // namespace

BENCHMARK(gpxBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(gpxCoordinates)->Unit(benchmark::kMicrosecond);
