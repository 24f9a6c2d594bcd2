#pragma once

#include "bytesink.h"
#include "fileformats.h"
#include "recordtext.h"

#include <QByteArray>

// Writes every record in list order as a KML 2.2 file: one Placemark a POI with its name, its
// identifier in ExtendedData (a Data element named "id"), and a Point at longitude,latitude with
// five decimals, so that reading it back gives the same names, identifiers and coordinates. The
// Document is named after the last component of `fileName`. The file is replaced in one step.
QString SaveKML(const TPOIList& records, const QString& fileName);
void WriteKML(TByteSink& out, const TPOIList& records, const QString& fileName);

// The same one record at a time, for a converter that never holds a list: the head at once, one
// Placemark a call, the end by Finish.
class TKMLOutput {
public:
    TKMLOutput(TByteSink& out, const QString& fileName);
    // `name` and `id` are record strings in the system code page.
    void Add(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat);
    void Finish();

private:
    TByteSink& out_;
    const TRecordText text_;
};
QByteArray KMLBytes(const TPOIList& records, const QString& fileName);
