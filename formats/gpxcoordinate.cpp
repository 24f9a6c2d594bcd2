#include "gpxcoordinate.h"

#include "coordinates.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// x (positive) scaled to six integer digits, p counting where the decimal point goes. Scaling down
// multiplies by an extended-precision 0.1 and rounds the product to double; that decides the last
// digit of values such as 1234567.5 and must stay as it is.
double toSixIntegerDigits(double x, int& p) {
    p = 6;
    while (x < 100000) {
        x = x * 10;
        --p;
    }
    while (x >= 1000000) {
        x = TimesExtendedTenth(x);
        ++p;
    }
    return x;
}

} // namespace

char* WriteGPXCoordinateThroughDegrees(char* out, qint64 value) {
    double x = ToDegrees(value);
    if (x == 0) {
        *out++ = '0';
        return out;
    }
    if (x < 0) {
        *out++ = '-';
        x = -x;
    }
    int p;
    x = toSixIntegerDigits(x, p);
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

namespace {

constexpr quint64 powersOfTen[] = {1,         10,         100,         1000,         10000,
                                   100000,    1000000,    10000000,    100000000,    1000000000,
                                   10000000000, 100000000000, 1000000000000};

// Below 1e12 units a value has at most twelve digits, so at most six are rounded away, and the
// dropped part lies at least 1e-6 of the last kept digit away from a half unless it is exactly one:
// far beyond the few units in the last place of a double near 1e6 that the way through degrees
// may be off. Only exact halves, which its double roundings decide, and larger values go that way.
constexpr quint64 exactLimit = 1000000000000;

int decimalDigits(quint64 m) { // m > 0
    // 1233 / 4096 is just above log10(2), so t is the digit count or one less.
    const int t = ((64 - std::countl_zero(m)) * 1233) >> 12;
    return t + (m >= powersOfTen[t]);
}

// For a value exactly halfway between q and q + 1 in units of its sixth significant digit, whether
// the way through degrees rounds it up (1) or down (0): the same double arithmetic, without the
// text. -1, for the way through degrees to be taken, should its rounding give anything else.
int halfRoundsUp(qint64 value, quint64 q) {
    int point;
    const double n = std::nearbyint(toSixIntegerDigits(std::fabs(ToDegrees(value)), point));
    return n == double(q + 1) ? 1 : (n == double(q) ? 0 : -1);
}

// The eight decimal digits of q (below 1e8, leading zeros included) as byte values 0 to 9, the
// first digit in the lowest byte: halves, then quarters, then eighths, divided in all lanes at once
// by multiplying with reciprocals that are exact for the lane values. Built in a register, as
// stores of the pieces and a wide load of them back would stall the load.
quint64 digitBytes(quint64 q) {
    quint64 v = (q / 10000) | ((q % 10000) << 32);
    quint64 t = ((v * 10486) >> 20) & 0x0000007F0000007F; // / 100, exact below 43699
    v = t | ((v - t * 100) << 16);
    t = ((v * 103) >> 10) & 0x000F000F000F000F; // / 10, exact below 179
    return t | ((v - t * 10) << 8);
}

void storeWord(char* out, quint64 word) {
    qToUnaligned(qToLittleEndian(word), out);
}

} // namespace

namespace {

// q * 10^(dropped - 5) degrees as text, q of at most six digits.
inline char* writeRounded(char* out, bool negative, quint64 q, int dropped) {
    // The digits of q in the lowest `count` bytes; the bytes above are zero, and the trailing zero
    // digits of q among them are dropped while they stand after the point.
    const quint64 all = digitBytes(q);
    const int leading = std::countr_zero(all) / 8;
    const quint64 shifted = all >> (8 * leading);
    int count = 8 - leading;
    int e = dropped - 5;
    if (e < 0) {
        const int zeros = std::min(std::countl_zero(shifted) / 8 - leading, -e);
        count -= zeros;
        e += zeros;
    }
    // Written as whole words, since `out` has room to spare beyond the text; the bytes beyond the
    // digits come out as '0' and lie past the end returned.
    const quint64 text = shifted + 0x3030303030303030;
    *out = '-'; // kept only for a negative value: the sign is a coin toss for a branch
    out += negative;
    if (e >= 0) {
        storeWord(out, text);
        out += count;
        return std::fill_n(out, e, '0');
    }
    const int integerDigits = count + e; // before the point
    if (integerDigits > 0) {
        storeWord(out, text);
        out[integerDigits] = '.';
        storeWord(out + integerDigits + 1, text >> (8 * integerDigits));
        return out + count + 1;
    }
    *out++ = '.';
    out = std::fill_n(out, -integerDigits, '0');
    storeWord(out, text);
    return out + count;
}

// A value exactly halfway between q and q + 1, rounded as the way through degrees rounds it; apart,
// as it is rare and needs the floating-point unit.
Q_NEVER_INLINE char* writeHalf(char* out, qint64 value, quint64 q, int dropped) {
    const int up = halfRoundsUp(value, q);
    if (up < 0)
        return WriteGPXCoordinateThroughDegrees(out, value);
    if (up && ++q == 1000000) {
        q = 100000;
        ++dropped;
    }
    return writeRounded(out, value < 0, q, dropped);
}

} // namespace

char* WriteGPXCoordinate(char* out, qint64 value) {
    const quint64 m = value < 0 ? 0 - quint64(value) : quint64(value);
    if (m == 0) {
        *out++ = '0';
        return out;
    }
    if (m >= exactLimit)
        return WriteGPXCoordinateThroughDegrees(out, value);
    // The value as q * 10^(dropped - 5) degrees, q of at most six digits. Without branches where the
    // data decides at random (the number of digits, which way to round), as mispredictions cost
    // more than the arithmetic.
    int dropped = std::max(decimalDigits(m) - 6, 0);
    const quint64 unit = powersOfTen[dropped];
    quint64 q = m / unit;
    const quint64 rest = m - q * unit;
    if (2 * rest == unit) // an exact half; never for a unit of 1
        return writeHalf(out, value, q, dropped);
    q += 2 * rest > unit;
    if (q == 1000000) { // carried into a new digit
        q = 100000;
        ++dropped;
    }
    return writeRounded(out, value < 0, q, dropped);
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

namespace {

qint64 coordinateValue(std::string_view text, bool wholeUnits) {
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
    // A value of whole units below 2^50 is the integer itself: the nearest double to it in degrees
    // is off by less than 2^-52 of it, and the product by 100000 rounds back to it.
    const int unitExponent = exponent + 5;
    if (wholeUnits && significant <= 15 && unitExponent >= 0 && unitExponent <= 12 &&
        digits < (quint64(1) << 50) / powersOfTen[unitExponent]) {
        const qint64 units = qint64(digits * powersOfTen[unitExponent]);
        return negative ? -units : units;
    }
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

} // namespace

qint64 GPXCoordinateValue(std::string_view text) {
    // The form nearly every file writes, "-12.3456": an optional minus, at most 15 digits with at
    // most five after the point, and nothing else. It gives what the general reading gives for it
    // by the same whole-units rule, without its many cases.
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p < end && *p == '-';
    p += negative;
    const char* const integerStart = p;
    quint64 digits = 0;
    while (p < end && unsigned(*p - '0') < 10)
        digits = digits * 10 + unsigned(*p++ - '0');
    const qsizetype integerDigits = p - integerStart;
    qsizetype fraction = 0;
    if (p < end && *p == '.') {
        const char* const fractionStart = ++p;
        while (p < end && unsigned(*p - '0') < 10)
            digits = digits * 10 + unsigned(*p++ - '0');
        fraction = p - fractionStart;
    }
    const qsizetype count = integerDigits + fraction;
    // The whole-units rule's bound for each count of fraction digits, without a division each time.
    static constexpr quint64 digitsBelow[] = {
        (quint64(1) << 50) / 100000, (quint64(1) << 50) / 10000, (quint64(1) << 50) / 1000,
        (quint64(1) << 50) / 100,    (quint64(1) << 50) / 10,    quint64(1) << 50};
    if (p == end && count > 0 && count <= 15 && fraction <= 5 && digits < digitsBelow[fraction]) {
        const qint64 units = qint64(digits * powersOfTen[5 - fraction]);
        return negative ? -units : units;
    }
    return coordinateValue(text, true);
}

qint64 GPXCoordinateValueThroughDegrees(std::string_view text) {
    return coordinateValue(text, false);
}
