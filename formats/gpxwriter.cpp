#include "gpxwriter.h"

#include "codepage.h"
#include "gpxcoordinate.h"
#include "replacefile.h"

#include <QTimeZone>
#include <cstdio>

namespace {

// XML 1.0 has no way to write these characters, not even as references; a file holding one is
// rejected by every XML reader.
bool forbiddenInXml(char32_t c) {
    return (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF;
}

void appendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Text as UTF-8 with the five predefined entities; characters XML cannot hold, unpaired surrogates
// among them, become "?".
void appendEscaped(QByteArray& out, QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        } else if (QChar::isSurrogate(c) || forbiddenInXml(c)) {
            out += '?';
            continue;
        }
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            appendUtf8(out, c);
        }
    }
}

constexpr char lineEnd[] = "\r\n";

// An element holding text on one line, or an empty-element tag when there is no text.
void appendTextElement(QByteArray& out, const char* indent, const char* name, QStringView text) {
    out += indent;
    out += '<';
    out += name;
    if (text.isEmpty()) {
        out += "/>";
    } else {
        out += '>';
        appendEscaped(out, text);
        out += "</";
        out += name;
        out += '>';
    }
    out += lineEnd;
}

void appendAttribute(QByteArray& out, const char* name, qint64 coordinate) {
    out += ' ';
    out += name;
    out += "=\"";
    out += GPXCoordinateText(coordinate);
    out += '"';
}

QByteArray timeText(const QDateTime& time) {
    const QDateTime utc = time.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", d.year(), d.month(), d.day(),
                  t.hour(), t.minute(), t.second(), t.msec());
    return QByteArray(buffer);
}

} // namespace

QByteArray GPXBytes(const TPOIList& records, const TPOIBounds& bounds, const QString& fileName,
                    const QDateTime& time) {
    QByteArray out;
    // About 80 bytes per waypoint besides its texts; one reallocation at most for long names.
    out.reserve(400 + qsizetype(records.Count()) * 110);
    out += "\xEF\xBB\xBF";
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    out += "<gpx xmlns=\"http://www.topografix.com/GPX/1/0\" version=\"1.0\" creator=\"";
    appendEscaped(out, QStringLiteral("Pinmarq - see " PINMARQ_PRODUCT_PAGE));
    out += "\">\r\n";
    appendTextElement(out, "  ", "name", QStringView(fileName).sliced(fileName.lastIndexOf(u'/') + 1));
    appendTextElement(out, "  ", "author", u"Pinmarq");
    appendTextElement(out, "  ", "time", QString::fromLatin1(timeText(time)));
    out += "  <bounds";
    appendAttribute(out, "minlat", bounds.minLat);
    appendAttribute(out, "minlon", bounds.minLong);
    appendAttribute(out, "maxlat", bounds.maxLat);
    appendAttribute(out, "maxlon", bounds.maxLong);
    out += "/>\r\n";
    for (const auto& r : records) {
        out += "  <wpt";
        appendAttribute(out, "lat", r->lat);
        appendAttribute(out, "lon", r->long_);
        out += ">\r\n";
        appendTextElement(out, "    ", "name", From8Bit(r->name));
        if (!r->id.isEmpty())
            appendTextElement(out, "    ", "cmt", From8Bit(r->id));
        out += "  </wpt>\r\n";
    }
    out += "</gpx>\r\n";
    return out;
}

QDateTime SaveGPXTime() {
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    if (ok)
        return QDateTime::fromSecsSinceEpoch(epoch, QTimeZone::utc());
    return QDateTime::currentDateTimeUtc();
}

void SaveGPX(const TPOIList& records, const TPOIBounds& bounds, const QString& fileName,
             const QDateTime& time) {
    ReplaceFile(fileName, GPXBytes(records, bounds, fileName, time));
}

void SaveGPX(const TPOIList& records, const TPOIBounds& bounds, const QString& fileName, const TOptions&) {
    SaveGPX(records, bounds, fileName, SaveGPXTime());
}
