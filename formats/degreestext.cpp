#include "degreestext.h"

#include "gpxcoordinate.h"
#include "readfile.h"

#include <charconv>
#include <algorithm>

char* WriteFixedDegrees(char* out, qint64 value) {
    const quint64 m = value < 0 ? 0 - quint64(value) : quint64(value);
    *out = '-';
    out += value < 0;
    out = std::to_chars(out, out + 20, m / 100000).ptr;
    *out++ = '.';
    quint64 fraction = m % 100000;
    for (int i = 4; i >= 0; --i, fraction /= 10)
        out[i] = char('0' + fraction % 10);
    return out + 5;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the text is a decimal number as ReadCoordinate takes it. No exponent: none of these
// formats writes one, and "1e400" would need a range check of its own.
bool isNumber(std::string_view t, bool decimalComma) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < t.size() && isDigit(t[i]))
        ++i, ++digits;
    if (i < t.size() && (t[i] == '.' || (decimalComma && t[i] == ','))) {
        ++i;
        while (i < t.size() && isDigit(t[i]))
            ++i, ++digits;
    }
    return digits > 0 && i == t.size();
}

} // namespace

qint64 ReadCoordinate(std::string_view text, TAxis axis, bool decimalComma, QString& cause) {
    const bool longitude = axis == TAxis::Longitude;
    // The texts of the causes are made only when there is one, since this runs twice per POI.
    const auto what = [&] { return longitude ? QStringLiteral("longitude") : QStringLiteral("latitude"); };
    // Long enough to show, short enough for a message.
    const auto shown = [&] {
        return QString::fromUtf8(text.data(), qsizetype(std::min<size_t>(text.size(), 40)));
    };
    if (text.empty()) {
        cause = QStringLiteral("the %1 is missing.").arg(what());
        return 0;
    }
    if (!isNumber(text, decimalComma)) {
        cause = QStringLiteral("the %1 \"%2\" is not a number.").arg(what(), shown());
        return 0;
    }
    // The same value as a GPX attribute gives, which takes "," as the point too.
    const qint64 value = GPXCoordinateValue(text);
    const qint64 limit = longitude ? 18000000 : 9000000;
    if (value < -limit || value > limit) {
        cause = QStringLiteral("the %1 %2 lies outside -%3 to %3 degrees.").arg(what(), shown()).arg(limit / 100000);
        return 0;
    }
    return value;
}

void FailAtLine(const QString& fileName, qint64 line, const QString& cause) {
    FailReading(fileName, QStringLiteral("line %1: %2").arg(line).arg(cause));
}
