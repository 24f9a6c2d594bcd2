/*
 * Turns records into GPX text appended to a byte sink. Constructing a TGPXOutput writes the header
 * at once, waypoints follow, and Finish closes the root element, so the calls must come in that
 * order. Both ways of adding a waypoint meet in one template that writes into reserved room and
 * leaves converting the texts to its caller. WriteGPX runs the sequence for a whole list, into
 * memory for GPXBytes or into the sink ReplaceFile hands to SaveGPX.
 */
#include "gpxwriter.h"

#include "gpxcoordinate.h"
#include "nativepath.h"
#include "replacefile.h"
#include "writeprogress.h"

#include <QTimeZone>
#include <algorithm>
#include <cstdio>

namespace {

// A header element: its text on one line, or an empty-element tag when there is no text.
void appendTextElement(QByteArray& out, const char* name, QStringView text) {
    out += "  <";
    out += name;
    if (text.isEmpty()) {
        out += "/>\r\n";
        return;
    }
    out += '>';
    AppendXmlText(out, text);
    out += "</";
    out += name;
    out += ">\r\n";
}

void appendAttribute(QByteArray& out, const char* name, qint64 coordinate) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendGPXCoordinate(out, coordinate);
    out += '"';
}

// Converts to UTC first because the trailing Z says so: 12:30:05.007 at two hours ahead of UTC
// ends in T10:30:05.007Z.
QString timeText(const QDateTime& time) {
    const QDateTime utc = time.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", d.year(), d.month(), d.day(),
                  t.hour(), t.minute(), t.second(), t.msec());
    return QString::fromLatin1(buffer);
}

} // namespace

TGPXOutput::TGPXOutput(TByteSink& out, const TPOIBounds& bounds, const QString& fileName,
                       const QDateTime& time)
    : out_(out) {
    QByteArray& b = out_.Bytes();
    b += "\xEF\xBB\xBF";
    b += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    b += "<gpx xmlns=\"http://www.topografix.com/GPX/1/0\" version=\"1.0\" creator=\"";
    AppendXmlText(b, QStringLiteral("Pinmarq - see " PINMARQ_PRODUCT_PAGE));
    b += "\">\r\n";
    const QString shown = DisplayPath(fileName);
    // Without a slash lastIndexOf gives -1, so the slice starts at 0 and keeps the whole name.
    appendTextElement(b, "name", QStringView(shown).sliced(shown.lastIndexOf(u'/') + 1));
    // The reader takes identifiers from "cmt" only when this text matches, so changing it here
    // alone would lose them on reading back.
    appendTextElement(b, "author", u"Pinmarq");
    appendTextElement(b, "time", timeText(time));
    b += "  <bounds";
    appendAttribute(b, "minlat", bounds.minLat);
    appendAttribute(b, "minlon", bounds.minLong);
    appendAttribute(b, "maxlat", bounds.maxLat);
    appendAttribute(b, "maxlon", bounds.maxLong);
    b += "/>\r\n";
}

namespace {

// N counts the literal's terminating zero, which is not copied; the result points just past the
// copied text, ready for the next piece.
template <size_t N> char* put(char* out, const char (&text)[N]) {
    return std::copy_n(text, N - 1, out);
}

} // namespace

// The fixed pieces add up to at most 69 bytes, within the 100 reserved; longer tags must keep to
// that or the reservation has to grow.
template <class Text>
void TGPXOutput::add(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat, Text&& text) {
    // Written in place with room for the longest text, since this runs once per waypoint.
    char* p = out_.Room(100 + 2 * MaxGPXCoordinateSize + TRecordText::MaxXmlTextSize(name.size() + id.size()));
    p = put(p, "  <wpt lat=\"");
    p = WriteGPXCoordinate(p, lat);
    p = put(p, "\" lon=\"");
    p = WriteGPXCoordinate(p, long_);
    p = put(p, "\">\r\n");
    // `text` gives nullptr for a string that is empty as a record string; the element written for
    // it is then taken back.
    char* const nameAt = p;
    p = text(put(p, "    <name>"), name);
    // An empty name still gets an element, while an empty identifier leaves no "cmt" at all.
    p = p ? put(p, "</name>\r\n") : put(nameAt, "    <name/>\r\n");
    char* const cmtAt = p;
    p = text(put(p, "    <cmt>"), id);
    p = p ? put(p, "</cmt>\r\n") : cmtAt;
    p = put(p, "  </wpt>\r\n");
    out_.Commit(p);
}

void TGPXOutput::Add(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat) {
    add(name, id, long_, lat,
        [this](char* p, QByteArrayView s) { return s.isEmpty() ? nullptr : text_.writeXmlText(p, s); });
}

void TGPXOutput::AddFrom8Bit(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat) {
    if (!text_.ByTable()) {
        strings_.truncate(0);
        text_.appendFrom8Bit(strings_, name);
        const qsizetype idAt = strings_.size();
        text_.appendFrom8Bit(strings_, id);
        // The views are taken only after both appends, since the second may move the buffer. If
        // the name converts to 3 bytes, idAt is 3 and the identifier starts there.
        Add(QByteArrayView(strings_).first(idAt), QByteArrayView(strings_).sliced(idAt), long_, lat);
        return;
    }
    // A raw string is empty as a record string when nothing is left after trimming.
    add(name, id, long_, lat, [this](char* p, QByteArrayView s) {
        char* const end = text_.writeXmlTextFrom8Bit(p, s);
        return end == p ? nullptr : end;
    });
}

void TGPXOutput::Finish() {
    out_.Bytes() += "</gpx>\r\n";
}

void WriteGPX(TByteSink& out, const TPOIList& records, const TPOIBounds& bounds, const QString& fileName,
              const QDateTime& time) {
    TGPXOutput gpx(out, bounds, fileName, time);
    AddEachRecord(gpx, records);
    gpx.Finish();
}

QByteArray GPXBytes(const TPOIList& records, const TPOIBounds& bounds, const QString& fileName,
                    const QDateTime& time) {
    TByteSink sink;
    WriteGPX(sink, records, bounds, fileName, time);
    return sink.Bytes();
}

QDateTime SaveGPXTime() {
    // An unset variable reads as an empty string, which does not convert, so ok stays false and
    // the current time is used.
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    if (ok)
        return QDateTime::fromSecsSinceEpoch(epoch, QTimeZone::utc());
    return QDateTime::currentDateTimeUtc();
}

// The bounds go into the header before any record is seen and are not checked against the records,
// so the caller must pass those of this list.
QString SaveGPX(const TPOIList& records, const TPOIBounds& bounds, const QString& fileName,
                const QDateTime& time) {
    const TReplaceResult written = ReplaceFile(fileName, [&](TByteSink& sink) {
        WriteGPX(sink, records, bounds, fileName, time);
        return true;
    });
    return written.warning;
}
