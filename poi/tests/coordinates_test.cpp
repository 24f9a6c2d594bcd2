/*
 * Checks the conversions between degrees and integer units of 1/100000 degree, and the
 * multiplication by an extended-precision tenth. Fixed cases run on every platform; on x86 a
 * second group compares the functions with the same arithmetic done in long double. That group
 * first sweeps the units from -1e8 to 1e8, then 20 million random bit patterns from a fixed seed,
 * so a failure shows up again in the next run. Each sweep ends once ten or so failures are
 * reported.
 */
#include "coordinates.h"

#include <gtest/gtest.h>
#include <limits>

TEST(Coordinates, FromDegreesRoundsTheExtendedProductHalfToEven) {
    // 0.015625 is exactly 1562.5 units and goes to the even 1562, while 0.046875 is 4687.5 and
    // goes up to 4688. 0.000005 gives 1 although a true half would give 0: no double equals that
    // decimal, and the nearest one lies slightly above it, which the extended product still shows.
    // Products beyond qint64 saturate at its ends.
    const struct {
        double degrees;
        qint64 value;
    } cases[] = {
        {0.015625, 1562},
        {-0.015625, -1562},
        {0.046875, 4688},
        {0.000005, 1},
        {0.000025, 3},
        {52.5, 5250000},
        {13.405, 1340500},
        {-73.98566, -7398566},
        {0.0, 0},
        {180.0, 18000000},
        {-0.000004, 0},
        {1e300, std::numeric_limits<qint64>::max()},
        {-1e300, std::numeric_limits<qint64>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(FromDegrees(c.degrees), c.value);
    }
}

TEST(Coordinates, ToDegreesDividesInExtendedPrecision) {
    // EXPECT_EQ compares doubles exactly, so the quotient has to be the very double that the
    // decimal literal names.
    EXPECT_EQ(ToDegrees(-7398566), -73.98566);
    EXPECT_EQ(ToDegrees(1340495), 13.40495);
    EXPECT_EQ(ToDegrees(1), 0.00001);
    EXPECT_EQ(ToDegrees(0), 0.0);
    for (qint64 v : {1LL, 7LL, 1340495LL, -7398566LL, 18000000LL, -9000000LL})
        EXPECT_EQ(FromDegrees(ToDegrees(v)), v) << v;
}

#if defined(__x86_64__) || defined(__i386__)
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

// The portable conversions against the x87 unit itself, where the machine has one.
namespace x87 {
// With a 64-bit mantissa long double holds every qint64 exactly; a long double no wider than
// double would be no reference for extended precision.
static_assert(LDBL_MANT_DIG == 64);
double toDegrees(qint64 value) {
    return static_cast<double>(static_cast<long double>(value) / 100000.0L);
}
qint64 fromDegrees(double degrees) {
    const long double product = static_cast<long double>(degrees) * 100000.0L;
    if (std::isnan(product))
        return 0;
    constexpr long double limit = 9223372036854775807.0L;
    if (product >= limit)
        return std::numeric_limits<qint64>::max();
    if (product <= -limit)
        return std::numeric_limits<qint64>::min();
    // llrint follows the current rounding mode, half to even by default.
    return static_cast<qint64>(std::llrint(product));
}
double timesTenth(double x) {
    return static_cast<double>(static_cast<long double>(x) * 0.1L);
}
} // namespace x87

namespace {
// Compares bytes, so 0.0 and -0.0 differ and a NaN equals one with the same bits, both unlike ==.
bool same(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

// Every value within 1e8 units (1000 degrees), the doubles next to its degrees and the halfway
// points between units, which the rounding decides.
TEST(CoordinatesX87, EveryUnitWithinAThousandDegrees) {
    int failures = 0;
    for (qint64 v = -100000000; v <= 100000000 && failures < 10; ++v) {
        const double d = ToDegrees(v);
        if (!same(d, x87::toDegrees(v))) {
            ADD_FAILURE() << "ToDegrees(" << v << ")";
            ++failures;
        }
        // The last value is the double nearest the midpoint above v. For v = 2 it is 0.000025,
        // which the fixed cases expect to become 3.
        for (double x : {d, std::nextafter(d, -1e300), std::nextafter(d, 1e300), (double(v) + 0.5) / 100000}) {
            if (FromDegrees(x) != x87::fromDegrees(x)) {
                ADD_FAILURE() << "FromDegrees(" << x << ") near unit " << v;
                ++failures;
            }
        }
    }
}

TEST(CoordinatesX87, RandomDoublesAndUnits) {
    std::mt19937_64 random(7);
    int failures = 0;
    for (int i = 0; i < 20000000 && failures < 10; ++i) {
        // Raw bits taken as a double reach every exponent, infinities and NaNs included.
        const quint64 bits = random();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        // 2^63 - 0.5 as a product rounds to 2^63, which x87 turns into the least integer; this
        // code saturates it like every other product beyond the range.
        const qint64 expected = x87::fromDegrees(x);
        if (FromDegrees(x) != expected && !(expected == std::numeric_limits<qint64>::min() && x > 0)) {
            ADD_FAILURE() << "FromDegrees(" << x << ")";
            ++failures;
        }
        // The comparison is false for a NaN, so NaNs are left out here together with the tiniest
        // values, whose tenth can be subnormal.
        if (std::fabs(x) > 1e-300 && !same(TimesExtendedTenth(x), x87::timesTenth(x))) {
            ADD_FAILURE() << "TimesExtendedTenth(" << x << ")";
            ++failures;
        }
        const qint64 unit = qint64(bits);
        if (!same(ToDegrees(unit), x87::toDegrees(unit))) {
            ADD_FAILURE() << "ToDegrees(" << unit << ")";
            ++failures;
        }
        // Doubles of coordinate-like magnitudes, where the rounding to units is decided.
        const double near = std::ldexp(double(bits >> 11), -53 - int(bits % 40));
        // near comes from the top 53 bits, which a double holds exactly, scaled below 1 and then
        // by up to 2^-39 more.
        if (FromDegrees(near) != x87::fromDegrees(near) || !same(TimesExtendedTenth(near * 1e7), x87::timesTenth(near * 1e7))) {
            ADD_FAILURE() << "near " << near;
            ++failures;
        }
    }
}
#endif
