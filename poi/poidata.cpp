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

TPOIBounds POIBounds(const TPOIList& records) {
    if (records.IsEmpty())
        throw PinmarqError(QStringLiteral("There are no POIs to measure."));
    TPOIBounds b{records[0].long_, records[0].long_, records[0].lat, records[0].lat};
    for (const auto& r : records) {
        if (r->long_ < b.minLong)
            b.minLong = r->long_;
        if (r->long_ > b.maxLong)
            b.maxLong = r->long_;
        if (r->lat < b.minLat)
            b.minLat = r->lat;
        if (r->lat > b.maxLat)
            b.maxLat = r->lat;
    }
    return b;
}
