#pragma once

#include "checklist.h"
#include "poidata.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <functional>

// A filled side for the writer benchmarks: `count` POIs named by SyntheticNames, spread over the
// whole globe, every third one with an identifier.
struct BenchSide {
    TCheckList lv;
    TPOIList records;
};
void FillSide(BenchSide& side, int count);

// Times `read` on `data` and a fresh list filling itself from what it read, as the window reads a
// file; freeing both is left out. Throughput counts bytes of `data`.
void BenchReadIntoSide(benchmark::State& state, const QByteArray& data, int expectedCount,
                       const std::function<TReadResult()>& read);

// The same POIs as the files the writers make of them, as input for the reader benchmarks.
QByteArray SyntheticOV2(int count);
QByteArray SyntheticGPX(int count);
