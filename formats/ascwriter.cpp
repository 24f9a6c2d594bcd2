/*
 * Turns POI records into ASC text in a TByteSink: making a TASCOutput writes the header, each Add
 * appends one line, and WriteASC does both for a whole list, which ASCBytes returns as bytes and
 * SaveASC writes through ReplaceFile.
 */
#include "ascwriter.h"

#include "degreestext.h"
#include "replacefile.h"
#include "writeprogress.h"

// Four comment lines first: GPSBabel skips the first four lines of every ASC file, its own header.
const char* const ascHeader = "; TomTom POI file\r\n"
                              "; written by Pinmarq\r\n"
                              "; longitude, latitude, \"name\"\r\n"
                              ";\r\n";

TASCOutput::TASCOutput(TByteSink& out) : out_(out) {
    out.Bytes() += ascHeader;
}

void TASCOutput::Add(QByteArrayView name, QByteArrayView, qint64 long_, qint64 lat) {
    // The writes below rely on this room: a name made only of quotes doubles in size, and two
    // commas, two quotes, CR and LF take six of the eight extra bytes.
    char* p = out_.Room(2 * MaxFixedDegreesSize + 2 * name.size() + 8);
    p = WriteFixedDegrees(p, long_);
    *p++ = ',';
    p = WriteFixedDegrees(p, lat);
    *p++ = ',';
    *p++ = '"';
    for (const char c : name) {
        if (c == '"')
            *p++ = '"';
        *p++ = c == '\r' || c == '\n' ? ' ' : c;
    }
    *p++ = '"';
    *p++ = '\r';
    *p++ = '\n';
    out_.Commit(p);
}

void WriteASC(TByteSink& out, const TPOIList& records) {
    TASCOutput ascOut(out);
    AddEachRecord(ascOut, records);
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
