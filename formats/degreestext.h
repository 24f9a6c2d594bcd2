#pragma once

#include <QString>
#include <QtGlobal>
#include <string_view>

// Degrees with exactly five decimals, as the text formats write coordinates ("4.89707",
// "-0.50000", "180.00000"): the stored value exactly. `out` has room for MaxFixedDegreesSize bytes;
// returns the end.
constexpr qsizetype MaxFixedDegreesSize = 24;
char* WriteFixedDegrees(char* out, qint64 value);

enum class TAxis { Longitude, Latitude };

// A coordinate field of a text format in 1e-5 degree: an optional sign, digits with an optional
// point (or comma, where `decimalComma` allows one), and nothing else. A
// value beyond ±180 (longitude) or ±90 (latitude) is malformed too. On failure `cause` says what was
// wrong, naming the field ("the latitude \"x\" is not a number."), and 0 is returned.
qint64 ReadCoordinate(std::string_view text, TAxis axis, bool decimalComma, QString& cause);

// Raises the PinmarqError of a text file malformed at `line` (counted from 1).
[[noreturn]] void FailAtLine(const QString& fileName, qint64 line, const QString& cause);
