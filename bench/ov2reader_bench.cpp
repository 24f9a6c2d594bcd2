#include "checklist.h"
#include "ov2reader.h"
#include "poi_fixtures.h"
#include "recordtext.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int count = 100000;

// Into a side, as the window reads: items and records for every POI. Throughput counts bytes of OV2.
void readOV2(benchmark::State& state) {
    const QByteArray data = SyntheticOV2(count);
    BenchReadIntoSide(state, data, count,
                      [&] { return ReadOV2(data); });
}

// Record by record, as converting reads: the record strings of every POI and nothing kept.
void forEachOV2Record(benchmark::State& state) {
    const QByteArray data = SyntheticOV2(count);
    const TRecordText text;
    QByteArray strings;
    for (auto _ : state) {
        int n = 0;
        ForEachOV2Record(data, [&](const TOV2Record& r) {
            strings.truncate(0);
            text.appendFrom8Bit(strings, r.name);
            text.appendFrom8Bit(strings, r.id);
            ++n;
            return true;
        });
        if (n != count)
            state.SkipWithError("unexpected result");
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

// Reading the file into memory, the speed the reader is measured against.
void readFileOnly(benchmark::State& state) {
    const QByteArray data = SyntheticOV2(count);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.ov2"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        state.SkipWithError("cannot write the input");
    f.close();
    for (auto _ : state) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the input");
        benchmark::DoNotOptimize(in.readAll().size());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

} // namespace

BENCHMARK(readOV2)->Unit(benchmark::kMillisecond);
BENCHMARK(forEachOV2Record)->Unit(benchmark::kMillisecond);
BENCHMARK(readFileOnly)->Unit(benchmark::kMillisecond);
