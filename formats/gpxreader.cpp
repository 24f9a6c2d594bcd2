#include "gpxreader.h"

#include "error.h"
#include "gpxcoordinate.h"
#include "gpxplain.h"
#include "readfile.h"
#include "recordtext.h"
#include "trim.h"
#include "xmlencoding.h"
#include "xmlnames.h"
#include "xmlposition.h"
#include "xmlruns.h"

#include <optional>
#include <pugixml.hpp>

namespace {

// SameGPXName for a name as the parser gives it, zero-terminated, without measuring it first.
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
    pugi::xml_node second = first.next_sibling();
    while (second && second.type() != pugi::node_pcdata && second.type() != pugi::node_cdata)
        second = second.next_sibling();
    if (!second)
        return QByteArrayView(first.value()); // the common case, without a copy
    joined = first.value();
    for (pugi::xml_node n = second; n; n = n.next_sibling())
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            joined += n.value();
    return QByteArrayView(joined);
}

// Compared as written: a blank around the name makes it another author.
bool writtenByUs(QByteArrayView authorText) {
    return SameGPXName(authorText, "pinmarq");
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

[[noreturn]] void failParse(QByteArrayView text, qsizetype offset, const char* description,
                            const QString& source) {
    throw PinmarqError(QStringLiteral("The file \"%1\" is not valid XML: %2 at %3.")
                           .arg(source, QString::fromUtf8(description), XmlPosition(text, offset)));
}

// A part of the root's content parsed as the document it would be alone: the root's start tag, the
// part, and the root's end tag unless the part runs to the end of the text. Inside a root element
// the parser takes what it takes in the whole document, and rejects what it rejects there, such as
// a document type declaration, which a fragment would let through.
class RootPart {
public:
    RootPart(QByteArrayView text, const TRootContent& root) : text_(text), root_(root) {}

    pugi::xml_parse_result parse(qsizetype begin, qsizetype end) {
        const bool toTheEnd = end == text_.size();
        buffer_.truncate(0); // keeps the capacity
        buffer_.append(root_.startTag).append(text_.sliced(begin, end - begin));
        if (!toTheEnd)
            buffer_.append("</").append(root_.name).append('>');
        begin_ = begin;
        return doc_.load_buffer_inplace(buffer_.data(), size_t(buffer_.size()), pugi::parse_default,
                                        pugi::encoding_utf8);
    }
    pugi::xml_node root() const { return doc_.document_element(); }
    // Where an error the parser reported lies in the text.
    qsizetype textOffset(ptrdiff_t offset) const {
        return offset < root_.startTag.size() ? root_.begin - root_.startTag.size()
                                              : begin_ + (offset - root_.startTag.size());
    }

private:
    QByteArrayView text_;
    const TRootContent& root_;
    QByteArray buffer_;
    pugi::xml_document doc_;
    qsizetype begin_ = 0;
};

// Whether an error in a run is the document's own. A run ends just after a "</wpt>"; when that one
// lies inside a comment, a CDATA section, a processing instruction or an attribute value, the parser
// reports that construct as unclosed, and when it closes an element nested deeper, the root's end
// tag after the run does not match. Any other error, before the end of the run, is the same in the
// whole document, and reading need not copy the rest of a large file to find it.
bool decides(const pugi::xml_parse_result& parsed, qsizetype at, qsizetype runEnd) {
    switch (parsed.status) {
    case pugi::status_bad_comment:
    case pugi::status_bad_cdata:
    case pugi::status_bad_pi:
    case pugi::status_bad_attribute:
    case pugi::status_bad_doctype:
        return false;
    default:
        return at < runEnd;
    }
}

// The children of the root a run at a time, so that no document of the whole file is built. False
// when the document is not one this way follows; a malformed document raises the error the whole
// document gives, after calling `restart` if waypoints were passed on.
bool readByChildren(QByteArrayView text, const std::function<void(const TGPXWaypoint&)>& waypoint,
                    const std::function<void()>& restart, const QString& source, TGPXParsing parsing) {
    const auto root = FindRootContent(text);
    if (!root)
        return false;
    // Runs of some ten thousand bytes keep the memory of each document small enough for the
    // allocator to reuse it rather than give it back to the system and fault it in again.
    constexpr qsizetype runLength = 1 << 14;
    RootPart part(text, *root);
    WaypointReader reader;
    TPlainWaypoints plain;
    TGPXWaypoint plainWaypoint;
    QByteArray joined;
    bool started = false;
    // The author decides about every waypoint, but may come after some of them. Waypoints are read
    // as soon as they come, and only an own-file author after the first waypoint needs a second pass.
    std::optional<bool> knownOwnFile;
    for (;;) {
        bool authorFound = false;
        bool ownFile = knownOwnFile.value_or(false);
        bool lateOwnFile = false;
        // The first author decides.
        const auto noteAuthor = [&](QByteArrayView author) {
            if (authorFound)
                return;
            authorFound = true;
            if (!knownOwnFile && writtenByUs(author)) {
                lateOwnFile = started;
                ownFile = true;
            }
        };
        for (qsizetype pos = root->begin; pos < root->end && !lateOwnFile;) {
            // Plain waypoints need no parser; it starts where they end.
            if (parsing == TGPXParsing::PlainFirst) {
                TPlainWaypoints::TStep step;
                QByteArrayView author;
                while (!lateOwnFile && (step = plain.Read(text, pos, root->end, ownFile, plainWaypoint, author)) !=
                                           TPlainWaypoints::TStep::Other) {
                    if (step == TPlainWaypoints::TStep::Waypoint) {
                        started = true;
                        waypoint(plainWaypoint);
                    } else if (step == TPlainWaypoints::TStep::Author) {
                        noteAuthor(author);
                    } else if (step == TPlainWaypoints::TStep::Blanks) {
                        break;
                    }
                }
                if (lateOwnFile || pos >= root->end)
                    break;
            }
            // A run that does not parse may end inside a comment, a CDATA section or an element that
            // holds a "</wpt>", or be malformed: longer runs from the same place are tried until one
            // parses or the rest of the document has been, which decides.
            qsizetype next;
            for (qsizetype length = runLength;; length *= 2) {
                next = RunEnd(text, *root, pos, length, "</wpt>");
                // Without waypoints further on, the run ends after any ">": an element far larger
                // than a run, such as a long track, is then parsed in ever longer runs, and an error
                // early in it is found without copying the rest of the file.
                if (next == root->end && root->end - pos > length) {
                    const qsizetype tagEnd = text.indexOf('>', pos + length);
                    if (tagEnd >= 0 && tagEnd < root->end)
                        next = tagEnd + 1;
                }
                if (next == root->end)
                    next = text.size();
                const pugi::xml_parse_result parsed = part.parse(pos, next);
                if (parsed)
                    break;
                if (next == text.size() || decides(parsed, part.textOffset(parsed.offset), next)) {
                    if (started)
                        restart();
                    failParse(text, part.textOffset(parsed.offset), parsed.description(), source);
                }
            }
            for (pugi::xml_node n = part.root().first_child(); !lateOwnFile && n; n = n.next_sibling()) {
                if (n.type() != pugi::node_element)
                    continue;
                if (sameName(n.name(), "wpt")) {
                    started = true;
                    waypoint(reader.read(n, ownFile));
                } else if (sameName(n.name(), "author")) {
                    noteAuthor(textOf(n, joined));
                }
            }
            pos = next;
        }
        if (!lateOwnFile)
            return true;
        restart();
        started = false;
        knownOwnFile = true;
    }
}

} // namespace

void ForEachGPXWaypoint(QByteArrayView text, const std::function<void(const TGPXWaypoint&)>& waypoint,
                        const std::function<void()>& restart, const QString& source, TGPXParsing parsing) {
    if (parsing != TGPXParsing::WholeDocument && readByChildren(text, waypoint, restart, source, parsing))
        return;
    // The parser works in place, and errors are located in the text as it was.
    QByteArray buffer(text.data(), text.size());
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(buffer.data(), size_t(buffer.size()),
                                                                  pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        failParse(text, qsizetype(parsed.offset), parsed.description(), source);
    const pugi::xml_node root = doc.document_element();
    QByteArray joined;
    const bool ownFile = writtenByUs(textOf(firstChild(root, "author"), joined));
    WaypointReader reader;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && sameName(n.name(), "wpt"))
            waypoint(reader.read(n, ownFile));
}

TReadResult ReadGPX(const QByteArray& content, const QString& source, TGPXParsing parsing) {
    const QByteArray text = XmlAsUtf8(content);
    TReadResult result;
    const TRecordText recordText;
    TRecordStrings strings;
    ForEachGPXWaypoint(
        text,
        [&](const TGPXWaypoint& w) {
            // The record shows its strings where they give back the texts, as AddPOI finds.
            if (strings.MakeShownFromUtf8(recordText, w.name, w.cmt)) {
                result.records.Add(strings.Name(), strings.Id(), w.long_, w.lat);
            } else {
                result.AddPOI(Trimmed(QString::fromUtf8(w.name)), Trimmed(QString::fromUtf8(w.cmt)), w.long_,
                              w.lat);
            }
        },
        [&] { result.Truncate(0); }, source, parsing);
    return result;
}

TReadResult LoadGPX(const QString& fileName) {
    const TFileContent content(fileName);
    return content.Checked([&] { return ReadGPX(content.Bytes(), fileName); });
}
