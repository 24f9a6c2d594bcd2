#include "gpxcoordinate.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

TEST(GPXCoordinate, Text) {
    const struct {
        qint64 value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, ".00001"},
        {12, ".00012"},
        {500, ".005"},
        {50000, ".5"},
        {100000, "1"},
        {18000000, "180"},
        {-18000000, "-180"},
        {1340495, "13.405"},
        {5252001, "52.52"},
        {4074844, "40.7484"},
        {-7398566, "-73.9857"},
        {-12345678, "-123.457"},
        {4999999, "50"},    // rounding carries into a new digit
        {99999950, "1000"}, // 999.9995 rounds up to the next power of ten
        {-1, "-.00001"},
        {123456789, "1234.57"},
        {100000000, "1000"},
        {1000000000000, "10000000"}, // beyond six digits, zeros are padded, never an exponent
        {123456, "1.23456"},
        {1234567, "12.3457"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GPXCoordinateText(c.value), QByteArray(c.text));
    }
}

TEST(GPXCoordinate, ValuesOfSixDigitsOrFewerReadBackExactly) {
    // Every value up to one degree has at most five significant digits, every multiple of ten up
    // to ten degrees at most six.
    for (qint64 v = -100000; v <= 100000; ++v)
        ASSERT_EQ(GPXCoordinateValue(GPXCoordinateText(v).toStdString()), v)
            << GPXCoordinateText(v).toStdString();
    for (qint64 v = -1000000; v <= 1000000; v += 10)
        ASSERT_EQ(GPXCoordinateValue(GPXCoordinateText(v).toStdString()), v)
            << GPXCoordinateText(v).toStdString();
}

TEST(GPXCoordinate, Value) {
    const struct {
        const char* text;
        qint64 value;
    } cases[] = {
        {"52.5", 5250000},
        {"52,5", 5250000},
        {"  52.5", 5250000},
        {"+52.5", 5250000},
        {"-73.98566", -7398566},
        {".5", 50000},
        {"5.", 500000},
        {"-.5", -50000},
        {"1e1", 1000000},
        {"1E+1", 1000000},
        {"5e-1", 50000},
        {"0.015625", 1562}, // ties go to the even integer
        {"-0.015625", -1562},
        {"0.000005", 1}, // the excess of the nearest double above the tie decides
        {"0.000025", 3},
        // Not numbers: 0
        {"52.5 ", 0},
        {"abc", 0},
        {"", 0},
        {" ", 0},
        {".", 0},
        {"-", 0},
        {"e5", 0},
        {"1e", 0},
        {"1e+", 0},
        {"--1", 0},
        {"+-1", 0},
        {"1.2.3", 0},
        {"1,2,3", 0},
        {"0x10", 0},
        {"inf", 0},
        {"nan", 0},
        {"\t1", 0},
        {"1 e5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GPXCoordinateValue(c.text), c.value);
    }
}

namespace {

std::string textOf(qint64 value, char* (*write)(char*, qint64)) {
    char buffer[MaxGPXCoordinateSize];
    return std::string(buffer, write(buffer, value));
}

// The digits of the integer way against the way through degrees; true when they agree.
bool sameAsThroughDegrees(qint64 value) {
    return textOf(value, &WriteGPXCoordinate) == textOf(value, &WriteGPXCoordinateThroughDegrees);
}

} // namespace

TEST(GPXCoordinate, EveryUnitWithinAThousandDegreesAsThroughDegrees) {
    int failures = 0;
    for (qint64 v = -100000000; v <= 100000000 && failures < 10; ++v) {
        if (!sameAsThroughDegrees(v)) {
            ADD_FAILURE() << v << ": " << textOf(v, &WriteGPXCoordinate) << " instead of "
                          << textOf(v, &WriteGPXCoordinateThroughDegrees);
            ++failures;
        }
    }
}

TEST(GPXCoordinate, RandomValuesAndHalvesAsThroughDegrees) {
    std::mt19937_64 random(11);
    int failures = 0;
    for (int i = 0; i < 3000000 && failures < 10; ++i) {
        const quint64 bits = random();
        // Every magnitude, values around the limit of the integer way, and exact halves of a
        // dropped digit, which go the way through degrees.
        const qint64 anyMagnitude = qint64(bits) >> (bits % 64);
        const qint64 nearLimit = qint64(1000000000000) - 2000 + qint64(bits % 4000);
        const int dropped = 1 + int(bits % 6);
        qint64 power = 1;
        for (int d = 0; d < dropped; ++d)
            power *= 10;
        const qint64 half = qint64(100000 + (bits >> 8) % 900000) * power + power / 2;
        for (qint64 v : {anyMagnitude, nearLimit, -nearLimit, half, -half, half - 1, half + 1}) {
            if (!sameAsThroughDegrees(v)) {
                ADD_FAILURE() << v << ": " << textOf(v, &WriteGPXCoordinate) << " instead of "
                              << textOf(v, &WriteGPXCoordinateThroughDegrees);
                ++failures;
            }
        }
    }
}
