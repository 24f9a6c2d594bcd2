#pragma once

#include "checklist.h"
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

// The rows of a side, after checking that items and records are linked both ways and every item
// is checked, as every reader must leave them: the item at row i shows record i.
inline std::vector<PoiRow> Rows(const TCheckList& lv, const TPOIList& records) {
    std::vector<PoiRow> rows;
    EXPECT_EQ(lv.Count(), records.Count());
    for (int i = 0; i < records.Count() && i < lv.Count(); ++i) {
        const TListItem item = lv.Item(i);
        EXPECT_EQ(item.Tag(), i);
        EXPECT_TRUE(item.Checked());
        rows.push_back({item.Text(), item.Detail(), records[i].long_, records[i].lat});
    }
    return rows;
}

// A record list as a writer gets it; the list view only keeps the records' items alive.
struct PoiSide {
    TCheckList lv;
    TPOIList records;
    PoiSide& add(const QString& name, const QString& id, qint64 long_, qint64 lat) {
        AddPOI(lv, records, name, id, long_, lat);
        return *this;
    }
};
