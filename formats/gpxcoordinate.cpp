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

constexpr quint64 powersOfTen[] = {1,         10,         100,         1000,         10000,
                                   100000,    1000000,    10000000,    100000000,    1000000000,
                                   10000000000, 100000000000, 1000000000000};

constexpr quint64 unitsPerDegree = 100000;
// Whole degrees below this have at most eight digits, which one digitBytes word holds.
constexpr quint64 wordDegrees = 100000000;

} // namespace

char* WriteGPXCoordinate(char* out, qint64 value) {
    const quint64 m = value < 0 ? 0 - quint64(value) : quint64(value);
    if (m == 0) {
        *out++ = '0';
        return out;
    }
    // Without branches where the data decides at random (the number of digits, how many trailing
    // zeros), as mispredictions cost more than the arithmetic. Words are written whole, since `out`
    // has room to spare beyond the text; what lies past the end returned does not count.
    *out = '-'; // kept only for a negative value
    out += value < 0;
    const quint64 degrees = m / unitsPerDegree;
    const quint64 fraction = m - degrees * unitsPerDegree;
    if (degrees < wordDegrees) {
        // No digit at all for zero degrees: a magnitude below 1 starts at the point.
        const quint64 all = digitBytes(degrees);
        const int leading = std::countr_zero(all) / 8; // 8 for zero degrees, whose word is empty
        storeWord(out, (all >> (8 * (leading & 7))) + 0x3030303030303030);
        out += 8 - leading;
    } else {
        out = std::to_chars(out, out + 20, degrees).ptr;
    }
    // The five decimals in the lowest bytes; the zero bytes above them are the trailing zeros.
    const quint64 decimals = digitBytes(fraction) >> 24;
    const int count = 8 - std::countl_zero(decimals) / 8;
    *out = '.';
    storeWord(out + 1, decimals + 0x3030303030303030);
    return out + (count + (count > 0));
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
