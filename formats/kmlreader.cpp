#include "kmlreader.h"

#include "kmlplain.h"
#include "kmlpoint.h"
#include "error.h"
#include "poiappender.h"
#include "readfile.h"
#include "xmlencoding.h"
#include "xmlposition.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>
#include <string_view>

namespace {

// The name without a namespace prefix: "kml:Placemark" is a Placemark.
bool isElement(pugi::xml_node n, const char* localName) {
    if (n.type() != pugi::node_element)
        return false;
    const char* name = n.name();
    const char* colon = std::strrchr(name, ':');
    return std::strcmp(colon ? colon + 1 : name, localName) == 0;
}

pugi::xml_node child(pugi::xml_node parent, const char* localName) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (isElement(n, localName))
            return n;
    return {};
}

// The character content of an element: its text and CDATA children joined.
QByteArrayView textOf(pugi::xml_node element, QByteArray& joined) {
    joined.truncate(0);
    pugi::xml_node only;
    int pieces = 0;
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_pcdata && n.type() != pugi::node_cdata)
            continue;
        if (pieces++ == 0)
            only = n;
        joined += n.value();
    }
    return pieces == 1 ? QByteArrayView(only.value()) : QByteArrayView(joined);
}

class KmlReader {
public:
    KmlReader(QByteArrayView text, const QString& source, TPOIAppender& appender)
        : text_(text), source_(source), appender_(appender) {}

    void placemark(pugi::xml_node placemark) {
        const QByteArrayView name = textOf(child(placemark, "name"), name_);
        QByteArrayView id;
        for (pugi::xml_node d = child(child(placemark, "ExtendedData"), "Data"); d; d = d.next_sibling())
            if (isElement(d, "Data") && std::strcmp(d.attribute("name").value(), "id") == 0) {
                id = textOf(child(d, "value"), id_);
                break;
            }
        geometry(placemark, name, id);
    }

private:
    void geometry(pugi::xml_node parent, QByteArrayView name, QByteArrayView id) {
        for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
            if (isElement(n, "Point"))
                point(n, name, id);
            else if (isElement(n, "MultiGeometry"))
                geometry(n, name, id);
        }
    }
    void point(pugi::xml_node point, QByteArrayView name, QByteArrayView id) {
        const pugi::xml_node coordinates = child(point, "coordinates");
        const QByteArrayView text = coordinates ? textOf(coordinates, coordinates_) : QByteArrayView();
        // A Point without coordinates is allowed and holds no place: passed over, and told.
        if (KmlPointIsEmpty(std::string_view(text.data(), size_t(text.size())))) {
            appender_.Skip(appender_.Skipped().count < TSkippedEntries::kShown
                               ? XmlLine(text_, qsizetype(point.offset_debug()))
                               : QString());
            return;
        }
        QString cause;
        const std::optional<KmlPoint> p = ReadKmlPoint(std::string_view(text.data(), size_t(text.size())), cause);
        if (!p)
            fail(coordinates, cause);
        appender_.AddUtf8(name, id, p->long_, p->lat);
    }
    [[noreturn]] void fail(pugi::xml_node at, const QString& cause) const {
        throw PinmarqError(KmlError(source_, text_, qsizetype(at.offset_debug()), cause));
    }

    QByteArrayView text_;
    const QString& source_;
    TPOIAppender& appender_;
    QByteArray name_, id_, coordinates_;
};

// Elements nested past the limit are refused before anything is read, the first one in document
// order named, as the reader without a tree does; `geometry` may then recurse without a care. After
// an XML error the document holds what was read before it, each element from the moment its name
// was: one that went too deep there was met first, and its error is the one the file gets.
void checkDepth(const pugi::xml_document& doc, QByteArrayView text, const QString& source) {
    pugi::xml_node n = doc.first_child();
    int depth = 1;
    while (n) {
        if (n.type() == pugi::node_element && depth > kMaxKmlDepth)
            throw PinmarqError(KmlError(source, text, qsizetype(n.offset_debug()), KmlTooDeep()));
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            continue;
        }
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (n)
            n = n.next_sibling();
    }
}

// The parser's way, into `appender`.
void parseKML(const QByteArray& text, const QString& source, TPOIAppender& appender) {
    pugi::xml_document doc;
    // The parser works on a copy of its own, so that the offsets of errors point into `text`.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.constData(), size_t(text.size()), pugi::parse_default, pugi::encoding_utf8);
    checkDepth(doc, text, source);
    if (!parsed)
        throw PinmarqError(QStringLiteral("The file \"%1\" is not valid XML: %2 at %3.")
                               .arg(source, QString::fromUtf8(parsed.description()),
                                    XmlPosition(text, qsizetype(parsed.offset))));
    KmlReader reader(text, source, appender);
    // Depth first in document order; a Placemark's own content is read by `placemark`.
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (isElement(n, "Placemark")) {
            reader.placemark(n);
        } else if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling())
            n = n.parent();
        if (n)
            n = n.next_sibling();
    }
}

// Points without coordinates are passed over; a file of nothing else has nothing to show.
void needAPlace(int read, const TSkippedEntries& skipped, const QString& source) {
    if (read == 0 && skipped.count > 0)
        throw PinmarqError(QStringLiteral("The file \"%1\" holds no POI with a place: %2 Point(s) without "
                                          "coordinates (%3).")
                               .arg(source)
                               .arg(skipped.count)
                               .arg(skipped.first.join(QStringLiteral(", "))));
}

} // namespace

TReadResult ReadKML(const QByteArray& content, const QString& source, TKMLParsing parsing) {
    const QByteArray text = XmlAsUtf8(content);
    if (parsing == TKMLParsing::PlainFirst && !text.startsWith("\xEF\xBB\xBF")) {
        TReadResult plain;
        if (ReadPlainKML(text, source, plain)) {
            needAPlace(plain.records.Count(), plain.skipped, source);
            return plain;
        }
    }
    TReadResult result;
    TPOIAppender appender(result);
    parseKML(text, source, appender);
    needAPlace(result.records.Count(), result.skipped, source);
    return result;
}

void StreamKML(const QByteArray& content, const QString& source, TPOIStream& stream) {
    const QByteArray text = XmlAsUtf8(content);
    TPOIAppender appender(stream);
    if (!text.startsWith("\xEF\xBB\xBF")) {
        if (ReadPlainKML(text, source, appender))
            return needAPlace(appender.Count(), appender.Skipped(), source);
        appender.Restart();
    }
    parseKML(text, source, appender);
    needAPlace(appender.Count(), appender.Skipped(), source);
}

TReadResult LoadKML(const QString& fileName) {
    const TFileContent content(fileName);
    return content.Checked([&] { return ReadKML(content.Bytes(), fileName); });
}
