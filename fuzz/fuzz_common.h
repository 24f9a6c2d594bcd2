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

// Whether every name and id is text XML can hold: most control characters it cannot hold at all,
// so names with them are not expected back from GPX or KML.
inline bool xmlSafe(const TPOIList& records) {
    for (const TPOIData r : records)
        for (const QByteArrayView s : {r.name, r.id})
            for (char c : s)
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    return false;
    return true;
}

// A finding: libFuzzer keeps the input that led here.
inline void fuzzCheck(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}
