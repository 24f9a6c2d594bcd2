#pragma once

#include "bytesink.h"
#include "fileformats.h"

#include <QByteArray>

// Writes every record in list order as a KML 2.2 file: one Placemark a POI with its name, its
// identifier in ExtendedData (a Data element named "id"), and a Point at longitude,latitude with
// five decimals, so that reading it back gives the same names, identifiers and coordinates. The
// Document is named after the last component of `fileName`. The file is replaced in one step.
QString SaveKML(const TPOIList& records, const QString& fileName);
void WriteKML(TByteSink& out, const TPOIList& records, const QString& fileName);
QByteArray KMLBytes(const TPOIList& records, const QString& fileName);
