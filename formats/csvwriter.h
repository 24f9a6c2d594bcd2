#pragma once

#include "bytesink.h"
#include "fileformats.h"

#include <QByteArray>
#include <memory>
#include <string_view>

// The header our writer gives every CSV file, without its line end.
inline constexpr char kCSVHeader[] = "name,id,latitude,longitude";

// Whether a name or id starting so would be run as a formula by a spreadsheet that opens the file
// ("=", "+", "-", "@"), or starts with the quote that guards one.
inline bool CSVFieldNeedsGuard(std::string_view text) {
    return !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' || text[0] == '\'');
}

// Writes every record in list order as a CSV file: the header kCSVHeader, then one row a POI in
// UTF-8 with CR LF, fields quoted as RFC 4180 has it where they hold a comma, a quote or a line
// break, coordinates with five decimals. A name or id that CSVFieldNeedsGuard is written after a
// "'", which a spreadsheet shows as text and our reader takes off again; coordinates, numbers that a
// minus sign belongs to, never get one. The file is replaced in one step.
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
