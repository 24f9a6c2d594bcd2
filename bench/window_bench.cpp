// The window's list commands on long lists, as the window runs them: each change a step on the POI
// list's history, and its undo. The results equal the written loops (see the tests); these measure
// that they take time in proportion to the lengths.
#include "bench_data.h"
#include "codepage.h"
#include "codepagesuggestion.h"
#include "duplicatesearch.h"
#include "listcommands.h"
#include "listorder.h"
#include "mainstate.h"
#include "poi_fixtures.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Says yes to everything and chooses no files.
struct Yes : TMessages, TFileChooser {
    void Warning(const QString&) override {}
    void WarningText(const QString&) override {}
    void Information(const QString&) override {}
    bool Confirm(const QString&) override { return true; }
    void ErrorReport(const QString&) override {}
    SaveAnswer AskToSave(const QString&) override { return SaveAnswer::Discard; }
    bool GoOn(const QString&) override { return true; }
    QString OpenFile(const TFileDialogSpec&) override { return {}; }
    QString SaveFile(const TFileDialogSpec&, const QString&) override { return {}; }
};

// A window state whose side holds `count` POIs named by SyntheticNames, all checked.
struct Window {
    Yes yes;
    TMainState s{yes, yes};
    void fill(TSide& side, int count) {
        BenchSide filled;
        FillSide(filled, count);
        side.records = std::make_unique<TPOIList>(std::move(filled.records));
        side.list.Fill(side.records.get());
        side.loaded = true;
        s.EnableButtons();
    }
};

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

// 100,000 and 1,000,000 entries on each side, half of them in both.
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
BENCHMARK(CompareLists)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A POI list of `n` shown by name with every other row checked.
std::unique_ptr<Window> halfChecked(int n) {
    auto w = std::make_unique<Window>();
    w->fill(w->s.POI, n);
    w->s.lSortPOINameClick();
    for (int row = 0; row < n; row += 2)
        w->s.POI.list.setCheckedAt(row, false, false);
    return w;
}

// Every other POI checked, the list shown by name.
void DeleteChecked(benchmark::State& state) {
    SetSystemCodePage(1252);
    for (auto _ : state) {
        state.PauseTiming();
        auto w = halfChecked(int(state.range(0)));
        state.ResumeTiming();
        w->s.bDeleteClick();
        state.PauseTiming();
        benchmark::DoNotOptimize(w->s.POI.records->Count());
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteChecked)->Arg(200000)->Unit(benchmark::kMillisecond);

// The same under a find text whose keys are made: the rows left are filtered again with the keys
// they had.
void DeleteCheckedFiltered(benchmark::State& state) {
    SetSystemCodePage(1252);
    for (auto _ : state) {
        state.PauseTiming();
        auto w = halfChecked(int(state.range(0)));
        w->s.eFindPOIChange(QStringLiteral("a"));
        state.ResumeTiming();
        w->s.bDeleteClick();
        state.PauseTiming();
        benchmark::DoNotOptimize(w->s.POI.records->Count());
        state.counters["shown"] = w->s.POI.list.ShownCount();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteCheckedFiltered)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The undo of that delete: 100,000 POIs go back to their places in records and rows.
void UndoDelete(benchmark::State& state) {
    SetSystemCodePage(1252);
    for (auto _ : state) {
        state.PauseTiming();
        auto w = halfChecked(int(state.range(0)));
        w->s.bDeleteClick();
        state.ResumeTiming();
        w->s.History.undo();
        state.PauseTiming();
        if (w->s.POI.records->Count() != state.range(0))
            state.SkipWithError("unexpected result");
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(UndoDelete)->Arg(200000)->Unit(benchmark::kMillisecond);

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

// Every input entry copied into a new POI list; with `undo`, the copy taken back.
void copy(benchmark::State& state, bool undo) {
    SetSystemCodePage(1252);
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Window>();
        w->fill(w->s.Dump, n);
        if (undo)
            w->s.bCopyClick();
        state.ResumeTiming();
        if (undo)
            w->s.History.undo();
        else
            w->s.bCopyClick();
        state.PauseTiming();
        if (w->s.Dump.list.CheckedCount() != (undo ? n : 0))
            state.SkipWithError("unexpected result");
        w.reset();
        state.ResumeTiming();
    }
}
void CopyChecked(benchmark::State& state) {
    copy(state, false);
}
void UndoCopy(benchmark::State& state) {
    copy(state, true);
}
BENCHMARK(CopyChecked)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoCopy)->Arg(200000)->Unit(benchmark::kMillisecond);

// Typing into the POI list's find field over `n` POIs named by SyntheticNames: from `before` to
// `after`, the search keys already made by an earlier search. `coordinates` shows them on every
// row's second line.
void find(benchmark::State& state, const QString& before, const QString& after, bool coordinates = false) {
    SetSystemCodePage(1252);
    Window w;
    w.fill(w.s.POI, int(state.range(0)));
    if (coordinates)
        w.s.POI.list.setShowCoordinates(true);
    w.s.eFindPOIChange(QStringLiteral("x"));
    for (auto _ : state) {
        state.PauseTiming();
        w.s.eFindPOIChange(QString());
        w.s.eFindPOIChange(before);
        state.ResumeTiming();
        w.s.eFindPOIChange(after);
    }
    state.counters["shown"] = w.s.POI.list.ShownCount();
}
// One more letter: "st" after "s" ("Straße", "Station", "Tankstelle").
void FindKeystroke(benchmark::State& state) {
    find(state, QStringLiteral("s"), QStringLiteral("st"));
}
// The first letter, which searches the whole list; and a text that is no extension of the last.
void FindFirstKeystroke(benchmark::State& state) {
    find(state, QString(), QStringLiteral("s"));
}
void FindOtherText(benchmark::State& state) {
    find(state, QStringLiteral("cafe"), QStringLiteral("egli"));
}
// The first search of a list, which makes the keys of every entry.
void FindFirstSearch(benchmark::State& state) {
    SetSystemCodePage(1252);
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Window>();
        w->fill(w->s.POI, int(state.range(0)));
        state.ResumeTiming();
        w->s.eFindPOIChange(QStringLiteral("cafe"));
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
// The POI list read in another code page and back, as the drop-down does: one step of the history
// each way, with the count and the controls after it. `filtered` keeps a find text on, whose keys
// are then made again from the names in the new page.
void redecode(benchmark::State& state, bool filtered) {
    SetSystemCodePage(1252);
    Window w;
    w.fill(w.s.POI, int(state.range(0)));
    if (filtered)
        w.s.eFindPOIChange(QStringLiteral("cafe"));
    bool greek = false;
    for (auto _ : state) {
        greek = !greek;
        w.s.cbCodePagePOIChange(greek ? 1253 : 1252);
    }
    state.counters["shown"] = w.s.POI.list.ShownCount();
}
void Redecode(benchmark::State& state) {
    redecode(state, false);
}
void RedecodeFiltered(benchmark::State& state) {
    redecode(state, true);
}
// What opening an OV2 file adds for the code page note: the names judged in the list's page (a
// third of them beyond ASCII), and with the second argument 1253, which reads them badly, in every
// single-byte page as well.
void SuggestCodePage(benchmark::State& state) {
    SetSystemCodePage(1252);
    BenchSide side;
    FillSide(side, int(state.range(0)));
    int page = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(page = SuggestedCodePage(side.records, int(state.range(1)), SystemCodePage()));
    state.counters["page"] = page;
}
BENCHMARK(SuggestCodePage)->Args({1000000, 1252})->Args({1000000, 1253})->Unit(benchmark::kMillisecond);
// The duplicates command on `n` POIs shown by name, as the window runs it once the dialog is
// confirmed with its first count: every tenth POI repeats an earlier one's name a few metres away,
// the rest are spread over the globe (SyntheticNames, a third of them beyond ASCII).
void FindDuplicates(benchmark::State& state) {
    SetSystemCodePage(1252);
    const int n = int(state.range(0));
    BenchSide filled;
    FillSide(filled, n - n / 10);
    for (int i = 0; filled.records.Count() < n; i += 9) {
        const TPOIData r = filled.records[i];
        filled.records.Add(r.name, r.id, r.long_ + 3, r.lat - 2);
    }
    Window w;
    w.s.POI.records = std::make_unique<TPOIList>(std::move(filled.records));
    w.s.POI.list.Fill(w.s.POI.records.get());
    w.s.POI.loaded = true;
    w.s.lSortPOINameClick();
    int found = 0;
    for (auto _ : state) {
        w.s.bDuplicatesClick([&found](TDuplicateRule& rule, TDuplicateSearch& search) {
            found = search.Count(rule);
            return true;
        });
    }
    state.counters["found"] = found;
    state.counters["checked"] = w.s.POI.list.CheckedCount();
}
BENCHMARK(FindDuplicates)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK(Redecode)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(RedecodeFiltered)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(FindKeystroke)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(FindFirstKeystroke)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(FindOtherText)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(FindFirstSearch)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same keystrokes with the coordinates shown on every row's second line: a name costs what it
// did, while a text of digits also goes through every row's coordinates, made again for each.
void FindKeystrokeCoordinatesShown(benchmark::State& state) {
    find(state, QStringLiteral("s"), QStringLiteral("st"), true);
}
// "52" is in many names and coordinates; "52." narrows to those.
void FindCoordinatesKeystroke(benchmark::State& state) {
    find(state, QStringLiteral("52"), QStringLiteral("52."), true);
}
void FindCoordinatesFirstKeystroke(benchmark::State& state) {
    find(state, QString(), QStringLiteral("5"), true);
}
BENCHMARK(FindKeystrokeCoordinatesShown)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(FindCoordinatesKeystroke)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(FindCoordinatesFirstKeystroke)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
