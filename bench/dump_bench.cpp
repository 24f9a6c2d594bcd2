/*
 * Times loading a dump from disk, for plain and gzip files and for names with and without
 * non-ASCII letters. The file is written once before the timed loop, and the record count is
 * checked on each pass.
 */
#include "bench_data.h"
#include "dump.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Whole LoadDump from a file: reading, inflating, parsing (and repairing), items and records.
// Throughput is counted in bytes of JSON.
void loadDump(benchmark::State& state, bool gzip, bool nonAscii) {
    const QByteArray json = SyntheticDownload(50000, nonAscii);
    QTemporaryDir dir;
    const QString file = dir.filePath(gzip ? QStringLiteral("dump.gz") : QStringLiteral("dump.txt"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(gzip ? Gzip(json) : json) < 0)
        state.SkipWithError("cannot write the input");
    // Flushes the buffered data, since LoadDump opens the file by name.
    f.close();
    for (auto _ : state) {
        const TReadResult result = LoadDump(file);
        const TPOIList& records = result.records;
        // 50000 favourites less 1000 marked removed, plus the home entry, make 49001.
        if (!result.loaded || records.Count() != 49001)
            state.SkipWithError("unexpected result");
        benchmark::DoNotOptimize(records.Count());
    }
    // The size before compression also for gzip, so the rates of the variants can be compared.
    state.SetBytesProcessed(state.iterations() * json.size());
}

} // namespace

BENCHMARK_CAPTURE(loadDump, plain_first_parse, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadDump, plain_repair_path, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadDump, gzip_first_parse, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadDump, gzip_repair_path, true, true)->Unit(benchmark::kMillisecond);
