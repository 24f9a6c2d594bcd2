#include "poidata.h"

#include "checklist.h"
#include "codepage.h"
#include "error.h"

TPOIData& TPOIList::At(int index) const {
    if (index < 0 || index >= Count())
        throw PinmarqError(QStringLiteral("List index out of bounds (%1); the POI list holds %2 records.")
                               .arg(index)
                               .arg(Count()));
    return *records_[index];
}

TPOIData& TPOIList::Add() {
    records_.push_back(std::make_unique<TPOIData>());
    return *records_.back();
}

void TPOIList::Delete(int index) {
    At(index);
    records_.erase(records_.begin() + index);
}

TListItem* AddPOI(TCheckList& lv, TPOIList& records, const QString& name, const QString& detail, qint64 long_,
                  qint64 lat) {
    TListItem* item = lv.Add();
    item->setText(name);
    item->setDetail(detail);
    item->setChecked(true);
    TPOIData& record = records.Add();
    record.name = To8Bit(item->Text());
    record.id = To8Bit(item->Detail());
    record.long_ = long_;
    record.lat = lat;
    record.lv = item;
    item->setTag(records.Count() - 1);
    return item;
}

TPOIData& RecordOfItem(const TListItem& item, const TPOIList& records) {
    return records.At(item.Tag());
}

void TPOIBoundsBuilder::Add(qint64 long_, qint64 lat) {
    if (count_++ == 0) {
        bounds_ = {long_, long_, lat, lat};
        return;
    }
    if (long_ < bounds_.minLong)
        bounds_.minLong = long_;
    if (long_ > bounds_.maxLong)
        bounds_.maxLong = long_;
    if (lat < bounds_.minLat)
        bounds_.minLat = lat;
    if (lat > bounds_.maxLat)
        bounds_.maxLat = lat;
}

TPOIBounds POIBounds(const TPOIList& records) {
    if (records.IsEmpty())
        throw PinmarqError(QStringLiteral("There are no POIs to measure."));
    TPOIBoundsBuilder builder;
    for (const auto& r : records)
        builder.Add(r->long_, r->lat);
    return builder.Bounds();
}
