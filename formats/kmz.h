#pragma once

#include "fileformats.h"

#include <QByteArray>

// KMZ files: a zip archive holding KML.

// Reads the first entry whose name ends in ".kml" (ASCII case folded) as a KML file (see ReadKML);
// errors in it name the file and the entry. Raises a PinmarqError when the file is no zip archive,
// holds no KML entry, or the entry is damaged, holds more than the size the archive gives it or
// would inflate to more than 200 times the archive's size (or the content limit), which is refused
// before anything is inflated where the archive gives the entry's size.
TReadResult LoadKMZ(const QString& fileName);
TReadResult ReadKMZ(const QByteArray& zip, const QString& source);

// The KML of the records (see WriteKML) as the one entry "doc.kml" of a deflated archive. The
// file is replaced in one step.
QString SaveKMZ(const TPOIList& records, const QString& fileName);
QByteArray KMZBytes(const TPOIList& records, const QString& fileName);
