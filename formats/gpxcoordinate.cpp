#include "gpxcoordinate.h"

#include "coordinates.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

char* WriteGPXCoordinate(char* out, qint64 value) {
    double x = ToDegrees(value);
    if (x == 0) {
        *out++ = '0';
        return out;
    }
    if (x < 0) {
        *out++ = '-';
        x = -x;
    }
    // Scale to six integer digits, counting in p where the decimal point goes. Scaling down
    // multiplies by an extended-precision 0.1 and rounds the product to double; that decides the
    // last digit of values such as 1234567.5 and must stay as it is.
    int p = 6;
    while (x < 100000) {
        x = x * 10;
        --p;
    }
    while (x >= 1000000) {
        x = TimesExtendedTenth(x);
        ++p;
    }
    auto n = static_cast<qint64>(std::nearbyint(x)); // ties to even in the default rounding mode
    if (n == 1000000) {
        n = 100000;
        ++p;
    }
    int s = 6;
    while (n % 10 == 0 && p < s) {
        n /= 10;
        --s;
    }
    // The s digits of n, with zeros after them up to the point or before them down from it.
    char digits[8];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, n);
    Q_UNUSED(error);
    const qsizetype count = end - digits;
    if (p <= 0) {
        *out++ = '.';
        out = std::fill_n(out, -p, '0');
        out = std::copy_n(digits, count, out);
    } else if (p < s) {
        out = std::copy_n(digits, p, out);
        *out++ = '.';
        out = std::copy_n(digits + p, count - p, out);
    } else {
        out = std::copy_n(digits, count, out);
        out = std::fill_n(out, p - s, '0');
    }
    return out;
}

void AppendGPXCoordinate(QByteArray& out, qint64 value) {
    const qsizetype at = out.size();
    out.resize(at + MaxGPXCoordinateSize);
    out.truncate(WriteGPXCoordinate(out.data() + at, value) - out.constData());
}

QByteArray GPXCoordinateText(qint64 value) {
    QByteArray text;
    AppendGPXCoordinate(text, value);
    return text;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

double exactPowerOfTen(int n) {
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return powers[n];
}

} // namespace

qint64 GPXCoordinateValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const size_t numberStart = i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // The digits as an integer while it is exact (up to 15 significant digits), and the power of
    // ten that scales it.
    quint64 digits = 0;
    int significant = 0;
    int exponent = 0;
    int mantissaDigits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '.' || c == ',') && !point) {
            point = true;
            continue;
        }
        if (!isDigit(c))
            break;
        ++mantissaDigits;
        if (significant > 0 || c != '0')
            ++significant;
        if (significant <= 15)
            digits = digits * 10 + quint64(c - '0');
        if (point)
            --exponent;
    }
    if (mantissaDigits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        const size_t exponentStart = i;
        int value = 0;
        while (i < text.size() && isDigit(text[i]))
            value = qMin(value * 10 + (text[i++] - '0'), 100000); // far beyond any double
        if (i == exponentStart)
            return 0;
        exponent += negativeExponent ? -value : value;
    }
    if (i != text.size())
        return 0;
    double degrees = 0;
    if (significant <= 15 && exponent >= -22 && exponent <= 22) {
        // Both the integer and the power of ten are exact doubles, so the one division or
        // multiplication rounds once, to what from_chars would give.
        degrees = double(digits);
        degrees = exponent < 0 ? degrees / exactPowerOfTen(-exponent) : degrees * exactPowerOfTen(exponent);
        if (negative)
            degrees = -degrees;
    } else {
        // from_chars takes no "+" and no blanks, and only "." as the point.
        std::string normal(text.substr(numberStart + (text[numberStart] == '+' ? 1 : 0)));
        std::replace(normal.begin(), normal.end(), ',', '.');
        const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), degrees);
        if (error != std::errc() || end != normal.data() + normal.size())
            return 0;
    }
    return FromDegrees(degrees);
}
