/*
 * Converts latitude and longitude pairs to text and back. Writing fills a caller's buffer,
 * latitude first, and the QString form wraps that with a buffer on the stack. Reading is separate
 * and gives doubles in degrees, or nothing when the text is no pair or out of range.
 */
#include "coordinatetext.h"

#include <QRegularExpression>
#include <cstring>

namespace {

// Units of 1e-5 degree as degrees with five decimals, with integers alone: this runs for every row
// a find goes through. Whole degrees come two digits at a time.
char* writeDegrees(char* p, qint64 value) {
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    // Negating as unsigned keeps the lowest qint64 defined, where -value would overflow.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    if (value < 0)
        *p++ = '-';
    quint32 fraction = quint32(magnitude % 100000);
    magnitude /= 100000;
    char digits[24];
    char* end = digits + sizeof digits;
    char* d = end;
    while (magnitude >= 100) {
        d -= 2;
        std::memcpy(d, pairs + 2 * (magnitude % 100), 2);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        d -= 2;
        std::memcpy(d, pairs + 2 * magnitude, 2);
    } else {
        *--d = char('0' + magnitude);
    }
    std::memcpy(p, d, size_t(end - d));
    p += end - d;
    *p++ = '.';
    // The fraction keeps its leading zeros: 1340495 leaves 40495, written as "5", then "04" before
    // it, then "40".
    p[4] = char('0' + fraction % 10);
    fraction /= 10;
    std::memcpy(p + 2, pairs + 2 * (fraction % 100), 2);
    std::memcpy(p, pairs + 2 * (fraction / 100), 2);
    return p + 5;
}

} // namespace

// Returns the end of the text and writes no terminating zero, so callers take the length from the
// pointers.
char* WriteCoordinateText(char* at, qint64 lat, qint64 long_) {
    char* p = writeDegrees(at, lat);
    *p++ = ',';
    *p++ = ' ';
    return writeDegrees(p, long_);
}

QString CoordinateText(qint64 lat, qint64 long_) {
    char text[kCoordinateTextMax];
    const char* end = WriteCoordinateText(text, lat, long_);
    return QString::fromLatin1(text, end - text);
}

std::optional<TCoordinatePair> ParseCoordinatePair(const QString& text) {
    // A comma needs white space beside it, so "52,5" is not split into two numbers.
    static const QRegularExpression pair(QStringLiteral(
        "^\\s*([+-]?\\d{1,3}(?:\\.\\d+)?)(?:\\s*;\\s*|\\s*,\\s+|\\s+,?\\s*)([+-]?\\d{1,3}(?:\\.\\d+)?)\\s*$"));
    const QRegularExpressionMatch m = pair.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const double latitude = m.captured(1).toDouble();
    const double longitude = m.captured(2).toDouble();
    // The pattern lets through up to three whole digits, so 95 as a latitude is turned away only
    // here.
    if (latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180)
        return std::nullopt;
    return TCoordinatePair{latitude, longitude};
}
