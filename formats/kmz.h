#pragma once

#include "fileformats.h"

#include <QByteArray>

// KMZ files: a zip archive holding KML.

// Reads the first entry whose name ends in ".kml" (ASCII case folded) as a KML file (see ReadKML);
// errors in it name the file and the entry. Raises a PinmarqError when the file is no zip archive,
// holds no KML entry, or the entry is damaged or holds more than the content limit.
TReadResult LoadKMZ(const QString& fileName);
TReadResult ReadKMZ(const QByteArray& zip, const QString& source);

// The KML of the records (see WriteKML) as the one entry "doc.kml" of a deflated archive. The
// file is replaced in one step.
QString SaveKMZ(const TPOIList& records, const QString& fileName);
QByteArray KMZBytes(const TPOIList& records, const QString& fileName);
