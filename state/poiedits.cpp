#include "poiedits.h"

#include "codepage.h"
#include "coordinates.h"
#include "trim.h"

TPOIFields FieldsOfRecord(const TPOIData& record) {
    return {Trimmed(From8Bit(record.name)), ToDegrees(record.long_), ToDegrees(record.lat),
            Trimmed(From8Bit(record.id))};
}

TStoredFields StoredFields(const TPOIFields& fields) {
    return {Trimmed(To8Bit(fields.name)), Trimmed(To8Bit(fields.id)), FromDegrees(fields.longitude),
            FromDegrees(fields.latitude)};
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
