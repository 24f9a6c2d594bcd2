#pragma once

#include "poidata.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// What a reader produced for one entry: the item as shown and the record's coordinates.
struct PoiRow {
    QString text;
    QString detail;
    qint64 long_ = 0;
    qint64 lat = 0;
    bool operator==(const PoiRow&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const PoiRow& r) {
    return os << '{' << r.text.toStdString() << " | " << r.detail.toStdString() << " | " << r.long_ << ", "
              << r.lat << '}';
}

// What a reader gave, record by record as the list shows it.
inline std::vector<PoiRow> Rows(const TReadResult& read) {
    std::vector<PoiRow> rows;
    for (int i = 0; i < read.records.Count(); ++i)
        rows.push_back({read.Name(i), read.Detail(i), read.records[i].long_, read.records[i].lat});
    return rows;
}

// A record list as a writer gets it.
struct PoiSide {
    TReadResult read;
    TPOIList& records = read.records;
    PoiSide& add(const QString& name, const QString& id, qint64 long_, qint64 lat) {
        read.AddPOI(name, id, long_, lat);
        return *this;
    }
};
