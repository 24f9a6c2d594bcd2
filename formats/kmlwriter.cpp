#include "kmlwriter.h"

#include "degreestext.h"
#include "recordtext.h"
#include "replacefile.h"
#include "writeprogress.h"

#include <algorithm>

namespace {

template <size_t N> char* put(char* out, const char (&text)[N]) {
    return std::copy_n(text, N - 1, out);
}

} // namespace

void WriteKML(TByteSink& out, const TPOIList& records, const QString& fileName) {
    QByteArray& head = out.Bytes();
    head += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
            "<Document>\n"
            "  <name>";
    AppendXmlText(head, QStringView(fileName).sliced(fileName.lastIndexOf(u'/') + 1));
    head += "</name>\n";
    const TRecordText text;
    TRecordProgress progress(records.Count());
    for (const TPOIData r : records) {
        progress.Step();
        // Written in place with room for the longest text, since this runs once per POI.
        char* p = out.Room(200 + 2 * MaxFixedDegreesSize + TRecordText::MaxXmlTextSize(r.name.size()) +
                           TRecordText::MaxXmlTextSize(r.id.size()));
        p = put(p, "  <Placemark>\n    <name>");
        p = text.writeXmlText(p, r.name);
        p = put(p, "</name>\n");
        if (!r.id.isEmpty()) {
            p = put(p, "    <ExtendedData><Data name=\"id\"><value>");
            p = text.writeXmlText(p, r.id);
            p = put(p, "</value></Data></ExtendedData>\n");
        }
        p = put(p, "    <Point><coordinates>");
        p = WriteFixedDegrees(p, r.long_);
        *p++ = ',';
        p = WriteFixedDegrees(p, r.lat);
        p = put(p, "</coordinates></Point>\n  </Placemark>\n");
        out.Commit(p);
    }
    out.Bytes() += "</Document>\n</kml>\n";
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
