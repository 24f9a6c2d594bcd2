#pragma once

#include "checklist.h"
#include "poidata.h"

#include <QString>
#include <QStringList>
#include <functional>

// What the single-POI dialog shows and gives back: texts, and coordinates in degrees.
struct TPOIFields {
    QString name;
    double longitude = 0;
    double latitude = 0;
    QString id;
};

// The dialog's fields for a record: texts trimmed, coordinates in degrees.
TPOIFields FieldsOfRecord(const TPOIData& record);
// What a record stores of confirmed fields: texts in the code page, trimmed as 8-bit text; degrees
// rounded to 1e-5. The item then shows exactly what is stored.
struct TStoredFields {
    QByteArray name;
    QByteArray id;
    qint64 long_ = 0;
    qint64 lat = 0;
};
TStoredFields StoredFields(const TPOIFields& fields);

// The pattern with every "*" replaced by `name`, left to right; the inserted name is not searched
// again.
QString ApplyPattern(const QString& pattern, const QString& name);
// One line per checked item in display order: the pattern applied to the item's text.
QString RenamePreview(const TCheckList& list, const QString& pattern);
