#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The coordinates a row shows on its second line: latitude, then longitude, each in degrees with
// five decimals ("52.52001, 13.40495"). Made on demand, so a million rows hold no such text.
constexpr int kCoordinateTextMax = 48;
// Writes the text at `at` (room for kCoordinateTextMax bytes) and returns its end.
char* WriteCoordinateText(char* at, qint64 lat, qint64 long_);
QString CoordinateText(qint64 lat, qint64 long_);

// A latitude and longitude pasted as one text, the way web maps copy a place ("52.52001, 13.40495";
// also "52.52001 13.40495" or "52.52001;13.40495"), with a dot as the decimal sign. Nothing for any
// other text, a value out of range, or a bare comma between two numbers ("52,5" is a decimal comma).
struct TCoordinatePair {
    double latitude;
    double longitude;
};
std::optional<TCoordinatePair> ParseCoordinatePair(const QString& text);
