#pragma once

#include <QtGlobal>

// Coordinates are stored in units of 1e-5 degree. Both conversions give what x87 extended
// precision (a 64-bit significand) gives, which decides the rounding of values such as
// 0.000005 degree, computed with integers so that every platform gets the same results.
double ToDegrees(qint64 value);
// Ties go to the even integer; NaN gives 0, magnitudes beyond the 64-bit range saturate.
qint64 FromDegrees(double degrees);
// x times 0.1 in extended precision (0.1 rounded to a 64-bit significand), rounded to double; for
// results in the normal range (a subnormal one is rounded once more).
double TimesExtendedTenth(double x);
