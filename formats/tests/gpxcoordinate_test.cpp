#include "gpxcoordinate.h"

#include <cstdio>
#include <cstring>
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

namespace {

void expectEveryUnitAsThroughDegrees(qint64 first, qint64 last) {
    int failures = 0;
    for (qint64 v = first; v <= last && failures < 10; ++v) {
        if (!sameAsThroughDegrees(v)) {
            ADD_FAILURE() << v << ": " << textOf(v, &WriteGPXCoordinate) << " instead of "
                          << textOf(v, &WriteGPXCoordinateThroughDegrees);
            ++failures;
        }
    }
}

} // namespace

TEST(GPXCoordinate, EveryNegativeUnitWithinAThousandDegreesAsThroughDegrees) {
    expectEveryUnitAsThroughDegrees(-100000000, -1);
}

TEST(GPXCoordinate, EveryOtherUnitWithinAThousandDegreesAsThroughDegrees) {
    expectEveryUnitAsThroughDegrees(0, 100000000);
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

namespace {

// The value in degrees with five decimals, as other programs write it: "-12.34560".
std::string_view fiveDecimals(qint64 value, char (&buffer)[32]) {
    quint64 m = value < 0 ? 0 - quint64(value) : quint64(value);
    char* p = buffer + sizeof buffer;
    for (int i = 0; i < 5; ++i, m /= 10)
        *--p = char('0' + m % 10);
    *--p = '.';
    do {
        *--p = char('0' + m % 10);
        m /= 10;
    } while (m);
    if (value < 0)
        *--p = '-';
    return std::string_view(p, size_t(buffer + sizeof buffer - p));
}

// Every unit from `first` to `last` read from its five decimals.
void expectEveryUnitReadsAsThroughDegrees(qint64 first, qint64 last) {
    int failures = 0;
    char buffer[32];
    for (qint64 v = first; v <= last && failures < 10; ++v) {
        const std::string_view text = fiveDecimals(v, buffer);
        if (GPXCoordinateValue(text) != GPXCoordinateValueThroughDegrees(text)) {
            ADD_FAILURE() << text << ": " << GPXCoordinateValue(text) << " instead of "
                          << GPXCoordinateValueThroughDegrees(text);
            ++failures;
        }
    }
}

} // namespace

TEST(GPXCoordinate, EveryNegativeUnitWithinAThousandDegreesReadsAsThroughDegrees) {
    expectEveryUnitReadsAsThroughDegrees(-100000000, -1);
}

TEST(GPXCoordinate, EveryOtherUnitWithinAThousandDegreesReadsAsThroughDegrees) {
    expectEveryUnitReadsAsThroughDegrees(0, 100000000);
}

TEST(GPXCoordinate, RandomTextsReadAsThroughDegrees) {
    std::mt19937_64 random(13);
    int failures = 0;
    for (int i = 0; i < 2000000 && failures < 10; ++i) {
        const quint64 bits = random();
        // Up to eighteen digits with the point anywhere, sometimes an exponent: whole units, values
        // between units, and values around 2^50 units, where the integer way ends.
        std::string digits = std::to_string(bits >> (bits % 64));
        digits = digits.substr(0, 1 + (bits >> 7) % 18);
        const size_t point = (bits >> 12) % (digits.size() + 1);
        char text[48];
        std::snprintf(text, sizeof text, "%s%s.%s", bits & 1 ? "-" : "", digits.substr(0, point).c_str(),
                      digits.substr(point).c_str());
        if ((bits >> 20) % 4 == 0)
            std::snprintf(text + std::strlen(text), 8, "e%d", int((bits >> 24) % 21) - 10);
        if (GPXCoordinateValue(text) != GPXCoordinateValueThroughDegrees(text)) {
            ADD_FAILURE() << text << ": " << GPXCoordinateValue(text) << " instead of "
                          << GPXCoordinateValueThroughDegrees(text);
            ++failures;
        }
    }
    for (const char* text : {"11258999068.42623", "11258999068.42624", "-11258999068.42624", "1125899906842623e-5",
                             "1125899906842624e-5", "92233720368547.75807", "0.000005", "1.234565"})
        EXPECT_EQ(GPXCoordinateValue(text), GPXCoordinateValueThroughDegrees(text)) << text;
}
