#include "gpxwriter.h"
#include "poi_fixtures.h"

#include <QTimeZone>
#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK(gpxBytes)->Unit(benchmark::kMillisecond);
