#pragma once

#include "poidata.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <vector>

// One entry as the POI list holds it.
struct FuzzRecord {
    QByteArray name, id;
    qint64 long_, lat;
    bool operator==(const FuzzRecord&) const = default;
};

inline std::vector<FuzzRecord> fuzzRecords(const TPOIList& records, bool coordinates = true) {
    std::vector<FuzzRecord> out;
    for (const TPOIData r : records)
        out.push_back({r.name.toByteArray(), r.id.toByteArray(), coordinates ? r.long_ : 0, coordinates ? r.lat : 0});
    return out;
}

// A finding: libFuzzer keeps the input that led here.
inline void fuzzCheck(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}
