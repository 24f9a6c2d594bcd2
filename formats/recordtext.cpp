#include "recordtext.h"

#include "trim.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

struct TRecordTextTables {
    struct XmlText {
        char bytes[7]; // "&quot;" is the longest, six bytes
        char length;
    };
    std::array<char, 256> roundTrip{};  // To8Bit(From8Bit(b))
    std::array<bool, 256> trimmed{};    // From8Bit(b) is removed by trimming
    std::array<XmlText, 256> xmlText{}; // AppendXmlText(From8Bit(b))
    std::array<XmlText, 256> xmlTextOfRoundTrip{}; // xmlText[roundTrip[b]]: a file byte as GPX text
    const char* fromUnicode = nullptr;  // To8Bit of each code unit (SingleByteEncoding)
    bool asciiUnchanged = true;         // To8Bit(c) == c for c below 0x80
    bool asciiBothWays = true;          // and From8Bit(c) == c
    std::array<char16_t, 256> toUnicode{}; // From8Bit(b)
    bool xmlTextKeepsPlain = false;     // xmlText[b] is b itself for every plainXmlByte b
    bool xmlTextOfRoundTripKeepsPlain = false; // the same for xmlTextOfRoundTrip
};
static_assert(sizeof(TRecordTextTables::XmlText) == 8, "entries are copied as one word");

namespace {

using XmlTable = std::array<TRecordTextTables::XmlText, 256>;

// Printable ASCII but the five characters written as entities: what stands for itself in XML text
// on a page that maps ASCII to itself.
constexpr bool plainXmlByte(int b) {
    return b >= 0x20 && b < 0x7F && b != '"' && b != '&' && b != '\'' && b != '<' && b != '>';
}

bool keepsPlainBytes(const XmlTable& table) {
    for (int b = 0; b < 256; ++b)
        if (plainXmlByte(b) && (table[b].length != 1 || table[b].bytes[0] != char(b)))
            return false;
    return true;
}

// Built from the public conversions, so that they stay the definition.
std::unique_ptr<TRecordTextTables> buildTables(int codePage) {
    auto t = std::make_unique<TRecordTextTables>();
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const QString unicode = From8Bit(QByteArrayView(&byte, 1), codePage);
        const QByteArray back = To8Bit(unicode, codePage);
        // A page that is not one unit per byte both ways cannot be done by table.
        if (unicode.size() != 1 || back.size() != 1 || unicode[0].isSurrogate())
            return nullptr;
        t->roundTrip[b] = back[0];
        t->toUnicode[b] = unicode[0].unicode();
        t->trimmed[b] = unicode[0].unicode() <= 0x20;
        QByteArray xml;
        AppendXmlText(xml, unicode);
        auto& entry = t->xmlText[b];
        if (xml.size() > 6) // MaxXmlTextSize counts six at most
            return nullptr;
        std::copy(xml.begin(), xml.end(), entry.bytes);
        entry.length = char(xml.size());
    }
    for (int b = 0; b < 256; ++b)
        t->xmlTextOfRoundTrip[b] = t->xmlText[static_cast<unsigned char>(t->roundTrip[b])];
    t->fromUnicode = SingleByteEncoding(codePage);
    if (!t->fromUnicode)
        return nullptr;
    for (int c = 0; c < 0x80; ++c) {
        t->asciiUnchanged = t->asciiUnchanged && t->fromUnicode[c] == char(c);
        t->asciiBothWays = t->asciiBothWays && t->fromUnicode[c] == char(c) && t->toUnicode[c] == c;
    }
    t->xmlTextKeepsPlain = keepsPlainBytes(t->xmlText);
    t->xmlTextOfRoundTripKeepsPlain = keepsPlainBytes(t->xmlTextOfRoundTrip);
    return t;
}

const TRecordTextTables* tablesFor(int codePage) {
    static std::mutex mutex;
    static QHash<int, std::shared_ptr<const TRecordTextTables>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(codePage);
    if (it == cache.end())
        it = cache.insert(codePage, SingleByteEncoding(codePage) ? buildTables(codePage) : nullptr);
    return it->get();
}

// Decodes one character of two or three bytes at p, of UTF-8 that QString::fromUtf8 turns into BMP
// characters one to one, and writes its byte from `map`. False for anything else (a malformed or
// overlong sequence, a surrogate, a character beyond the BMP), which then takes the general way
// with its replacement characters and surrogate pairs.
// With `shown`, also false for a character whose byte does not give it back (`back`, From8Bit of
// each byte): the record strings would not show the text.
template <bool shown>
Q_ALWAYS_INLINE bool bmpCharacterTo8Bit(const unsigned char*& p, const unsigned char* end, const char* map,
                                        const char16_t* back, char*& out) {
    const unsigned c = *p;
    char16_t u;
    if (c >= 0xC2 && c < 0xE0) {
        if (end - p < 2 || (p[1] & 0xC0) != 0x80)
            return false;
        u = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
        p += 2;
    } else if (c >= 0xE0 && c < 0xF0) {
        if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
            return false;
        u = char16_t(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
        if (u < 0x800 || QChar::isSurrogate(u))
            return false;
        p += 3;
    } else {
        return false;
    }
    *out = map[u];
    if (shown && back[static_cast<unsigned char>(*out)] != u)
        return false;
    ++out;
    return true;
}

#ifdef __SSE2__
// Copies the bytes from p to `out` sixteen at a time while `others` (the mask of the bytes of a step
// that are not copied as they are) finds none; at each byte it finds, `one` moves p and `out` past
// that byte, or returns false to give up. Stops with fewer than sixteen bytes left. `out` must have
// room for a whole step wherever p has one.
template <class Others, class One>
bool copyRuns(const unsigned char*& p, const unsigned char* end, char*& out, Others&& others, One&& one) {
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned found = others(v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v); // the run up to the byte found, and more
        if (found == 0) {
            p += 16;
            out += 16;
            continue;
        }
        const int run = std::countr_zero(found);
        p += run;
        out += run;
        if (!one())
            return false;
    }
    return true;
}
#endif

// writeFromUtf8, and with `shown` writeShownFromUtf8.
template <bool shown> char* fromUtf8(const TRecordTextTables& tables, char* out, QByteArrayView utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    // QString::fromUtf8 drops a byte-order mark at the very start; that rare case goes the long way.
    if (end - p >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return nullptr;
    // Trimming removes code units up to U+0020, which are the single bytes up to 0x20.
    while (p < end && *p <= 0x20)
        ++p;
    while (end > p && end[-1] <= 0x20)
        --end;
    const char* map = tables.fromUnicode;
    const char16_t* back = tables.toUnicode.data();
#ifdef __SSE2__
    // Runs of ASCII, sixteen bytes at a time, where the page keeps it: never more characters than
    // bytes, so `out` has room for the whole step.
    if ((shown ? tables.asciiBothWays : tables.asciiUnchanged) &&
        !copyRuns(
            p, end, out, [](__m128i v) { return unsigned(_mm_movemask_epi8(v)); },
            [&] { return bmpCharacterTo8Bit<shown>(p, end, map, back, out); }))
        return nullptr;
#endif
    while (p < end) {
        if (*p >= 0x80) {
            if (!bmpCharacterTo8Bit<shown>(p, end, map, back, out))
                return nullptr;
            continue;
        }
        *out = map[*p];
        if (shown && back[static_cast<unsigned char>(*out)] != *p)
            return nullptr;
        ++out;
        ++p;
    }
    return out;
}

// One entry copied as a whole word, its length byte included, which lies past the end returned.
char* writeEntry(char* out, const TRecordTextTables::XmlText& entry) {
    std::memcpy(out, &entry, sizeof entry);
    return out + entry.length;
}

// The entries of the bytes from p to end. When the table keeps the plain bytes, runs of them are
// copied sixteen at a time: names are mostly such runs, and a byte at a time costs a table look-up,
// a copy and an add each.
char* writeByTable(char* out, const unsigned char* p, const unsigned char* end, const XmlTable& table,
                   bool keepsPlain) {
#ifdef __SSE2__
    if (keepsPlain) {
        const __m128i space = _mm_set1_epi8(0x20);
        const __m128i del = _mm_set1_epi8(0x7F);
        const __m128i quot = _mm_set1_epi8('"');
        const __m128i amp = _mm_set1_epi8('&');
        const __m128i apos = _mm_set1_epi8('\'');
        const __m128i lt = _mm_set1_epi8('<');
        const __m128i gt = _mm_set1_epi8('>');
        const auto others = [&](__m128i v) {
            // Signed, so that bytes from 0x80 on count as below the space too.
            __m128i other = _mm_or_si128(_mm_cmplt_epi8(v, space), _mm_cmpeq_epi8(v, del));
            other = _mm_or_si128(other, _mm_or_si128(_mm_cmpeq_epi8(v, quot), _mm_cmpeq_epi8(v, amp)));
            other = _mm_or_si128(other, _mm_or_si128(_mm_cmpeq_epi8(v, apos), _mm_cmpeq_epi8(v, lt)));
            return unsigned(_mm_movemask_epi8(_mm_or_si128(other, _mm_cmpeq_epi8(v, gt))));
        };
        copyRuns(p, end, out, others, [&] {
            out = writeEntry(out, table[*p++]);
            return true;
        });
    }
#else
    Q_UNUSED(keepsPlain);
#endif
    for (; p < end; ++p)
        out = writeEntry(out, table[*p]);
    return out;
}

bool forbiddenInXml(char32_t c) {
    return (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF;
}

void appendUtf8(QByteArray& out, char32_t c) {
    char buffer[4];
    int n = 0;
    if (c < 0x80) {
        buffer[n++] = char(c);
    } else if (c < 0x800) {
        buffer[n++] = char(0xC0 | (c >> 6));
        buffer[n++] = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        buffer[n++] = char(0xE0 | (c >> 12));
        buffer[n++] = char(0x80 | ((c >> 6) & 0x3F));
        buffer[n++] = char(0x80 | (c & 0x3F));
    } else {
        buffer[n++] = char(0xF0 | (c >> 18));
        buffer[n++] = char(0x80 | ((c >> 12) & 0x3F));
        buffer[n++] = char(0x80 | ((c >> 6) & 0x3F));
        buffer[n++] = char(0x80 | (c & 0x3F));
    }
    out.append(buffer, n);
}

// Moves `begin` and `end` past the bytes the page's trim takes away at either end.
void trimByTable(const TRecordTextTables& tables, const unsigned char*& begin, const unsigned char*& end) {
    while (begin < end && tables.trimmed[*begin])
        ++begin;
    while (end > begin && tables.trimmed[end[-1]])
        --end;
}

} // namespace

void AppendXmlText(QByteArray& out, QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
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
        case '\r':
            // Every XML reader turns a raw CR, alone or before LF, into LF; as a reference it stays.
            out += "&#13;";
            break;
        default:
            appendUtf8(out, c);
        }
    }
}

TRecordText::TRecordText(int codePage) : codePage_(codePage), tables_(tablesFor(codePage)) {}

void TRecordText::appendFrom8Bit(QByteArray& out, QByteArrayView raw) const {
    if (!tables_) {
        out += To8Bit(Trimmed(From8Bit(raw, codePage_)), codePage_);
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + raw.size());
    out.truncate(writeFrom8Bit(out.data() + at, raw) - out.constData());
}

char* TRecordText::writeFrom8Bit(char* out, QByteArrayView raw) const {
    if (!tables_)
        return nullptr;
    const auto* begin = reinterpret_cast<const unsigned char*>(raw.data());
    const auto* end = begin + raw.size();
    trimByTable(*tables_, begin, end);
    for (; begin < end; ++begin)
        *out++ = tables_->roundTrip[*begin];
    return out;
}

void TRecordText::appendFromUtf8(QByteArray& out, QByteArrayView utf8) const {
    if (tables_) {
        const qsizetype at = out.size();
        out.resize(at + utf8.size());
        if (const char* end = writeFromUtf8(out.data() + at, utf8)) {
            out.truncate(end - out.constData());
            return;
        }
        out.truncate(at);
    }
    out += To8Bit(Trimmed(QString::fromUtf8(utf8)), codePage_);
}

char* TRecordText::writeFromUtf8(char* out, QByteArrayView utf8) const {
    return tables_ ? fromUtf8<false>(*tables_, out, utf8) : nullptr;
}

char* TRecordText::writeShownFromUtf8(char* out, QByteArrayView utf8) const {
    return tables_ ? fromUtf8<true>(*tables_, out, utf8) : nullptr;
}

void TRecordText::appendXmlText(QByteArray& out, QByteArrayView record) const {
    const qsizetype at = out.size();
    out.resize(at + MaxXmlTextSize(record.size()));
    out.truncate(writeXmlText(out.data() + at, record) - out.constData());
}

char* TRecordText::writeXmlText(char* out, QByteArrayView record) const {
    if (!tables_) {
        // From8Bit gives at most one code unit per byte, and a unit at most six bytes ("&quot;").
        QByteArray text;
        AppendXmlText(text, From8Bit(record, codePage_));
        std::memcpy(out, text.constData(), size_t(text.size()));
        return out + text.size();
    }
    const auto* begin = reinterpret_cast<const unsigned char*>(record.data());
    return writeByTable(out, begin, begin + record.size(), tables_->xmlText, tables_->xmlTextKeepsPlain);
}

char* TRecordText::writeXmlTextFrom8Bit(char* out, QByteArrayView raw) const {
    // One table from the file byte to its text saves the record string in between.
    const auto* begin = reinterpret_cast<const unsigned char*>(raw.data());
    const auto* end = begin + raw.size();
    trimByTable(*tables_, begin, end);
    return writeByTable(out, begin, end, tables_->xmlTextOfRoundTrip, tables_->xmlTextOfRoundTripKeepsPlain);
}
