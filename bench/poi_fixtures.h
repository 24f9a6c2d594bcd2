#pragma once

#include "checklist.h"
#include "poidata.h"

#include <QByteArray>

// A filled side for the writer benchmarks: `count` POIs named by SyntheticNames, spread over the
// whole globe, every third one with an identifier.
struct BenchSide {
    TCheckList lv;
    TPOIList records;
};
void FillSide(BenchSide& side, int count);

// The same POIs as the files the writers make of them, as input for the reader benchmarks.
QByteArray SyntheticOV2(int count);
QByteArray SyntheticGPX(int count);
