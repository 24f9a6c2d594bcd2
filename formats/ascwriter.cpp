#include "ascwriter.h"

#include "degreestext.h"
#include "replacefile.h"
#include "writeprogress.h"

// Four comment lines first: GPSBabel skips the first four lines of every ASC file, its own header.
const char* const ascHeader = "; TomTom POI file\r\n"
                              "; written by Pinmarq\r\n"
                              "; longitude, latitude, \"name\"\r\n"
                              ";\r\n";

void WriteASC(TByteSink& out, const TPOIList& records) {
    out.Bytes() += ascHeader;
    TRecordProgress progress(records.Count());
    for (const TPOIData r : records) {
        progress.Step();
        char* p = out.Room(2 * MaxFixedDegreesSize + 2 * r.name.size() + 8);
        p = WriteFixedDegrees(p, r.long_);
        *p++ = ',';
        p = WriteFixedDegrees(p, r.lat);
        *p++ = ',';
        *p++ = '"';
        for (const char c : r.name) {
            if (c == '"')
                *p++ = '"';
            *p++ = c == '\r' || c == '\n' ? ' ' : c;
        }
        *p++ = '"';
        *p++ = '\r';
        *p++ = '\n';
        out.Commit(p);
    }
}

QByteArray ASCBytes(const TPOIList& records) {
    TByteSink sink;
    WriteASC(sink, records);
    return sink.Bytes();
}

QString SaveASC(const TPOIList& records, const QString& fileName) {
    return ReplaceFile(fileName, [&](TByteSink& sink) {
        WriteASC(sink, records);
        return true;
    }).warning;
}
