#include "coordinates.h"

#include <cfenv>
#include <cmath>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64, "extended precision long double required");

double ToDegrees(qint64 value) {
    return static_cast<double>(static_cast<long double>(value) / 100000.0L);
}

qint64 FromDegrees(double degrees) {
    const long double product = static_cast<long double>(degrees) * 100000.0L;
    if (std::isnan(product))
        return 0;
    constexpr long double limit = 9223372036854775807.0L; // 2^63
    if (product >= limit)
        return std::numeric_limits<qint64>::max();
    if (product <= -limit)
        return std::numeric_limits<qint64>::min();
    // The default rounding mode is to nearest, ties to even; nothing in the program changes it.
    return static_cast<qint64>(std::llrint(product));
}
