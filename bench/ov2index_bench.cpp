// The area index: records a device reads per screen on the corpus files, plain against indexed, and
// the speed of writing the index for a million POIs, and of planning and checking it for a dense list.
#include "convert.h"
#include "filesync.h"
#include "ov2check.h"
#include "ov2index.h"
#include "ov2writer.h"
#include "poi_fixtures.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

const char* const corpusFiles[] = {"stations_all.ov2", "stations_DE.ov2", "stations_GR.ov2", "swiss.ov2"};

QByteArray plainOV2(const QString& file) {
    TByteSink sink;
    ConvertPOIFileToOV2(file, sink);
    return sink.Bytes();
}

// `count` POIs in a square of about 11 km, where every screen meets most of the list.
QByteArray denseOV2(int count) {
    TPOIList list;
    list.Reserve(count);
    for (int i = 0; i < count; ++i)
        list.Add(QByteArray(QByteArray("POI ") + QByteArray::number(i)), QByteArray(),
                 800000 + qint64(i) * 7919 % 14500, 4700000 + qint64(i) * 104729 % 10000);
    return OV2Bytes(list, POIBounds(list), TOptions{});
}

std::vector<TPlace> places(const TIndexPoints& points) {
    std::vector<TPlace> centres;
    for (const TIndexPoint& p : points)
        centres.push_back({p.long_, p.lat});
    return centres;
}

// Counters: records read per screen centred on every POI, for the file as it stands, saved plain,
// split at medians into blocks of at most 20, and indexed; and the indexed file's size against the
// plain one's.
void BM_IndexRecordsRead(benchmark::State& state) {
    const QString file =
        QStringLiteral(PINMARQ_CORPUS_DIR "/") + QLatin1StringView(corpusFiles[state.range(0)]);
    if (!QFileInfo::exists(file)) {
        state.SkipWithError("no corpus");
        return;
    }
    state.SetLabel(corpusFiles[state.range(0)]);
    const QByteArray plain = plainOV2(file);
    TIndexPoints points = PlainOV2Points(plain);
    const std::vector<TPlace> centres = places(points);
    QByteArray indexed;
    for (auto _ : state) {
        indexed = IndexedOV2Bytes(plain);
        benchmark::DoNotOptimize(indexed.data());
    }
    const int codePage = 1252;
    state.counters["asFile"] = CheckOV2File(file, codePage, true).recordsRead;
    state.counters["plain"] = CheckOV2(plain, codePage, true).recordsRead;
    state.counters["median20"] = AverageRecordsRead(MedianSplitIndex(points, 20).AreaTree(points), centres);
    state.counters["indexed"] = CheckOV2(indexed, codePage, true).recordsRead;
    state.counters["sizeRatio"] = double(indexed.size()) / double(plain.size());
}
BENCHMARK(BM_IndexRecordsRead)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Writing the index of a million POIs spread over the globe, from their plain file in memory.
void BM_IndexWrite(benchmark::State& state) {
    const QByteArray plain = SyntheticOV2(int(state.range(0)));
    for (auto _ : state) {
        TByteSink sink;
        WriteIndexedOV2(plain, sink);
        benchmark::DoNotOptimize(sink.Bytes().data());
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
}
BENCHMARK(BM_IndexWrite)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The two halves of WriteIndexedOV2 for a million POIs: planning the index over their places, and
// writing their records in its order from the plain file into a file.
// Plans the index of `plain` again and again, each time on a fresh copy of its points (the plan
// reorders them), the copying left out.
void planEachTime(benchmark::State& state, const QByteArray& plain) {
    const TIndexPoints original = PlainOV2Points(plain);
    for (auto _ : state) {
        state.PauseTiming();
        TIndexPoints points;
        points.reserve(original.size());
        for (const TIndexPoint& p : original)
            points.push_back(p);
        state.ResumeTiming();
        benchmark::DoNotOptimize(PlanIndex(points, plain.size()).blocks.data());
    }
}

void BM_IndexPlan(benchmark::State& state) {
    planEachTime(state, SyntheticOV2(int(state.range(0))));
}
BENCHMARK(BM_IndexPlan)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Planning the index of a dense list, whose screens each meet most of its blocks: at most 65,536
// POIs are judged on their screens, more get the median split.
void BM_IndexPlanDense(benchmark::State& state) {
    planEachTime(state, denseOV2(int(state.range(0))));
}
BENCHMARK(BM_IndexPlanDense)->Arg(4096)->Arg(65536)->Arg(100000)->Unit(benchmark::kMillisecond);

// Checking the indexed file of a dense list, with the records read as it stands and indexed.
void BM_CheckDense(benchmark::State& state) {
    const QByteArray indexed = IndexedOV2Bytes(denseOV2(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckOV2(indexed, 1252, true).indexedRecordsRead);
}
BENCHMARK(BM_CheckDense)->Arg(4096)->Arg(65536)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_IndexLayoutWrite(benchmark::State& state) {
    const QByteArray plain = SyntheticOV2(int(state.range(0)));
    TIndexPoints points = PlainOV2Points(plain);
    const TIndexLayout layout = PlanIndex(points, plain.size());
    QTemporaryFile file;
    if (!file.open()) {
        state.SkipWithError("no temporary file");
        return;
    }
    for (auto _ : state) {
        file.resize(0);
        // Positional writes, as the file replacement makes them: the second half of a large index
        // is written from another thread.
        TByteSink sink(PositionalFile(file.handle(), [](int) { throw std::runtime_error("write failed"); }, false));
        WriteIndexLayout(plain, points, layout, sink);
        sink.Finish();
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
}
BENCHMARK(BM_IndexLayoutWrite)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The walk itself: every screen of stations_all over its index.
void BM_RecordsReadModel(benchmark::State& state) {
    const QString file = QStringLiteral(PINMARQ_CORPUS_DIR "/stations_all.ov2");
    if (!QFileInfo::exists(file)) {
        state.SkipWithError("no corpus");
        return;
    }
    const QByteArray plain = plainOV2(file);
    TIndexPoints points = PlainOV2Points(plain);
    const std::vector<TPlace> centres = places(points);
    const TAreaTree tree = PlanIndex(points, plain.size()).AreaTree(points);
    for (auto _ : state)
        benchmark::DoNotOptimize(AverageRecordsRead(tree, centres));
    state.SetItemsProcessed(state.iterations() * qint64(centres.size()));
}
BENCHMARK(BM_RecordsReadModel)->Unit(benchmark::kMillisecond);

} // namespace
