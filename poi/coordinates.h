#pragma once

#include <QtGlobal>

// Coordinates are stored in units of 1e-5 degree. Both conversions work in x87 extended precision
// (long double), which decides the rounding of values such as 0.000005 degree.
double ToDegrees(qint64 value);
// Ties go to the even integer; NaN gives 0, magnitudes beyond the 64-bit range saturate.
qint64 FromDegrees(double degrees);
