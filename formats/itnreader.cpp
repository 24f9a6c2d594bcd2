/*
 * Turns itinerary text into POIs and a list of stop flags that runs in step with them. ReadITN
 * goes line by line, cuts fields off the front of a shared `rest`, and hands good stops to a
 * TPOIAppender working on the same TReadResult that takes the flags. Lines that do not fit are
 * counted as skipped, and reading fails only when no stop was found at all. LoadITN runs the same
 * reader over a file's content.
 */
#include "itnreader.h"

#include "poiappender.h"
#include "readfile.h"
#include "textlines.h"
#include "trim.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace {

constexpr qint64 kLongitudeLimit = 18000000;
constexpr qint64 kLatitudeLimit = 9000000;

// The field up to the next "|" or the end of the line, which `rest` then follows; nothing when the
// line has ended before it.
std::optional<std::string_view> nextField(std::optional<std::string_view>& rest) {
    // `rest` is reset only once the last field has been given out, so "a|" yields "a", then an
    // empty field, then nothing.
    if (!rest)
        return std::nullopt;
    const std::string_view line = *rest;
    const size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
        rest.reset();
        return line;
    }
    rest = line.substr(bar + 1);
    return line.substr(0, bar);
}

// Digits only, up to `limit`; the count of digits is bounded by the limit, so nothing overflows.
std::optional<qint64> digitsValue(std::string_view digits, qint64 limit) {
    if (digits.empty())
        return std::nullopt;
    qint64 value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so `value` is within the limit before it is multiplied: for a
        // longitude it never passes 180000009. Leading zeros leave it at 0 and pass.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

// A coordinate field: an integer in 1e-5 degree within ±limit, with an optional sign.
std::optional<qint64> coordinate(std::optional<std::string_view> field, qint64 limit) {
    if (!field)
        return std::nullopt;
    std::string_view text = TrimmedBlanks(*field);
    const bool negative = !text.empty() && text.front() == '-';
    // One sign at most is taken off. A second one, a blank after it or a sign alone fails in
    // digitsValue.
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    const std::optional<qint64> value = digitsValue(text, limit);
    return value && negative ? std::optional<qint64>(-*value) : value;
}

qint16 flagOf(std::optional<std::string_view> field) {
    // digitsValue takes no sign, so "-1" gives -1 by failing, just as "256" does.
    const std::optional<qint64> value = field ? digitsValue(TrimmedBlanks(*field), 255) : std::nullopt;
    return value ? qint16(*value) : qint16(-1);
}

} // namespace

TReadResult ReadITN(QByteArrayView data, const QString& source) {
    TReadResult result;
    TPOIAppender appender(result);
    TTextLines lines(data);
    const bool utf8 = lines.Utf8();
    std::string_view line;
    while (lines.Next(line)) {
        const qint64 lineNumber = lines.Number();
        const std::string_view text = TrimmedBlanks(line);
        if (text.empty() || text.front() == '~')
            continue;
        std::optional<std::string_view> rest = line;
        // Each nextField call moves `rest` on by one field, so these calls must stay in this
        // order. "1340000|5250000|Home|2|" gives 13.4 and 52.5 degrees, and leaves "2|" for the
        // flag.
        const std::optional<qint64> long_ = coordinate(nextField(rest), kLongitudeLimit);
        const std::optional<qint64> lat = coordinate(nextField(rest), kLatitudeLimit);
        const std::optional<std::string_view> name = nextField(rest);
        if (!long_ || !lat || !name) {
            // Formatted only for the few that are shown.
            appender.Skip(appender.Skipped().count < TSkippedEntries::kShown ? QStringLiteral("line %1").arg(lineNumber)
                                                                             : QString());
            continue;
        }
        const QByteArrayView nameBytes(name->data(), qsizetype(name->size()));
        if (utf8)
            appender.AddUtf8(nameBytes, {}, *long_, *lat);
        else
            appender.Add8Bit(nameBytes, {}, *long_, *lat);
        // Pushed once for each stop handed to the appender and not for a skipped line, which keeps
        // flags and stops in step.
        result.stopFlags.push_back(flagOf(nextField(rest)));
    }
    if (appender.Count() == 0) {
        if (appender.Skipped().count > 0)
            FailReading(source, QStringLiteral("no line holds a stop with its coordinates (%1 without).")
                                    .arg(appender.Skipped().count));
        FailReading(source, QStringLiteral("it holds no stop."));
    }
    return result;
}

TReadResult LoadITN(const QString& fileName) {
    const TFileContent content(fileName);
    return content.Checked([&] { return ReadITN(content.View(), fileName); });
}
