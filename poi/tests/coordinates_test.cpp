#include "coordinates.h"

#include <gtest/gtest.h>
#include <limits>

TEST(Coordinates, FromDegreesRoundsTheExtendedProductHalfToEven) {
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
    EXPECT_EQ(ToDegrees(-7398566), -73.98566);
    EXPECT_EQ(ToDegrees(1340495), 13.40495);
    EXPECT_EQ(ToDegrees(1), 0.00001);
    EXPECT_EQ(ToDegrees(0), 0.0);
    for (qint64 v : {1LL, 7LL, 1340495LL, -7398566LL, 18000000LL, -9000000LL})
        EXPECT_EQ(FromDegrees(ToDegrees(v)), v) << v;
}
