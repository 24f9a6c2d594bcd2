#pragma once

#include "fileformats.h"
#include "poiappender.h"

#include <QByteArray>

// Reads a CSV file whose header row names the columns, in any order and case: the name ("name",
// "title"), the latitude ("lat", "latitude", "y"), the longitude ("lon", "lng", "long", "longitude",
// "x"), and optionally the identifier ("id", "ident", "code") and a description ("description",
// "comment"), which is the detail where there is no identifier. Other columns are left alone. The
// separator (tab, semicolon or comma) is the one that makes the header recognisable; fields are
// quoted as RFC 4180 has it. The text is UTF-8, with or without a byte-order mark, or Latin-1 when
// the bytes are not UTF-8. Coordinates may have a decimal comma when the separator is not a comma.
// Blank lines are skipped. A file without a recognisable header, or a malformed row, is an error
// naming the file, the line and the cause.
TReadResult LoadCSV(const QString& fileName);

// The same for content already in memory; `source` names it in error texts.
TReadResult ReadCSV(const QByteArray& content, const QString& source);
// The same one POI at a time (see TPOIStream).
void StreamCSV(const QByteArray& content, const QString& source, TPOIStream& stream);
