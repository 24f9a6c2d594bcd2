#include "coordinatetext.h"

namespace {

// Units of 1e-5 degree as degrees with five decimals, with integers alone: this runs for every row
// a find goes through.
char* writeDegrees(char* p, qint64 value) {
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    if (value < 0)
        *p++ = '-';
    const quint64 fraction = magnitude % 100000;
    magnitude /= 100000;
    char digits[20];
    int n = 0;
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    while (n)
        *p++ = digits[--n];
    *p++ = '.';
    quint64 divisor = 10000;
    for (int i = 0; i < 5; ++i, divisor /= 10)
        *p++ = char('0' + (fraction / divisor) % 10);
    return p;
}

} // namespace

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
