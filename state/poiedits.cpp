#include "poiedits.h"

#include "codepage.h"
#include "coordinates.h"
#include "trim.h"

TPOIFields FieldsOfRecord(const TPOIData& record) {
    return {Trimmed(From8Bit(record.name)), ToDegrees(record.long_), ToDegrees(record.lat),
            Trimmed(From8Bit(record.id))};
}

void StoreFields(TCheckList& list, TPOIList& records, int row, const TPOIFields& fields) {
    TListItem item = list.Item(row);
    const int tag = item.Tag();
    records.At(tag); // range check before anything changes
    records.SetName(tag, Trimmed(To8Bit(fields.name)));
    records.SetId(tag, Trimmed(To8Bit(fields.id)));
    records.SetPosition(tag, FromDegrees(fields.longitude), FromDegrees(fields.latitude));
    const TPOIData stored = records[tag];
    item.setText(From8Bit(stored.name));
    item.setDetail(From8Bit(stored.id));
}

QString ApplyPattern(const QString& pattern, const QString& name) {
    // QString::replace inserts each occurrence once and goes on after it.
    QString result = pattern;
    return result.replace(u'*', name);
}

QString RenamePreview(const TCheckList& list, const QString& pattern) {
    QString lines;
    bool first = true;
    for (int row = 0; row < list.Count(); ++row) {
        if (!list.CheckedAt(row))
            continue;
        if (!first)
            lines += u'\n';
        first = false;
        lines += ApplyPattern(pattern, list.TextAt(row));
    }
    return lines;
}

void ApplyRename(TCheckList& list, TPOIList& records, const QString& pattern) {
    for (int row = 0; row < list.Count(); ++row) {
        if (!list.CheckedAt(row))
            continue;
        TListItem item = list.Item(row);
        const QString name = ApplyPattern(pattern, item.Text());
        const int tag = item.Tag();
        records.SetName(tag, To8Bit(name));
        item.setText(name); // kept as typed, also where the code page lost characters
    }
}
