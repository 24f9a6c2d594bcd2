#include "checklist.h"
#include "codepage.h"
#include "gpxreader.h"
#include "poi_fixtures.h"
#include "recordtext.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int count = 100000;

// `encoding` 1252 re-encodes the file, so that the declared code page has to be converted first.
QByteArray input(int encoding) {
    QByteArray data = SyntheticGPX(count);
    if (encoding == 1252) {
        const QString text = QString::fromUtf8(data);
        const qsizetype afterDeclaration = text.indexOf(u"?>") + 2;
        data = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" +
               To8Bit(QStringView(text).sliced(afterDeclaration), 1252);
    }
    return data;
}

// Into a side, as the window reads: items and records for every waypoint. Throughput counts bytes
// of GPX.
void readGPX(benchmark::State& state, int encoding) {
    const QByteArray data = input(encoding);
    BenchReadIntoSide(state, data, count, [&] { return ReadGPX(data, QStringLiteral("bench.gpx")); });
}

// Names the list's page cannot hold (a Japanese page for Latin names with accents): every entry
// keeps the text it shows beside its bytes, which must cost no more than a constant per entry.
void readGPXOutsidePage(benchmark::State& state) {
    const int page = SystemCodePage();
    SetSystemCodePage(932);
    readGPX(state, 0);
    SetSystemCodePage(page);
}

// Waypoint by waypoint, as converting reads: the record strings of every waypoint, nothing kept.
void forEachGPXWaypoint(benchmark::State& state) {
    const QByteArray data = input(0);
    const TRecordText text;
    QByteArray strings;
    for (auto _ : state) {
        int n = 0;
        ForEachGPXWaypoint(
            data,
            [&](const TGPXWaypoint& w) {
                strings.truncate(0);
                text.appendFromUtf8(strings, w.name);
                text.appendFromUtf8(strings, w.cmt);
                ++n;
            },
            [&] { n = 0; }, QStringLiteral("bench.gpx"));
        if (n != count)
            state.SkipWithError("unexpected result");
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

} // namespace

BENCHMARK_CAPTURE(readGPX, utf8, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readGPX, windows_1252, 1252)->Unit(benchmark::kMillisecond);
BENCHMARK(readGPXOutsidePage)->Unit(benchmark::kMillisecond);
BENCHMARK(forEachGPXWaypoint)->Unit(benchmark::kMillisecond);
