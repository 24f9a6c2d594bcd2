#include "gpxreader.h"

#include "checklist.h"
#include "error.h"
#include "gpxcoordinate.h"
#include "readfile.h"
#include "trim.h"
#include "xmlencoding.h"

#include <pugixml.hpp>

namespace {

bool sameName(const char* name, const char* lowerCase) {
    for (; *name && *lowerCase; ++name, ++lowerCase) {
        char c = *name;
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
        if (c != *lowerCase)
            return false;
    }
    return *name == *lowerCase;
}

pugi::xml_node firstChild(pugi::xml_node parent, const char* lowerCaseName) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && sameName(n.name(), lowerCaseName))
            return n;
    return {};
}

pugi::xml_attribute attribute(pugi::xml_node node, const char* lowerCaseName) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (sameName(a.name(), lowerCaseName))
            return a;
    return {};
}

// The character content of an element: its text and CDATA children joined, entities decoded by the
// parser. A comment splits the text into two children, which count as one.
QByteArray textOf(pugi::xml_node element) {
    QByteArray text;
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
    return text;
}

QString trimmedText(pugi::xml_node element) {
    return Trimmed(QString::fromUtf8(textOf(element)));
}

bool writtenByUs(pugi::xml_node root) {
    // Compared as written: a blank around the name makes it another author.
    return sameName(textOf(firstChild(root, "author")).constData(), "pinmarq");
}

[[noreturn]] void failParse(const QByteArray& text, const pugi::xml_parse_result& result,
                            const QString& source) {
    const qsizetype offset = qBound<qsizetype>(0, qsizetype(result.offset), text.size());
    const qsizetype lineStart = text.lastIndexOf('\n', offset - 1) + 1;
    const qsizetype line = text.left(lineStart).count('\n') + 1;
    const qsizetype column = QString::fromUtf8(text.constData() + lineStart, offset - lineStart).size() + 1;
    throw PinmarqError(QStringLiteral("The file \"%1\" is not valid XML: %2 at line %3, column %4.")
                           .arg(source, QString::fromUtf8(result.description()))
                           .arg(line)
                           .arg(column));
}

} // namespace

TLoadResult ReadGPX(QByteArray content, TCheckList& lv, TPOIList& records, const QString& source) {
    QByteArray text = XmlAsUtf8(std::move(content));
    // The parser works in the buffer and keeps pointers into it; the copy below stays for error texts.
    QByteArray buffer = text;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(buffer.data(), size_t(buffer.size()),
                                                                  pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        failParse(text, parsed, source);
    const pugi::xml_node root = doc.document_element();
    const bool ownFile = writtenByUs(root);
    for (pugi::xml_node wpt = root.first_child(); wpt; wpt = wpt.next_sibling()) {
        if (wpt.type() != pugi::node_element || !sameName(wpt.name(), "wpt"))
            continue;
        const QString detail = ownFile ? trimmedText(firstChild(wpt, "cmt")) : QString();
        AddPOI(lv, records, trimmedText(firstChild(wpt, "name")), detail,
               GPXCoordinateValue(attribute(wpt, "lon").value()),
               GPXCoordinateValue(attribute(wpt, "lat").value()));
    }
    return {true, false};
}

TLoadResult LoadGPX(TCheckList& lv, TPOIList& records, const QString& fileName) {
    lv.BeginUpdate();
    lv.Clear();
    records.Clear();
    return ReadGPX(ReadFileBytes(fileName), lv, records, fileName);
}
