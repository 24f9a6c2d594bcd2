/*
 * Turns records into CSV text in a byte sink, one row a call. Constructing a TCSVOutput puts the
 * header in the sink and settles once how record strings become UTF-8; each Add then converts both
 * strings, reserves room for the longest possible row, writes through a raw pointer and commits
 * the end it reached. WriteCSV feeds a whole list through it, for CSVBytes and SaveCSV alike.
 */
#include "csvwriter.h"

#include "codepage.h"
#include "degreestext.h"
#include "replacefile.h"
#include "writeprogress.h"

#include <array>
#include <cstring>

namespace {

// Record strings as UTF-8: by a table of the UTF-8 of each byte for a single-byte page, which turns
// every byte on its own; as they are where the page is UTF-8 and they are valid.
struct Utf8Table {
    struct Entry {
        char bytes[4];
        int length;
    };
    std::array<Entry, 256> entries{};
    bool byTable = false;
    bool utf8 = false;

    Utf8Table() {
        if (SystemCodePage() == kUtf8CodePage) {
            utf8 = true;
            return;
        }
        if (!SingleByteEncoding(SystemCodePage()))
            return;
        byTable = true;
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QByteArray utf8 = From8Bit(QByteArrayView(&byte, 1)).toUtf8();
            // An Entry holds four bytes, so one longer text gives up the table and convert() falls
            // back to From8Bit for whole strings.
            if (utf8.size() > 4) {
                byTable = false;
                return;
            }
            std::copy(utf8.begin(), utf8.end(), entries[size_t(b)].bytes);
            entries[size_t(b)].length = int(utf8.size());
        }
    }
    // The record string in UTF-8, at most four bytes a byte, in `buffer`.
    QByteArrayView convert(QByteArrayView record, QByteArray& buffer) const {
        // The view returned points into `record` or into `buffer`, so it lasts only until either
        // changes; that is why Add keeps a buffer for each field.
        if (utf8 && record.isValidUtf8())
            return record;
        if (!byTable) {
            buffer = From8Bit(record).toUtf8();
            return buffer;
        }
        if (buffer.size() < 4 * record.size() + 4)
            buffer.resize(4 * record.size() + 4);
        char* p = buffer.data();
        for (const char c : record) {
            const Entry& e = entries[static_cast<unsigned char>(c)];
            // Copies four bytes whatever the length; the next character overwrites the surplus,
            // and the end comes from `p`, not from the buffer's size.
            std::memcpy(p, e.bytes, 4);
            p += e.length;
        }
        return QByteArrayView(buffer.constData(), p - buffer.constData());
    }
};

// A field of text: guarded against being run as a formula, and quoted where it needs it.
char* writeTextField(char* p, QByteArrayView text) {
    const bool guard = CSVFieldNeedsGuard(std::string_view(text.data(), size_t(text.size())));
    bool quote = false;
    for (const char c : text)
        quote = quote || c == ',' || c == '"' || c == '\r' || c == '\n';
    if (!quote) {
        if (guard)
            *p++ = '\'';
        return std::copy(text.begin(), text.end(), p);
    }
    *p++ = '"';
    // The guard goes inside the quotes, as part of the field: =SUM(1,2) becomes "'=SUM(1,2)".
    if (guard)
        *p++ = '\'';
    for (const char c : text) {
        if (c == '"')
            *p++ = '"';
        *p++ = c;
    }
    *p++ = '"';
    return p;
}

} // namespace

struct TCSVOutput::Utf8 : Utf8Table {};

TCSVOutput::TCSVOutput(TByteSink& out) : out_(out), utf8_(std::make_unique<const Utf8>()) {
    out.Bytes() += kCSVHeader;
    out.Bytes() += "\r\n";
}

// Defined here, where Utf8 is complete, as unique_ptr needs to delete it.
TCSVOutput::~TCSVOutput() = default;

void TCSVOutput::Add(QByteArrayView recordName, QByteArrayView recordId, qint64 long_, qint64 lat) {
    const QByteArrayView name = utf8_->convert(recordName, nameBuffer_);
    const QByteArrayView id = utf8_->convert(recordId, idBuffer_);
    // Worst case: every byte is a quote and doubles. The 16 covers four enclosing quotes, two
    // guards, three commas and CR LF, 11 bytes in all.
    char* p = out_.Room(2 * (name.size() + id.size()) + 2 * MaxFixedDegreesSize + 16);
    p = writeTextField(p, name);
    *p++ = ',';
    p = writeTextField(p, id);
    *p++ = ',';
    // Latitude goes first, as in kCSVHeader, though the parameters have longitude first.
    p = WriteFixedDegrees(p, lat);
    *p++ = ',';
    p = WriteFixedDegrees(p, long_);
    *p++ = '\r';
    *p++ = '\n';
    out_.Commit(p);
}

void WriteCSV(TByteSink& out, const TPOIList& records) {
    TCSVOutput csvOut(out);
    AddEachRecord(csvOut, records);
}

QByteArray CSVBytes(const TPOIList& records) {
    TByteSink sink;
    WriteCSV(sink, records);
    return sink.Bytes();
}

QString SaveCSV(const TPOIList& records, const QString& fileName) {
    return ReplaceFile(fileName, [&](TByteSink& sink) {
        WriteCSV(sink, records);
        return true;
    }).warning;
}
