#include "gpxreader.h"

#include "checklist.h"
#include "error.h"
#include "gpxcoordinate.h"
#include "readfile.h"
#include "recordtext.h"
#include "trim.h"
#include "xmlencoding.h"
#include "xmlruns.h"

#include <optional>
#include <pugixml.hpp>

namespace {

bool isAscii(QByteArrayView bytes) {
    for (char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80)
            return false;
    return true;
}

bool sameName(QByteArrayView name, const char* lowerCase) {
    qsizetype i = 0;
    for (; i < name.size() && lowerCase[i]; ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
        if (c != lowerCase[i])
            return false;
    }
    return i == name.size() && !lowerCase[i];
}

// The same for a name as the parser gives it, zero-terminated, without measuring it first.
bool sameName(const char* name, const char* lowerCase) {
    for (; *lowerCase; ++name, ++lowerCase) {
        char c = *name;
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
        if (c != *lowerCase)
            return false;
    }
    return *name == 0;
}

pugi::xml_node firstChild(pugi::xml_node parent, const char* lowerCaseName) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && sameName(n.name(), lowerCaseName))
            return n;
    return {};
}

// The character content of an element: its text and CDATA children joined, entities decoded by the
// parser. A comment splits the text into two children, which count as one; only then is `joined`
// needed.
QByteArrayView textOf(pugi::xml_node element, QByteArray& joined) {
    pugi::xml_node first = element.first_child();
    while (first && first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata)
        first = first.next_sibling();
    if (!first)
        return {};
    joined.truncate(0);
    int parts = 0;
    for (pugi::xml_node n = first; n; n = n.next_sibling())
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            joined += n.value();
            ++parts;
        }
    return parts == 1 ? QByteArrayView(first.value()) : QByteArrayView(joined);
}

// Compared as written: a blank around the name makes it another author.
bool writtenByUs(QByteArrayView authorText) {
    return sameName(authorText, "pinmarq");
}

class WaypointReader {
public:
    // One walk over the children and one over the attributes, since this runs once per waypoint.
    TGPXWaypoint read(pugi::xml_node wpt, bool ownFile) {
        pugi::xml_node name, cmt;
        for (pugi::xml_node n = wpt.first_child(); n && !(name && (cmt || !ownFile)); n = n.next_sibling()) {
            if (n.type() != pugi::node_element)
                continue;
            if (!name && sameName(n.name(), "name"))
                name = n;
            else if (ownFile && !cmt && sameName(n.name(), "cmt"))
                cmt = n;
        }
        pugi::xml_attribute lon, lat;
        for (pugi::xml_attribute a = wpt.first_attribute(); a && !(lon && lat); a = a.next_attribute()) {
            if (!lon && sameName(a.name(), "lon"))
                lon = a;
            else if (!lat && sameName(a.name(), "lat"))
                lat = a;
        }
        return {textOf(name, name_), textOf(cmt, cmt_), GPXCoordinateValue(lon.value()),
                GPXCoordinateValue(lat.value())};
    }

private:
    QByteArray name_, cmt_;
};

[[noreturn]] void failParse(QByteArrayView text, const pugi::xml_parse_result& result,
                            const QString& source) {
    const qsizetype offset = qBound<qsizetype>(0, qsizetype(result.offset), text.size());
    const QByteArrayView before = text.first(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const qsizetype line = before.count('\n') + 1;
    const qsizetype column = QString::fromUtf8(before.sliced(lineStart)).size() + 1;
    throw PinmarqError(QStringLiteral("The file \"%1\" is not valid XML: %2 at line %3, column %4.")
                           .arg(source, QString::fromUtf8(result.description()))
                           .arg(line)
                           .arg(column));
}

// The children of the root a run at a time, so that no document of the whole file is built. False
// when the document is not one this way follows, or a run does not parse.
bool readByChildren(QByteArrayView text, const std::function<void(const TGPXWaypoint&)>& waypoint,
                    const std::function<void()>& restart, bool& started) {
    // Every run is parsed, so malformed children of any kind are found. Runs of some ten thousand bytes keep
    // the memory of each document small enough for the allocator to reuse it rather than give it back to the
    // system and fault it in again.
    constexpr qsizetype runLength = 1 << 14;
    pugi::xml_document doc;
    QByteArray buffer;
    WaypointReader reader;
    QByteArray joined;
    // The author decides about every waypoint, but may come after some of them. Waypoints are read
    // as soon as they come, and only an own-file author after the first waypoint needs a second pass.
    std::optional<bool> knownOwnFile;
    for (;;) {
        bool ok = true;
        bool authorFound = false;
        bool ownFile = knownOwnFile.value_or(false);
        bool lateOwnFile = false;
        const bool followed =
            ForEachRootContentRun(text, runLength, "</wpt>", [&](qsizetype begin, qsizetype end) {
                if (!ok || lateOwnFile)
                    return;
                buffer.truncate(0); // keeps the capacity
                buffer.append(text.sliced(begin, end - begin));
                ok = bool(doc.load_buffer_inplace(buffer.data(), size_t(buffer.size()),
                                                  pugi::parse_default | pugi::parse_fragment,
                                                  pugi::encoding_utf8));
                for (pugi::xml_node n = doc.first_child(); ok && !lateOwnFile && n; n = n.next_sibling()) {
                    if (n.type() != pugi::node_element)
                        continue;
                    if (sameName(n.name(), "wpt")) {
                        started = true;
                        waypoint(reader.read(n, ownFile));
                    } else if (!authorFound && sameName(n.name(), "author")) {
                        authorFound = true;
                        if (!knownOwnFile && writtenByUs(textOf(n, joined))) {
                            lateOwnFile = started;
                            ownFile = true;
                        }
                    }
                }
            });
        if (!followed || !ok)
            return false;
        if (!lateOwnFile)
            return true;
        restart();
        started = false;
        knownOwnFile = true;
    }
}

} // namespace

void ForEachGPXWaypoint(QByteArrayView text, const std::function<void(const TGPXWaypoint&)>& waypoint,
                        const std::function<void()>& restart, const QString& source) {
    bool started = false;
    if (readByChildren(text, waypoint, restart, started))
        return;
    if (started)
        restart();
    // The parser works in place, and errors are located in the text as it was.
    QByteArray buffer(text.data(), text.size());
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(buffer.data(), size_t(buffer.size()),
                                                                  pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        failParse(text, parsed, source);
    const pugi::xml_node root = doc.document_element();
    QByteArray joined;
    const bool ownFile = writtenByUs(textOf(firstChild(root, "author"), joined));
    WaypointReader reader;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && sameName(n.name(), "wpt"))
            waypoint(reader.read(n, ownFile));
}

TLoadResult ReadGPX(const QByteArray& content, TCheckList& lv, TPOIList& records, const QString& source) {
    const QByteArray text = XmlAsUtf8(content);
    const int before = records.Count();
    const TRecordText recordText;
    QByteArray name;
    QByteArray id;
    ForEachGPXWaypoint(
        text,
        [&](const TGPXWaypoint& w) {
            if (recordText.KeepsAscii() && isAscii(w.name) && isAscii(w.cmt)) {
                name.truncate(0);
                id.truncate(0);
                recordText.appendFromUtf8(name, w.name);
                recordText.appendFromUtf8(id, w.cmt);
                AddPOIRecord(lv, records, name, id, w.long_, w.lat);
            } else {
                AddPOI(lv, records, Trimmed(QString::fromUtf8(w.name)), Trimmed(QString::fromUtf8(w.cmt)),
                       w.long_, w.lat);
            }
        },
        [&] {
            while (records.Count() > before) {
                lv.Delete(records.Count() - 1);
                records.Delete(records.Count() - 1);
            }
        },
        source);
    return {true, false};
}

TLoadResult LoadGPX(TCheckList& lv, TPOIList& records, const QString& fileName) {
    BeginLoading(lv, records);
    const TFileContent content(fileName);
    return ReadGPX(content.Bytes(), lv, records, fileName);
}
