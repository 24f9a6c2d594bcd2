#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <string_view>

// A coordinate in 1e-5 degree as GPX text: the exact value in degrees, at most five decimals with
// trailing zeros dropped, never an exponent, no "0" before the point of a magnitude below 1, no
// point without fractional digits (13.40495 degrees is "13.40495", 52.52 is "52.52", 0.005 is ".005",
// 180 is "180"), so that reading it gives the value back.
QByteArray GPXCoordinateText(qint64 value);
void AppendGPXCoordinate(QByteArray& out, qint64 value);
// The same written at `out`, which has room for MaxGPXCoordinateSize bytes; returns the end.
// A 64-bit value needs "-", 14 digits, the point and 5 decimals, written as a whole word of 8.
constexpr qsizetype MaxGPXCoordinateSize = 24;
char* WriteGPXCoordinate(char* out, qint64 value);

// A "lat" or "lon" attribute value in 1e-5 degree. "," counts as ".", then the whole value must be a
// decimal number: leading blanks, an optional sign, digits with an optional point, an optional
// exponent; anything else, trailing blanks included, gives 0.
qint64 GPXCoordinateValue(std::string_view text);
// The same through the nearest double in degrees and FromDegrees, which GPXCoordinateValue gives
// for every text; it takes this way only for values that are not whole units below 2^50.
qint64 GPXCoordinateValueThroughDegrees(std::string_view text);
