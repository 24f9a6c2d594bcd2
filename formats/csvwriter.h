#pragma once

#include "bytesink.h"
#include "fileformats.h"

#include <QByteArray>
#include <memory>

// Writes every record in list order as a CSV file: the header `name,id,latitude,longitude`, then
// one row a POI in UTF-8 with CR LF, fields quoted as RFC 4180 has it where they hold a comma, a
// quote or a line break, coordinates with five decimals. The file is replaced in one step.
QString SaveCSV(const TPOIList& records, const QString& fileName);
void WriteCSV(TByteSink& out, const TPOIList& records);

// The same one record at a time, for a converter that never holds a list: the header at once,
// then one row a call.
class TCSVOutput {
public:
    explicit TCSVOutput(TByteSink& out);
    ~TCSVOutput();
    // `name` and `id` are record strings in the system code page.
    void Add(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat);

private:
    struct Utf8;
    TByteSink& out_;
    std::unique_ptr<const Utf8> utf8_;
    QByteArray nameBuffer_, idBuffer_;
};
QByteArray CSVBytes(const TPOIList& records);
