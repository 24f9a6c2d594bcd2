#pragma once

#include "bytesink.h"
#include "fileformats.h"

#include <QByteArray>

// Writes every record in list order as a TomTom ASC file, after four comment lines:
// `4.89707,52.37803,"name"` with CR LF,
// the name in the system code page with "" for a quote and blanks for line breaks, which a line
// cannot hold. The file is replaced in one step (see ReplaceFile).
QString SaveASC(const TPOIList& records, const QString& fileName);
void WriteASC(TByteSink& out, const TPOIList& records);
QByteArray ASCBytes(const TPOIList& records);
