#include "dump.h"
#include "error.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <memory>

namespace {

// A compiled expression for UTF-16 text. "." stops at CR and LF alike, so a match cannot run past
// the end of its line whichever line breaks the download uses.
class Regex {
public:
    explicit Regex(const char16_t* pattern) {
        std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
            pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
        pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, PCRE2_UTF, &error, &offset,
                              context.get());
        if (!code_)
            throw PinmarqError(QStringLiteral("Invalid repair expression (PCRE2 error %1).").arg(error));
        pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
    }
    ~Regex() { pcre2_code_free(code_); }
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // Replaces every non-overlapping match from left to right with a fixed text.
    QString replaceAll(const QString& text, const QString& replacement) const {
        std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
            pcre2_match_data_create_from_pattern(code_, nullptr), &pcre2_match_data_free);
        const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.utf16());
        const auto length = static_cast<PCRE2_SIZE>(text.size());
        QString out;
        PCRE2_SIZE copied = 0;
        PCRE2_SIZE start = 0;
        while (start <= length) {
            // The text came from a UTF-8 decoder, so it holds no unpaired surrogates.
            const int rc = pcre2_match(code_, subject, length, start, PCRE2_NO_UTF_CHECK, match.get(), nullptr);
            if (rc == PCRE2_ERROR_NOMATCH)
                break;
            if (rc < 0)
                throw PinmarqError(QStringLiteral("The repair of the download failed (PCRE2 error %1).").arg(rc));
            const PCRE2_SIZE* range = pcre2_get_ovector_pointer(match.get());
            if (out.isNull())
                out.reserve(text.size());
            out.append(QStringView(text).mid(copied, range[0] - copied));
            out.append(replacement);
            copied = range[1];
            start = range[1] > range[0] ? range[1] : range[1] + 1;
        }
        if (out.isNull())
            return text;
        out.append(QStringView(text).mid(copied));
        return out;
    }

private:
    pcre2_code* code_ = nullptr;
};

} // namespace

QString RepairDumpText(QString text) {
    static const Regex builtResponse(uR"(\sorg\.jboss\.resteasy\.specimpl\.BuiltResponse@.*?,)");
    static const Regex activeItinerary(uR"(\scom\.tomtom\.gor\.services.*?,)");
    text.replace(QStringLiteral("{, \"itineraries\":"), QStringLiteral("{\"itineraries\":"), Qt::CaseInsensitive);
    text = builtResponse.replaceAll(text, QStringLiteral(" \"org.jboss.resteasy.specimpl.BuiltResponse\","));
    text = activeItinerary.replaceAll(
        text, QStringLiteral(" \"com.tomtom.gor.services.jaxrs.v1.domain.ActiveItineraryDTO\","));
    text.replace(QStringLiteral("itineraries:"), QStringLiteral("\"itineraries\":"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("activeItinerary:"), QStringLiteral("\"activeItinerary\":"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("activeItineraryHistory:"), QStringLiteral("\"activeItineraryHistory\":"),
                 Qt::CaseInsensitive);
    return text;
}
