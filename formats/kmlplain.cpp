/*
 * Reads plain KML straight from its bytes, handing the points of each Placemark to a TPOIAppender,
 * and gives up with false on markup it does not handle. One cursor walks the text while start and
 * end tags push and pop a stack of element kinds. Character data is gathered only where the top
 * kind wants it, and closing an element puts it to use. Errors in coordinates are held back until
 * the whole text has been walked, because giving up takes precedence over them.
 */
#include "kmlplain.h"

#include "error.h"
#include "kmlpoint.h"
#include "poiappender.h"
#include "xmlposition.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// What an element means where it stands, not by its name alone: a "name" is Name only directly in
// a Placemark. Outside covers the elements around Placemarks, and also the state with no element
// open. Below an Ignored element open() makes everything Ignored, so a whole subtree is passed
// over.
enum class Kind { Outside, Placemark, Name, ExtendedData, IdData, Value, Point, MultiGeometry, Coordinates, Ignored };

// The four blanks of XML. std::isspace would take in more and depends on the locale.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}
// Names are ASCII only here. Another byte ends the name early, and the caller then finds no valid
// character after it and gives up.
bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

struct Element {
    Kind kind;
    // As written, prefix included, since the end tag must repeat it exactly. It is a view into the
    // text.
    std::string_view name;
    // Children already seen that only the first of counts.
    bool nameSeen = false, extendedDataSeen = false, idDataSeen = false, valueSeen = false, coordinatesSeen = false;
    bool emptyCoordinates = false; // a Point's coordinates hold nothing but blanks
};

struct NoPlainWay {}; // thrown inside, to leave the text to the parser

// Good for one read(), which leaves the cursor at the end. It keeps pointers into the text and
// references to the source name and the appender, so all three must outlive it.
class PlainKml {
public:
    PlainKml(QByteArrayView text, const QString& source, TPOIAppender& appender)
        : p_(text.data()), begin_(text.data()), end_(text.data() + text.size()), source_(source), appender_(appender) {}

    void read() {
        if (std::memchr(begin_, 0, size_t(end_ - begin_)))
            throw NoPlainWay();
        bool rootSeen = false;
        while (p_ < end_) {
            if (*p_ != '<') {
                text();
                continue;
            }
            if (at("<?")) {
                // The declaration only where it belongs; the parser decides about any other.
                if (p_ != begin_ && at("<?xml") && p_ + 5 < end_ && (isSpace(p_[5]) || p_[5] == '?'))
                    throw NoPlainWay();
                skipPast("?>", 2);
            }
            else if (at("<!--"))
                skipPast("-->", 4);
            else if (at("<![CDATA["))
                cdata();
            else if (at("</"))
                endTag();
            else if (p_ + 1 < end_ && isNameStart(p_[1])) {
                if (stack_.empty() && rootSeen)
                    throw NoPlainWay(); // a second root
                rootSeen = true;
                startTag();
            } else {
                // A "<!DOCTYPE" ends here as well. No entity can therefore have been declared in a
                // text that is read to its end, and the five predefined names are enough for
                // reference().
                throw NoPlainWay();
            }
        }
        // Tested before `error_`, so a text that ends with elements still open is given up even
        // when a bad point was noted in it.
        if (!stack_.empty() || !rootSeen)
            throw NoPlainWay();
        if (error_)
            throw PinmarqError(*error_);
        const QByteArrayView text(begin_, end_ - begin_);
        // Told only now, so a text given up midway adds no skipped Points to the appender. The
        // line is worked out just for the entries that are shown, and the others get an empty
        // string.
        for (const char* at : skipped_)
            appender_.Skip(appender_.Skipped().count < TSkippedEntries::kShown ? XmlLine(text, at - begin_) : QString());
    }

private:
    bool at(const char* s) const {
        const size_t n = std::strlen(s);
        return size_t(end_ - p_) >= n && std::memcmp(p_, s, n) == 0;
    }
    // The search starts behind the opening's `openLength` bytes, so "<!-->" does not count as a
    // whole comment. A length of 2 marks a processing instruction.
    void skipPast(const char* close, size_t openLength) {
        const std::string_view rest(p_ + openLength, size_t(end_ - p_) - openLength);
        const size_t at = rest.find(close);
        if (at == std::string_view::npos)
            throw NoPlainWay();
        if (openLength == 2 && (at == 0 || !isNameStart(rest[0])))
            throw NoPlainWay(); // a processing instruction starts with its target's name
        p_ = rest.data() + at + std::strlen(close);
    }
    std::string_view name() {
        const char* start = p_;
        while (p_ < end_ && isNameChar(*p_))
            ++p_;
        if (start == p_ || !isNameStart(*start))
            throw NoPlainWay();
        return std::string_view(start, size_t(p_ - start));
    }
    void skipSpace() {
        while (p_ < end_ && isSpace(*p_))
            ++p_;
    }
    // Compares what follows the last colon, so "kml:Placemark" counts as "Placemark". The
    // namespace behind the prefix is not looked up.
    static bool isLocal(std::string_view name, const char* local) {
        const size_t colon = name.rfind(':');
        if (colon != std::string_view::npos)
            name.remove_prefix(colon + 1);
        return name == local;
    }

    // Appends the decoded reference at p_ ("&...;") to `out`.
    void reference(std::string& out) {
        // The longest reference accepted, "&#x" with seven digits and ";", takes 11 bytes, so 12
        // are enough and a stray "&" does not search far.
        const char* semicolon = static_cast<const char*>(std::memchr(p_, ';', size_t(std::min<ptrdiff_t>(end_ - p_, 12))));
        if (!semicolon)
            throw NoPlainWay();
        const std::string_view ref(p_ + 1, size_t(semicolon - p_ - 1));
        p_ = semicolon + 1;
        if (ref == "lt")
            out += '<';
        else if (ref == "gt")
            out += '>';
        else if (ref == "amp")
            out += '&';
        else if (ref == "quot")
            out += '"';
        else if (ref == "apos")
            out += '\'';
        else if (ref.size() >= 2 && ref[0] == '#')
            appendCodePoint(out, characterReference(ref.substr(1)));
        else
            throw NoPlainWay();
    }
    static char32_t characterReference(std::string_view digits) {
        // front() needs a character here, which reference() ensures by asking for "#" and at least
        // one more.
        const bool hex = digits.front() == 'x';
        if (hex)
            digits.remove_prefix(1);
        // Seven hex digits fill 28 bits, so `c` cannot overflow before the range is tested below.
        if (digits.empty() || digits.size() > 7)
            throw NoPlainWay();
        char32_t c = 0;
        for (const char d : digits) {
            int v;
            if (d >= '0' && d <= '9')
                v = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                v = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                v = d - 'A' + 10;
            else
                throw NoPlainWay();
            c = c * (hex ? 16 : 10) + char32_t(v);
        }
        // XML allows none of these as a character: zero, the surrogates, and values beyond the end
        // of Unicode.
        if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            throw NoPlainWay();
        return c;
    }
    // Writes UTF-8 in one to four bytes. U+20AC takes the third branch and becomes E2 82 AC.
    static void appendCodePoint(std::string& out, char32_t c) {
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
    // Line ends as the parser gives them: CR LF and a lone CR become LF.
    static void appendNormalised(std::string& out, std::string_view s) {
        for (;;) {
            const size_t cr = s.find('\r');
            // Without a CR this appends all that is left. "a\r\nb\rc" comes out as "a\nb\nc" in
            // three rounds.
            out.append(s.substr(0, cr));
            if (cr == std::string_view::npos)
                return;
            out += '\n';
            s.remove_prefix(cr + 1 < s.size() && s[cr + 1] == '\n' ? cr + 2 : cr + 1);
        }
    }

    Kind top() const { return stack_.empty() ? Kind::Outside : stack_.back().kind; }
    bool collecting() const {
        const Kind k = top();
        return k == Kind::Name || k == Kind::Value || k == Kind::Coordinates;
    }

    // Character data up to the next markup. Text of blanks alone is no text to the parser.
    void text() {
        const char* start = p_;
        const char* lt = static_cast<const char*>(std::memchr(p_, '<', size_t(end_ - p_)));
        const char* stop = lt ? lt : end_;
        // Between the root and the edges of the text only blanks may stand, and not even a
        // reference to one.
        if (stack_.empty()) {
            for (const char* q = start; q < stop; ++q)
                if (!isSpace(*q))
                    throw NoPlainWay(); // text outside the root
            p_ = stop;
            return;
        }
        // Only collected text needs to know whether it is blank; it goes straight into text_ and is
        // taken back when it is.
        const bool collect = collecting();
        // An element's text can come in several runs, split by comments, CDATA or child elements.
        // Only this run is taken back, not what earlier ones gathered.
        const size_t mark = text_.size();
        bool blank = true;
        std::string decoded;
        while (p_ < stop) {
            const char* amp = static_cast<const char*>(std::memchr(p_, '&', size_t(stop - p_)));
            const char* runEnd = amp ? amp : stop;
            if (collect) {
                for (const char* q = p_; q < runEnd && blank; ++q)
                    blank = isSpace(*q);
                appendNormalised(text_, std::string_view(p_, size_t(runEnd - p_)));
            }
            p_ = runEnd;
            if (amp) {
                decoded.clear();
                // Decoded even where nothing is collected, so that a bad reference anywhere makes
                // the reader give up.
                reference(decoded);
                // A reference counts as text even when it stands for a blank. It is also appended
                // without normalising, so "&#13;" stays a CR, as XML has it.
                blank = false;
                if (collect)
                    text_ += decoded;
            }
        }
        if (collect && blank)
            text_.resize(mark);
    }
    void cdata() {
        const std::string_view rest(p_ + 9, size_t(end_ - p_) - 9);
        const size_t close = rest.find("]]>");
        if (close == std::string_view::npos || stack_.empty())
            throw NoPlainWay();
        // Unlike in text(), a section of blanks alone is kept, and "&" is an ordinary character.
        if (collecting())
            appendNormalised(text_, rest.substr(0, close));
        p_ = rest.data() + close + 3;
    }

    void startTag() {
        ++p_;
        const char* const nameAt = p_;
        const std::string_view elementName = name();
        // An element opens with its name, as the parser has it: past the limit it is refused
        // whatever follows, also a start tag that goes wrong.
        if (stack_.size() >= size_t(kMaxKmlDepth))
            throw PinmarqError(KmlError(source_, QByteArrayView(begin_, end_ - begin_), nameAt - begin_, KmlTooDeep()));
        // Attributes: only a Data element's "name" matters.
        std::optional<std::string> dataName;
        for (;;) {
            const char* before = p_;
            skipSpace();
            if (p_ >= end_)
                throw NoPlainWay();
            if (*p_ == '>' || *p_ == '/')
                break;
            if (p_ == before)
                throw NoPlainWay(); // attributes are separated by blanks
            const std::string_view attribute = name();
            skipSpace();
            if (p_ >= end_ || *p_ != '=')
                throw NoPlainWay();
            ++p_;
            skipSpace();
            if (p_ >= end_ || (*p_ != '"' && *p_ != '\''))
                throw NoPlainWay();
            const char quote = *p_++;
            std::string value;
            for (;;) {
                if (p_ >= end_ || *p_ == '<')
                    throw NoPlainWay();
                if (*p_ == quote) {
                    ++p_;
                    break;
                }
                if (*p_ == '&') {
                    reference(value);
                    continue;
                }
                // The parser turns the blanks of attribute values into spaces.
                value += isSpace(*p_) ? ' ' : *p_;
                ++p_;
            }
            // Compared with its prefix, unlike element names, so "x:name" does not count.
            if (attribute == "name" && !dataName)
                dataName = std::move(value);
        }
        // An empty element passes through open() and close() like any other, so "<Point/>" is
        // noted as a Point without coordinates.
        const bool empty = *p_ == '/';
        if (empty && (++p_ >= end_ || *p_ != '>'))
            throw NoPlainWay();
        ++p_;
        open(elementName, nameAt, dataName && *dataName == "id");
        if (empty)
            close();
    }
    void endTag() {
        p_ += 2;
        const std::string_view elementName = name();
        skipSpace();
        if (p_ >= end_ || *p_ != '>' || stack_.empty() || stack_.back().name != elementName)
            throw NoPlainWay();
        ++p_;
        close();
    }

    void open(std::string_view name, const char* nameAt, bool idData) {
        Kind kind = Kind::Ignored;
        Element* parent = stack_.empty() ? nullptr : &stack_.back();
        switch (parent ? parent->kind : Kind::Outside) {
        case Kind::Outside:
            // Elements around a Placemark stay Outside, so Placemarks are found at any depth of
            // folders. One inside another Placemark matches no case below and is Ignored.
            kind = isLocal(name, "Placemark") ? Kind::Placemark : Kind::Outside;
            break;
        case Kind::Placemark:
            if (isLocal(name, "name") && !parent->nameSeen)
                kind = Kind::Name, parent->nameSeen = true;
            else if (isLocal(name, "ExtendedData") && !parent->extendedDataSeen)
                kind = Kind::ExtendedData, parent->extendedDataSeen = true;
            else if (isLocal(name, "Point"))
                kind = Kind::Point;
            else if (isLocal(name, "MultiGeometry"))
                kind = Kind::MultiGeometry;
            break;
        case Kind::ExtendedData:
            if (isLocal(name, "Data") && idData && !parent->idDataSeen)
                kind = Kind::IdData, parent->idDataSeen = true;
            break;
        case Kind::IdData:
            if (isLocal(name, "value") && !parent->valueSeen)
                kind = Kind::Value, parent->valueSeen = true;
            break;
        case Kind::Point:
            if (isLocal(name, "coordinates") && !parent->coordinatesSeen)
                kind = Kind::Coordinates, parent->coordinatesSeen = true;
            break;
        case Kind::MultiGeometry:
            if (isLocal(name, "Point"))
                kind = Kind::Point;
            else if (isLocal(name, "MultiGeometry"))
                kind = Kind::MultiGeometry;
            break;
        default:
            break;
        }
        // One set of buffers is enough because Placemarks never nest here. Clearing them keeps a
        // Placemark without a name or id from taking over the previous one's.
        if (kind == Kind::Placemark) {
            name_.clear();
            id_.clear();
            points_.clear();
        }
        // These three share `text_`, which works because their children are Ignored and none of
        // them can be open inside another.
        if (kind == Kind::Name || kind == Kind::Value || kind == Kind::Coordinates)
            text_.clear();
        // Pushed only after the parent's flags are set, as push_back may move the elements and
        // leave `parent` dangling.
        stack_.push_back({kind, name});
        nameAt_.push_back(nameAt);
    }
    void close() {
        // Copied because the pop destroys it. After the pop, back() is the parent, which the
        // Coordinates case relies on to mark its Point.
        const Element e = stack_.back();
        const char* const nameAt = nameAt_.back();
        stack_.pop_back();
        nameAt_.pop_back();
        switch (e.kind) {
        case Kind::Name:
            name_ = text_;
            break;
        case Kind::Value:
            id_ = text_;
            break;
        case Kind::Coordinates:
            if (KmlPointIsEmpty(text_) && !stack_.empty())
                stack_.back().emptyCoordinates = true;
            if (!error_ && !KmlPointIsEmpty(text_)) {
                QString cause;
                const std::optional<KmlPoint> point = ReadKmlPoint(text_, cause);
                if (point)
                    points_.push_back(*point);
                else
                    fail(nameAt, cause);
            }
            break;
        case Kind::Point:
            // A Point without coordinates is allowed and holds no place: passed over, and told
            // where, in the order of the Points as the tree reader meets them.
            if (!error_ && (!e.coordinatesSeen || e.emptyCoordinates))
                skipped_.push_back(nameAt);
            break;
        case Kind::Placemark:
            // Done at the end tag because the name and the id may follow the Point. Each point
            // becomes a POI of its own, so a MultiGeometry of two Points gives two with the same
            // name and id. After an error nothing more is added.
            if (!error_)
                for (const KmlPoint& point : points_)
                    appender_.AddUtf8(QByteArrayView(name_.data(), qsizetype(name_.size())),
                                      QByteArrayView(id_.data(), qsizetype(id_.size())), point.long_, point.lat);
            break;
        default:
            break;
        }
    }
    // The first KML error, raised once the text is known to be well-formed.
    void fail(const char* at, const QString& cause) {
        // Only the first error is kept, and close() reads no further points once it is set. The
        // depth error in startTag() does not pass through here and is raised at once.
        if (!error_)
            error_ = KmlError(source_, QByteArrayView(begin_, end_ - begin_), at - begin_, cause);
    }

    const char* p_;
    const char* const begin_;
    const char* const end_;
    const QString& source_;
    TPOIAppender& appender_;
    std::vector<Element> stack_;
    // Grows and shrinks in step with `stack_`: where each open element's name stands, from which
    // errors and skipped Points get their position.
    std::vector<const char*> nameAt_;
    std::string text_, name_, id_;
    std::vector<KmlPoint> points_;
    std::vector<const char*> skipped_; // Points without coordinates, where their names stand
    std::optional<QString> error_;
};

} // namespace

// After false the appender may already hold POIs, since close() adds them as each Placemark ends,
// before a later spot makes the reader give up. A PinmarqError is not caught here and reaches the
// caller.
bool ReadPlainKML(QByteArrayView text, const QString& source, TPOIAppender& appender) {
    try {
        PlainKml(text, source, appender).read();
        return true;
    } catch (const NoPlainWay&) {
        return false;
    }
}

bool ReadPlainKML(QByteArrayView text, const QString& source, TReadResult& result) {
    TPOIAppender appender(result);
    return ReadPlainKML(text, source, appender);
}
