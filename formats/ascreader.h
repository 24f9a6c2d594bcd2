#pragma once

#include "fileformats.h"
#include "poiappender.h"

#include <QByteArrayView>

// Reads a TomTom ASC file: one POI a line, `longitude, latitude, "name"`, commas with optional
// blanks around them, a name in the system code page (UTF-8 after a byte-order mark) quoted as in
// CSV: commas between the quotes are part of it, "" stands for a quote, and fields after it (a
// description, a telephone number) are not read. Lines starting with ";" and blank lines are
// skipped, and so are text lines before the first POI (headers some programs write). A name without
// its closing quote runs to the end of the line. Any other line is an error naming the file, the
// line and the cause.
TReadResult LoadASC(const QString& fileName);

// The same for content already in memory; `source` names it in error texts.
TReadResult ReadASC(QByteArrayView data, const QString& source);
// The same one POI at a time (see TPOIStream).
void StreamASC(QByteArrayView data, const QString& source, TPOIStream& stream);
