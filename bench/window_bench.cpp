// The window's list commands on long lists: the results equal the written loops (see the tests);
// these measure that they take time in proportion to the lengths.
#include "bench_data.h"
#include "codepage.h"
#include "listcommands.h"
#include "listorder.h"
#include "poi_fixtures.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// `count` POIs named "POI <n>" with identifier "id<n>", from `first` on.
void fill(BenchSide& side, int first, int count) {
    side.lv.setRecords(&side.records);
    side.lv.BeginUpdate();
    for (int i = first; i < first + count; ++i) {
        const QByteArray n = QByteArray::number(i);
        AddPOIRecord(side.lv, side.records, QByteArray("POI " + n), QByteArray("id" + n), i, -i);
    }
    side.lv.EndUpdate();
}

// 100,000 entries on each side, half of them in both.
void CompareLists(benchmark::State& state) {
    SetSystemCodePage(1252);
    const int n = int(state.range(0));
    BenchSide pois, dump;
    fill(pois, 0, n);
    fill(dump, n / 2, n);
    for (auto _ : state)
        CompareRecordLists(pois.lv, &pois.records, dump.lv, &dump.records);
    state.counters["checked"] = pois.lv.CheckedCount();
}
BENCHMARK(CompareLists)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every other POI checked, the list shown by name.
void DeleteChecked(benchmark::State& state) {
    SetSystemCodePage(1252);
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto side = std::make_unique<BenchSide>();
        FillSide(*side, n);
        ::SortByName(side->lv);
        for (int row = 0; row < n; row += 2)
            side->lv.setCheckedAt(row, false, false);
        state.ResumeTiming();
        DeleteCheckedPOIs(side->lv, side->records);
        state.PauseTiming();
        benchmark::DoNotOptimize(side->records.Count());
        side.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteChecked)->Arg(200000)->Unit(benchmark::kMillisecond);

void SortByName(benchmark::State& state) {
    SetSystemCodePage(1252);
    BenchSide side;
    FillSide(side, int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        SortByAppearance(side.lv);
        state.ResumeTiming();
        ::SortByName(side.lv);
    }
}
BENCHMARK(SortByName)->Arg(200000)->Unit(benchmark::kMillisecond);

void CopyChecked(benchmark::State& state) {
    SetSystemCodePage(1252);
    const int n = int(state.range(0));
    BenchSide from;
    FillSide(from, n);
    for (auto _ : state) {
        state.PauseTiming();
        from.lv.CheckAll();
        auto to = std::make_unique<BenchSide>();
        state.ResumeTiming();
        to->lv.BeginUpdate();
        CopyCheckedPOIs(from.lv, &from.records, to->lv, to->records);
        to->lv.EndUpdate();
        state.PauseTiming();
        benchmark::DoNotOptimize(to->records.Count());
        to.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(CopyChecked)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
