/*
 * Turns POI records into KML text in a byte sink. The constructor of TKMLOutput writes the head,
 * each Add one Placemark and Finish the closing tags, so the calls must come in that order.
 * WriteKML runs them over a list, for KMLBytes into memory and for SaveKML into the replaced file.
 */
#include "kmlwriter.h"

#include "degreestext.h"
#include "recordtext.h"
#include "replacefile.h"
#include "writeprogress.h"

#include <algorithm>

namespace {

// N counts the literal's terminating null, which is left out.
template <size_t N> char* put(char* out, const char (&text)[N]) {
    return std::copy_n(text, N - 1, out);
}

} // namespace

TKMLOutput::TKMLOutput(TByteSink& out, const QString& fileName) : out_(out) {
    QByteArray& head = out.Bytes();
    head += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
            "<Document>\n"
            "  <name>";
    // Without a slash lastIndexOf gives -1, so the name is taken from 0, whole.
    AppendXmlText(head, QStringView(fileName).sliced(fileName.lastIndexOf(u'/') + 1));
    head += "</name>\n";
}

void TKMLOutput::Add(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat) {
    // Written in place with room for the longest text, since this runs once per POI.
    char* p = out_.Room(200 + 2 * MaxFixedDegreesSize + TRecordText::MaxXmlTextSize(name.size()) +
                        TRecordText::MaxXmlTextSize(id.size()));
    // The fixed markup, identifier part and comma included, comes to 167 bytes of the 200
    // reserved; longer markup must stay within that.
    p = put(p, "  <Placemark>\n    <name>");
    p = text_.writeXmlText(p, name);
    p = put(p, "</name>\n");
    if (!id.isEmpty()) {
        p = put(p, "    <ExtendedData><Data name=\"id\"><value>");
        p = text_.writeXmlText(p, id);
        p = put(p, "</value></Data></ExtendedData>\n");
    }
    p = put(p, "    <Point><coordinates>");
    p = WriteFixedDegrees(p, long_);
    *p++ = ',';
    p = WriteFixedDegrees(p, lat);
    p = put(p, "</coordinates></Point>\n  </Placemark>\n");
    out_.Commit(p);
}

void TKMLOutput::Finish() {
    // No destructor does this: without the call both elements stay open.
    out_.Bytes() += "</Document>\n</kml>\n";
}

void WriteKML(TByteSink& out, const TPOIList& records, const QString& fileName) {
    TKMLOutput kmlOut(out, fileName);
    AddEachRecord(kmlOut, records);
    kmlOut.Finish();
}

QByteArray KMLBytes(const TPOIList& records, const QString& fileName) {
    TByteSink sink;
    WriteKML(sink, records, fileName);
    return sink.Bytes();
}

QString SaveKML(const TPOIList& records, const QString& fileName) {
    return ReplaceFile(fileName, [&](TByteSink& sink) {
        WriteKML(sink, records, fileName);
        return true;
    }).warning;
}
