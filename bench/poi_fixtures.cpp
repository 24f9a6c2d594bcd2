/*
 * Builds POI lists by arithmetic on the index, encodes them as OV2 or GPX bytes in memory, and
 * times a reader together with the list fill that follows it. Both encoders start from FillSide,
 * so equal counts give them the same coordinates and identifiers.
 */
#include "poi_fixtures.h"

#include "bench_data.h"
#include "gpxwriter.h"
#include "ov2writer.h"

#include <QTimeZone>
#include <memory>

void FillSide(BenchSide& side, int count) {
    side.lv.BeginUpdate();
    const std::vector<QString> names = SyntheticNames(count);
    // The remainders keep longitude in -18000000..17999999 and latitude in -8500000..8499999; POI
    // 1 gets -17992081 and -8395271. Without qint64, i * 104729 would overflow a 32-bit int from i
    // = 20506.
    for (int i = 0; i < count; ++i)
        AddPOI(side.lv, side.records, names[size_t(i)],
               i % 3 == 0 ? QStringLiteral("id-%1").arg(i) : QString(),
               qint64(i) * 7919 % 36000000 - 18000000, qint64(i) * 104729 % 17000000 - 8500000);
    side.lv.EndUpdate();
}

QByteArray SyntheticOV2(int count) {
    BenchSide side;
    FillSide(side, count);
    return OV2Bytes(side.records, POIBounds(side.records), TOptions{});
}

QByteArray SyntheticGPX(int count) {
    BenchSide side;
    FillSide(side, count);
    return GPXBytes(side.records, POIBounds(side.records), QStringLiteral("bench.gpx"),
                    QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc()));
}

void BenchReadIntoSide(benchmark::State& state, const QByteArray& data, int expectedCount,
                       const std::function<TReadResult()>& read) {
    for (auto _ : state) {
        // On the heap so that reset() can free it while the clock is paused; a local would be
        // destroyed with the clock running.
        auto side = std::make_unique<BenchSide>();
        TReadResult result = read();
        side->records = std::move(result.records);
        side->lv.Fill(&side->records, result.shown);
        if (side->records.Count() != expectedCount)
            state.SkipWithError("unexpected result");
        // Freeing is the next load's business, not this one's.
        state.PauseTiming();
        side.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
