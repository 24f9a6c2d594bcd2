#include "dump.h"
#include "error.h"

#include <QStringDecoder>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <array>
#include <cstring>
#include <memory>
#include <pcre2.h>

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isStrictUtf8(QByteArrayView text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        // Plain ASCII runs are the rule; test eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t block;
            std::memcpy(&block, p, 8);
            if (block & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        p += length;
    }
    return true;
}

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// Boyer-Moore-Horspool search for an ASCII text, letters compared without regard to case.
class CaseBlindSearch {
public:
    explicit CaseBlindSearch(QByteArrayView sought) : sought_(sought) {
        const size_t m = size_t(sought.size());
        skip_.fill(m);
        for (size_t i = 0; i + 1 < m; ++i) {
            const char c = lowerAscii(sought[qsizetype(i)]);
            skip_[static_cast<unsigned char>(c)] = m - 1 - i;
            if (c >= 'a' && c <= 'z')
                skip_[static_cast<unsigned char>(c - 32)] = m - 1 - i;
        }
    }

    const char* find(const char* from, const char* end) const {
        const size_t m = size_t(sought_.size());
        while (size_t(end - from) >= m) {
            size_t i = m;
            while (i > 0 && lowerAscii(from[i - 1]) == lowerAscii(sought_[qsizetype(i - 1)]))
                --i;
            if (i == 0)
                return from;
            from += skip_[static_cast<unsigned char>(from[m - 1])];
        }
        return nullptr;
    }

private:
    QByteArrayView sought_;
    std::array<size_t, 256> skip_;
};

// Replaces every occurrence from left to right; inserted text is not searched again.
void replaceIgnoringCase(QByteArray& text, QByteArrayView sought, QByteArrayView replacement) {
    const CaseBlindSearch search(sought);
    const char* const begin = text.constData();
    const char* const end = begin + text.size();
    const char* copied = begin;
    QByteArray out;
    while (const char* found = search.find(copied, end)) {
        if (out.isNull())
            out.reserve(text.size() + 64);
        out.append(copied, found - copied);
        out.append(replacement);
        copied = found + sought.size();
    }
    if (out.isNull())
        return;
    out.append(copied, end - copied);
    text = std::move(out);
}

// A compiled expression for UTF-8 text. "." stops at CR and LF alike, so a match cannot run past
// the end of its line whichever line breaks the download uses.
class Regex {
public:
    explicit Regex(const char* pattern) {
        std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
            pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
        pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, PCRE2_UTF, &error,
                              &offset, context.get());
        if (!code_)
            throw PinmarqError(QStringLiteral("Invalid repair expression (PCRE2 error %1).").arg(error));
        pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
    }
    ~Regex() { pcre2_code_free(code_); }
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // Replaces every non-overlapping match from left to right with a fixed text. The text must be
    // strict UTF-8: it is not checked again on every match.
    void replaceAll(QByteArray& text, QByteArrayView replacement) const {
        std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
            pcre2_match_data_create_from_pattern(code_, nullptr), &pcre2_match_data_free);
        const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.constData());
        const auto length = static_cast<PCRE2_SIZE>(text.size());
        QByteArray out;
        PCRE2_SIZE copied = 0;
        PCRE2_SIZE start = 0;
        while (start <= length) {
            const int rc =
                pcre2_match(code_, subject, length, start, PCRE2_NO_UTF_CHECK, match.get(), nullptr);
            if (rc == PCRE2_ERROR_NOMATCH)
                break;
            if (rc < 0)
                throw PinmarqError(
                    QStringLiteral("The repair of the download failed (PCRE2 error %1).").arg(rc));
            const PCRE2_SIZE* range = pcre2_get_ovector_pointer(match.get());
            if (out.isNull())
                out.reserve(text.size() + 64);
            out.append(text.constData() + copied, qsizetype(range[0] - copied));
            out.append(replacement);
            copied = range[1];
            start = range[1]; // the expressions cannot match an empty text
        }
        if (out.isNull())
            return;
        out.append(text.constData() + copied, qsizetype(length - copied));
        text = std::move(out);
    }

private:
    pcre2_code* code_ = nullptr;
};

} // namespace

// The repairs work on UTF-8 bytes: every sought text is ASCII, so this matches what they do on
// decoded text, and saves two conversions of the whole download.
QByteArray RepairDumpText(QByteArray text) {
    if (!isStrictUtf8(text)) {
        // Invalid sequences become U+FFFD; a leading byte-order mark stays in the text.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
        text = QString(decoder(text)).toUtf8();
        if (!isStrictUtf8(text))
            throw PinmarqError(QStringLiteral("The download could not be decoded as UTF-8."));
    }
    static const Regex builtResponse(R"(\sorg\.jboss\.resteasy\.specimpl\.BuiltResponse@.*?,)");
    static const Regex activeItinerary(R"(\scom\.tomtom\.gor\.services.*?,)");
    replaceIgnoringCase(text, "{, \"itineraries\":", "{\"itineraries\":");
    builtResponse.replaceAll(text, " \"org.jboss.resteasy.specimpl.BuiltResponse\",");
    activeItinerary.replaceAll(text, " \"com.tomtom.gor.services.jaxrs.v1.domain.ActiveItineraryDTO\",");
    replaceIgnoringCase(text, "itineraries:", "\"itineraries\":");
    replaceIgnoringCase(text, "activeItinerary:", "\"activeItinerary\":");
    replaceIgnoringCase(text, "activeItineraryHistory:", "\"activeItineraryHistory\":");
    return text;
}
