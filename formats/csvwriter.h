#pragma once

#include "bytesink.h"
#include "fileformats.h"

#include <QByteArray>

// Writes every record in list order as a CSV file: the header `name,id,latitude,longitude`, then
// one row a POI in UTF-8 with CR LF, fields quoted as RFC 4180 has it where they hold a comma, a
// quote or a line break, coordinates with five decimals. The file is replaced in one step.
QString SaveCSV(const TPOIList& records, const QString& fileName);
void WriteCSV(TByteSink& out, const TPOIList& records);
QByteArray CSVBytes(const TPOIList& records);
