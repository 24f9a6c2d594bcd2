#include "gpxplain.h"

#include "bytescan.h"
#include "gpxcoordinate.h"
#include "xmlnames.h"

#include <array>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace {

// The classes of bytes, looked up in one table: this runs for every byte of the file.
enum : unsigned char {
    blank = 1,       // the blanks of XML, which the parser drops where they make up a whole text
    nameStart = 2,   // names in ASCII only; the parser takes more, which is then left to it
    nameChar = 4,
    notInValue = 8,  // ends an attribute value here: a quote, "<", "&", or a blank the parser changes
};
constexpr auto byteClasses = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
        t[c] = (letter ? nameStart | nameChar : 0) | ((c >= '0' && c <= '9') || c == '-' || c == '.' ? nameChar : 0) |
               (c == ' ' || c == '\t' || c == '\n' || c == '\r' ? blank : 0) |
               (c == '"' || c == '\'' || c == '<' || c == '&' || c == '\t' || c == '\n' || c == '\r' ? notInValue : 0);
    }
    return t;
}();
bool is(char c, unsigned char byteClass) {
    return byteClasses[static_cast<unsigned char>(c)] & byteClass;
}
bool isBlank(char c) {
    return is(c, blank);
}

bool sameName(const char* p, const char* end, const char* lowerCase) {
    return SameGPXName(QByteArrayView(p, end - p), lowerCase);
}

const char* skipBlanks(const char* p, const char* end) {
    while (p < end && isBlank(*p))
        ++p;
    return p;
}

// A name at p: its end, or nullptr.
const char* nameEnd(const char* p, const char* end) {
    if (p == end || !is(*p, nameStart))
        return nullptr;
    while (++p < end && is(*p, nameChar)) {
    }
    return p;
}

// The closing `quote` of an attribute value that starts at p, or nullptr for a value that is not
// read here: one holding "<", "&", the other quote or a blank other than the space, which the parser
// would turn into one.
const char* valueEnd(const char* p, const char* end, char quote) {
    while (p < end && !is(*p, notInValue))
        ++p;
    return p < end && *p == quote ? p : nullptr;
}

struct Coordinates {
    std::string_view lon, lat;
    bool hasLon = false, hasLat = false;
};

// The attributes after an element's name, each after a blank, up to the "/>" or ">" that ends the
// start tag: returns where that ending starts, or nullptr, also for a value valueEnd does not take.
// `coordinates` gets the first "lon" and "lat" when given.
const char* attributes(const char* p, const char* end, Coordinates* coordinates) {
    for (;;) {
        const char* q = skipBlanks(p, end);
        if (q == end)
            return nullptr;
        if (*q == '>' || *q == '/')
            return q;
        const char* name = q;
        q = nameEnd(q, end);
        if (q == nullptr || name == p)
            return nullptr;
        const char* afterName = q;
        q = skipBlanks(q, end);
        if (q == end || *q != '=')
            return nullptr;
        q = skipBlanks(q + 1, end);
        if (q == end || (*q != '"' && *q != '\''))
            return nullptr;
        const char* value = q + 1;
        q = valueEnd(value, end, *q);
        if (q == nullptr)
            return nullptr;
        if (coordinates) {
            const std::string_view v(value, size_t(q - value));
            if (!coordinates->hasLon && sameName(name, afterName, "lon")) {
                coordinates->lon = v;
                coordinates->hasLon = true;
            } else if (!coordinates->hasLat && sameName(name, afterName, "lat")) {
                coordinates->lat = v;
                coordinates->hasLat = true;
            }
        }
        p = q + 1;
    }
}

// The text [p, end) as the parser gives it: nothing when it is all blanks, else with the predefined
// entities decoded, in `decoded` where there is one. False for a text the parser is left to read: a
// carriage return (line ends are normalised) or another reference.
bool characterData(const char* p, const char* end, bool hasReference, QByteArray& decoded,
                   QByteArrayView& text) {
    if (skipBlanks(p, end) == end) {
        text = {};
        return true;
    }
    if (std::memchr(p, '\r', size_t(end - p)))
        return false;
    if (!hasReference) {
        text = QByteArrayView(p, end - p);
        return true;
    }
    static constexpr struct {
        std::string_view name;
        char c;
    } entities[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
    decoded.truncate(0);
    while (p < end) {
        const char* amp = static_cast<const char*>(std::memchr(p, '&', size_t(end - p)));
        if (!amp) {
            decoded.append(p, end - p);
            break;
        }
        decoded.append(p, amp - p);
        const std::string_view rest(amp + 1, size_t(end - amp - 1));
        bool known = false;
        for (const auto& e : entities) {
            if (rest.starts_with(e.name)) {
                decoded.append(e.c);
                p = amp + 1 + e.name.size();
                known = true;
                break;
            }
        }
        if (!known)
            return false;
    }
    text = QByteArrayView(decoded);
    return true;
}

template <class Word> Word wordAt(const char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Whether the bytes at p are `literal`: two overlapping words compared, as a call of memcmp for a
// few bytes costs more than the comparison.
template <size_t N> bool startsWith(const char* p, const char* end, const char (&literal)[N]) {
    constexpr size_t n = N - 1;
    static_assert(n >= 2 && n <= 16);
    using Word = std::conditional_t<(n >= 8), quint64, std::conditional_t<(n >= 4), quint32, quint16>>;
    return end - p >= qsizetype(n) && wordAt<Word>(p) == wordAt<Word>(literal) &&
           wordAt<Word>(p + n - sizeof(Word)) == wordAt<Word>(literal + n - sizeof(Word));
}

// Character data from p that ends at `close` (an end tag) with nothing to decode: the text as
// characterData gives it, and p moved past the end tag. False for anything else.
template <size_t N>
bool plainTextElement(const char*& p, const char* end, const char (&close)[N], QByteArrayView& text) {
    const char* q = FindFirstOf<'<', '&', '\r'>(p, end);
    if (!startsWith(q, end, close))
        return false;
    text = skipBlanks(p, q) == q ? QByteArrayView() : QByteArrayView(p, q - p);
    p = q + N - 1;
    return true;
}

// The layout that nearly every file has, written exactly so: `<wpt lat=".." lon="..">`, then a
// `<name>` and perhaps a `<cmt>` of plain character data, each after blanks, and `</wpt>`. It is read
// here in one go, without the general steps and their searches; anything else returns false with
// nothing read, and the general steps take it from the same place. What is read is what the general
// steps give for the same bytes.
bool regularWaypoint(const char*& pos, const char* end, bool withCmt, TGPXWaypoint& waypoint) {
    const char* p = pos;
    if (!startsWith(p, end, "<wpt lat=\""))
        return false;
    p += 10;
    const char* const latEnd = valueEnd(p, end, '"');
    if (!latEnd || !startsWith(latEnd, end, "\" lon=\""))
        return false;
    const std::string_view lat(p, size_t(latEnd - p));
    p = latEnd + 7;
    const char* const lonEnd = valueEnd(p, end, '"');
    if (!lonEnd || !startsWith(lonEnd, end, "\">"))
        return false;
    const std::string_view lon(p, size_t(lonEnd - p));
    p = skipBlanks(lonEnd + 2, end);
    QByteArrayView name, cmt;
    if (!startsWith(p, end, "<name>"))
        return false;
    p += 6;
    if (!plainTextElement(p, end, "</name>", name))
        return false;
    p = skipBlanks(p, end);
    if (withCmt && startsWith(p, end, "<cmt>")) {
        p += 5;
        if (!plainTextElement(p, end, "</cmt>", cmt))
            return false;
        p = skipBlanks(p, end);
    }
    if (!startsWith(p, end, "</wpt>"))
        return false;
    waypoint.name = name;
    waypoint.cmt = cmt;
    waypoint.long_ = GPXCoordinateValue(lon);
    waypoint.lat = GPXCoordinateValue(lat);
    pos = p + 6;
    return true;
}

} // namespace

// Moves past the content of an element whose start tag ends just before p, and past its end tag:
// text and nested elements of the plain kind. False for anything else.
bool TPlainWaypoints::skipContent(const char*& p, const char* end, const char* name, qsizetype nameLength) {
    open_.clear();
    open_.emplace_back(name, nameLength);
    while (!open_.empty()) {
        // The parser takes any text; entities it does not know it leaves as they are.
        const char* q = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)));
        if (!q || ++q == end)
            return false;
        if (*q == '/') {
            const auto [open, length] = open_.back();
            ++q;
            if (end - q <= length || std::memcmp(q, open, size_t(length)) != 0 || q[length] != '>')
                return false;
            p = q + length + 1;
            open_.pop_back();
            continue;
        }
        // Comments and CDATA sections in what is passed over run to their first end, as the parser
        // reads them; a long track may hold some.
        const std::string_view rest(q, size_t(end - q));
        if (rest.starts_with("!--") || rest.starts_with("![CDATA[")) {
            const std::string_view close = rest[1] == '-' ? "-->" : "]]>";
            const size_t closeAt = rest.find(close, rest[1] == '-' ? 3 : 8);
            if (closeAt == std::string_view::npos)
                return false;
            p = q + closeAt + close.size();
            continue;
        }
        const char* const child = q;
        const char* const childEnd = nameEnd(q, end);
        if (childEnd == nullptr)
            return false; // an instruction, a declaration or no name
        q = attributes(childEnd, end, nullptr);
        if (q == nullptr)
            return false;
        if (*q == '/') {
            if (end - q < 2 || q[1] != '>')
                return false;
            p = q + 2;
            continue;
        }
        open_.emplace_back(child, childEnd - child);
        p = q + 1;
    }
    return true;
}

// The character data of an element whose start tag ends just before p, up to its end tag, which
// must follow as written: false for an element with more inside, or with text the parser is left to.
bool TPlainWaypoints::textElement(const char*& p, const char* end, const char* name, qsizetype nameLength,
                                  QByteArray& decoded, QByteArrayView& text) {
    const char* const data = p;
    const char* q = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)));
    if (q == nullptr)
        return false;
    const bool hasReference = std::memchr(p, '&', size_t(q - p)) != nullptr;
    if (end - q < nameLength + 3 || q[1] != '/' || std::memcmp(q + 2, name, size_t(nameLength)) != 0 ||
        q[2 + nameLength] != '>')
        return false;
    if (!characterData(data, q, hasReference, decoded, text))
        return false;
    p = q + nameLength + 3;
    return true;
}

TPlainWaypoints::TStep TPlainWaypoints::Read(QByteArrayView text, qsizetype& pos, qsizetype end, bool withCmt,
                                             TGPXWaypoint& waypoint, QByteArrayView& author) {
    const char* const textEnd = text.data() + end;
    const char* p = skipBlanks(text.data() + pos, textEnd);
    if (p == textEnd) {
        pos = end;
        return TStep::Blanks;
    }
    if (*p != '<')
        return TStep::Other;
    if (regularWaypoint(p, textEnd, withCmt, waypoint)) {
        pos = p - text.data();
        return TStep::Waypoint;
    }
    const char* const name = p + 1;
    const char* q = nameEnd(name, textEnd);
    if (q == nullptr)
        return TStep::Other;
    const qsizetype nameLength = q - name;
    const bool isWpt = sameName(name, q, "wpt");
    Coordinates coordinates;
    q = attributes(q, textEnd, isWpt ? &coordinates : nullptr);
    if (q == nullptr)
        return TStep::Other;
    const bool empty = *q == '/';
    if (empty && (textEnd - q < 2 || q[1] != '>'))
        return TStep::Other;
    q += empty ? 2 : 1;

    if (!isWpt) {
        if (sameName(name, name + nameLength, "author")) {
            author = {};
            if (!empty && !textElement(q, textEnd, name, nameLength, author_, author))
                return TStep::Other;
            pos = q - text.data();
            return TStep::Author;
        }
        if (!empty && !skipContent(q, textEnd, name, nameLength))
            return TStep::Other;
        pos = q - text.data();
        return TStep::Element;
    }

    waypoint.name = {};
    waypoint.cmt = {};
    waypoint.long_ = GPXCoordinateValue(coordinates.lon);
    waypoint.lat = GPXCoordinateValue(coordinates.lat);
    if (empty) {
        pos = q - text.data();
        return TStep::Waypoint;
    }
    bool hasName = false, hasCmt = !withCmt;
    for (;;) {
        q = skipBlanks(q, textEnd);
        if (q == textEnd || *q != '<')
            return TStep::Other;
        ++q;
        if (q < textEnd && *q == '/') {
            // Only the waypoint's own end tag, exactly as it began.
            ++q;
            if (textEnd - q <= nameLength || std::memcmp(q, name, size_t(nameLength)) != 0 || q[nameLength] != '>')
                return TStep::Other;
            pos = q + nameLength + 1 - text.data();
            return TStep::Waypoint;
        }
        const char* const child = q;
        const char* const childEnd = nameEnd(q, textEnd);
        if (childEnd == nullptr)
            return TStep::Other;
        q = attributes(childEnd, textEnd, nullptr);
        if (q == nullptr)
            return TStep::Other;
        const bool isName = !hasName && sameName(child, childEnd, "name");
        const bool isCmt = !isName && !hasCmt && sameName(child, childEnd, "cmt");
        hasName = hasName || isName;
        hasCmt = hasCmt || isCmt;
        if (*q == '/') {
            if (textEnd - q < 2 || q[1] != '>')
                return TStep::Other;
            q += 2;
            continue;
        }
        ++q;
        const qsizetype childLength = childEnd - child;
        if (isName ? !textElement(q, textEnd, child, childLength, name_, waypoint.name)
            : isCmt ? !textElement(q, textEnd, child, childLength, cmt_, waypoint.cmt)
                    : !skipContent(q, textEnd, child, childLength))
            return TStep::Other;
    }
}
