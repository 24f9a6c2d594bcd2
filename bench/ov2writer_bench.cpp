#include "ov2writer.h"
#include "poi_fixtures.h"

#include <benchmark/benchmark.h>

namespace {

// The file content from records in memory; throughput counts bytes of OV2 made.
void ov2Bytes(benchmark::State& state) {
    BenchSide side;
    FillSide(side, 100000);
    const TPOIBounds bounds = POIBounds(side.records);
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray bytes = OV2Bytes(side.records, bounds, TOptions{});
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

} // namespace

BENCHMARK(ov2Bytes)->Unit(benchmark::kMillisecond);
