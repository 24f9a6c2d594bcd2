#pragma once

#include "fileformats.h"
#include "poiappender.h"

#include <QByteArray>

// Reads a CSV file whose header row names the columns, in any order and case: the name ("name",
// "title"), the latitude ("lat", "latitude", "y"), the longitude ("lon", "lng", "long", "longitude",
// "x"), and optionally the identifier ("id", "ident", "code") and a description ("description",
// "comment"), which is the detail where there is no identifier. Other columns are left alone, and so
// are fields a row has beyond the header's: nothing of them is kept, however many there are. The
// separator (tab, semicolon or comma) is the one that makes the header recognisable; fields are
// quoted as RFC 4180 has it. The text's encoding is found as TCSVCodePage describes. Coordinates may
// have a decimal comma when the separator is not a comma. Blank lines are skipped. A file without a
// recognisable header, or a malformed row, is an error naming the file, the line and the cause.
//
// A file whose first line is the header our writer writes is taken for one of ours: a name or id
// that starts with "'" has that quote taken off (see TCSVOutput). Other files keep their quotes.
TReadResult LoadCSV(const QString& fileName);

// The same for content already in memory; `source` names it in error texts.
TReadResult ReadCSV(const QByteArray& content, const QString& source);
// The same one POI at a time (see TPOIStream).
void StreamCSV(const QByteArray& content, const QString& source, TPOIStream& stream);

// How the bytes of a CSV file become text. A byte-order mark makes them UTF-8; so does being valid
// UTF-8, unless `forced`; anything else is read in `codePage`: 0, as at start, is the system code page,
// or the locale's (CodePageFromEnvironment) where the system page is UTF-8, so that names of an 8-bit
// file keep the characters its page gives them also when they go into a list of Unicode names.
struct TCSVCodePage {
    int codePage = 0;
    bool forced = false;
};
// For every CSV read from then on in this process.
void SetCSVCodePage(TCSVCodePage page);
