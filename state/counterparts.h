#pragma once

#include "poidata.h"

#include <QByteArrayView>
#include <vector>

// For each record of two lists, whether the other list holds a counterpart: a record with the same
// non-empty id, or with the same name (bytes compared exactly).
struct TCounterparts {
    std::vector<bool> first;  // per record of the first list
    std::vector<bool> second; // per record of the second list
};

using TKeyHash = quint64 (*)(QByteArrayView key);
quint64 CounterpartHash(QByteArrayView key);

// Works through both lists in pieces by hash, so that every lookup stays within a table small
// enough for the processor's cache; equal hashes are only candidates until their bytes agree, which
// `hash` lets a test show with a poor function.
TCounterparts FindCounterparts(const TPOIList& first, const TPOIList& second, TKeyHash hash = CounterpartHash);
