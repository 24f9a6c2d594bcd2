#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <string_view>

// A coordinate in 1e-5 degree as GPX text: degrees with at most six significant digits, never an
// exponent, no "0" before the point of a magnitude below 1, no point without fractional digits
// (13.40495 degrees is "13.405", 0.005 is ".005", 180 is "180").
QByteArray GPXCoordinateText(qint64 value);
void AppendGPXCoordinate(QByteArray& out, qint64 value);
// The same written at `out`, which has room for MaxGPXCoordinateSize bytes; returns the end.
constexpr qsizetype MaxGPXCoordinateSize = 24; // a 64-bit value needs "-" and 14 digits at most
char* WriteGPXCoordinate(char* out, qint64 value);
// The same computed through ToDegrees and double arithmetic, whose roundings decide the exact
// halves; WriteGPXCoordinate takes this way only for them and for magnitudes from 1e12 units on.
char* WriteGPXCoordinateThroughDegrees(char* out, qint64 value);

// A "lat" or "lon" attribute value in 1e-5 degree. "," counts as ".", then the whole value must be a
// decimal number: leading blanks, an optional sign, digits with an optional point, an optional
// exponent; anything else, trailing blanks included, gives 0.
qint64 GPXCoordinateValue(std::string_view text);
// The same through the nearest double in degrees and FromDegrees, which GPXCoordinateValue gives
// for every text; it takes this way only for values that are not whole units below 2^50.
qint64 GPXCoordinateValueThroughDegrees(std::string_view text);
