#include "csvwriter.h"

#include "codepage.h"
#include "degreestext.h"
#include "replacefile.h"

namespace {

// The record string in UTF-8; ASCII is the same in every single-byte page, so it needs no turning.
QByteArrayView utf8Of(QByteArrayView record, bool asciiKept, QByteArray& converted) {
    if (asciiKept) {
        bool ascii = true;
        for (const char c : record)
            ascii = ascii && !(c & 0x80);
        if (ascii)
            return record;
    }
    converted = From8Bit(record).toUtf8();
    return converted;
}

char* writeField(char* p, QByteArrayView text) {
    bool quote = false;
    for (const char c : text)
        quote = quote || c == ',' || c == '"' || c == '\r' || c == '\n';
    if (!quote)
        return std::copy(text.begin(), text.end(), p);
    *p++ = '"';
    for (const char c : text) {
        if (c == '"')
            *p++ = '"';
        *p++ = c;
    }
    *p++ = '"';
    return p;
}

} // namespace

void WriteCSV(TByteSink& out, const TPOIList& records) {
    out.Bytes() += "name,id,latitude,longitude\r\n";
    const bool asciiKept = SingleByteEncoding(SystemCodePage()) != nullptr;
    QByteArray name8, id8;
    for (const TPOIData r : records) {
        const QByteArrayView name = utf8Of(r.name, asciiKept, name8);
        const QByteArrayView id = utf8Of(r.id, asciiKept, id8);
        char* p = out.Room(2 * (name.size() + id.size()) + 2 * MaxFixedDegreesSize + 16);
        p = writeField(p, name);
        *p++ = ',';
        p = writeField(p, id);
        *p++ = ',';
        p = WriteFixedDegrees(p, r.lat);
        *p++ = ',';
        p = WriteFixedDegrees(p, r.long_);
        *p++ = '\r';
        *p++ = '\n';
        out.Commit(p);
    }
}

QByteArray CSVBytes(const TPOIList& records) {
    TByteSink sink;
    WriteCSV(sink, records);
    return sink.Bytes();
}

void SaveCSV(const TPOIList& records, const QString& fileName) {
    ReplaceFile(fileName, [&](TByteSink& sink) {
        WriteCSV(sink, records);
        return true;
    });
}
