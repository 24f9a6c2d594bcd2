/*
 * Measures conversion between QString and 8-bit code pages in both directions, over a million
 * short names. The input is prepared before the timed loop, so only the conversions count, and
 * DoNotOptimize keeps their unused results from being optimised away.
 */
#include "bench_data.h"
#include "codepage.h"

#include <benchmark/benchmark.h>

namespace {

void to8Bit(benchmark::State& state, int page) {
    const std::vector<QString> names = SyntheticNames(1000000);
    // Counts UTF-16 code units, not bytes, so this byte rate is on another scale than that of
    // from8Bit, which counts encoded bytes.
    qint64 units = 0;
    for (const QString& n : names)
        units += n.size();
    for (auto _ : state)
        for (const QString& n : names)
            benchmark::DoNotOptimize(To8Bit(n, page));
    state.SetItemsProcessed(state.iterations() * qint64(names.size()));
    state.SetBytesProcessed(state.iterations() * units);
}

void from8Bit(benchmark::State& state, int page) {
    std::vector<QByteArray> names;
    qint64 bytes = 0;
    for (const QString& n : SyntheticNames(1000000)) {
        names.push_back(To8Bit(n, page));
        bytes += names.back().size();
    }
    for (auto _ : state)
        for (const QByteArray& n : names)
            benchmark::DoNotOptimize(From8Bit(n, page));
    state.SetItemsProcessed(state.iterations() * qint64(names.size()));
    state.SetBytesProcessed(state.iterations() * bytes);
}

} // namespace

BENCHMARK_CAPTURE(to8Bit, cp1252, 1252)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(from8Bit, cp1252, 1252)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(to8Bit, cp932, 932)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(from8Bit, cp932, 932)->Unit(benchmark::kMillisecond);
