#pragma once

#include <QString>
#include <QtGlobal>

// The coordinates a row shows on its second line: latitude, then longitude, each in degrees with
// five decimals ("52.52001, 13.40495"). Made on demand, so a million rows hold no such text.
constexpr int kCoordinateTextMax = 48;
// Writes the text at `at` (room for kCoordinateTextMax bytes) and returns its end.
char* WriteCoordinateText(char* at, qint64 lat, qint64 long_);
QString CoordinateText(qint64 lat, qint64 long_);
