/*
 * Checks the conversion between GPX coordinate text and whole units of 1e-5 degree, in both
 * directions. Tables pin down single cases, and sweeps over ranges and random values compare the
 * results with slower references. Writing is held against plainText, a simple statement of the
 * rule, and reading against GPXCoordinateValueThroughDegrees. The sweeps stop after ten failures,
 * so that a broken conversion does not flood the output. The random generators have fixed seeds,
 * so a failing run can be repeated.
 */
#include "gpxcoordinate.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

// The last two digits of the unit count are significant too: 1340495 units are 13.40495 degrees,
// while 5252000 loses its trailing zeros and becomes 52.52.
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
        {9000000, "90"},
        {-9000000, "-90"},
        {1340495, "13.40495"},
        {5252001, "52.52001"},
        {5252000, "52.52"},
        {-15792750, "-157.9275"},
        {-7398566, "-73.98566"},
        {4999999, "49.99999"},
        {99999950, "999.9995"},
        {-1, "-.00001"},
        {-99999, "-.99999"},
        {123456, "1.23456"}, // below 10 degrees as six significant digits always gave
        {-999999, "-9.99999"},
        {100000000, "1000"},
        {1000000000000, "10000000"}, // never an exponent
        {9999999999999, "99999999.99999"},
        {10000000000001, "100000000.00001"}, // past the eight digits of one word
        {std::numeric_limits<qint64>::max(), "92233720368547.75807"},
        {std::numeric_limits<qint64>::min(), "-92233720368547.75808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GPXCoordinateText(c.value), QByteArray(c.text));
    }
}

namespace {

// The rule written plainly: whole degrees, then the five decimals without their trailing zeros.
std::string plainText(qint64 value) {
    // Zero needs its own answer: below, it would get neither whole degrees nor decimals and end as
    // an empty string.
    if (value == 0)
        return "0";
    // The subtraction is done unsigned because the smallest qint64 has no positive counterpart;
    // its magnitude, 9223372036854775808, fits only in quint64.
    const quint64 m = value < 0 ? 0 - quint64(value) : quint64(value);
    std::string text = value < 0 ? "-" : "";
    // Whole degrees of zero are left out, so 50000 becomes ".5" and not "0.5".
    if (m / 100000)
        text += std::to_string(m / 100000);
    char decimals[8];
    std::snprintf(decimals, sizeof decimals, "%05llu", static_cast<unsigned long long>(m % 100000));
    std::string d = decimals;
    // The padding to five digits must come before the zeros are cut: 500 gives "00500", then
    // "005", and so ".005".
    while (!d.empty() && d.back() == '0')
        d.pop_back();
    if (!d.empty())
        text += "." + d;
    return text;
}

std::string textOf(qint64 value) {
    // The text is taken by the returned length, so it does not depend on a terminating zero in the
    // buffer.
    char buffer[MaxGPXCoordinateSize];
    return std::string(buffer, WriteGPXCoordinate(buffer, value));
}

void expectPlainAndReadBack(qint64 value, int& failures) {
    const std::string text = textOf(value);
    // Two separate demands: the text is exactly the plain one, and reading it gives the same
    // integer again. A text that reads back correctly but has a needless zero still fails.
    if (text != plainText(value) || GPXCoordinateValue(text) != value) {
        ADD_FAILURE() << value << ": " << text << " (plainly " << plainText(value) << ", read back as "
                      << GPXCoordinateValue(text) << ")";
        ++failures;
    }
}

} // namespace

TEST(GPXCoordinate, EveryUnitWithinAThousandDegreesIsExactAndReadsBack) {
    int failures = 0;
    for (qint64 v = -100000000; v <= 100000000 && failures < 10; ++v)
        expectPlainAndReadBack(v, failures);
}

TEST(GPXCoordinate, RandomValuesOfEveryMagnitudeAreExactAndReadBack) {
    std::mt19937_64 random(11);
    int failures = 0;
    for (int i = 0; i < 3000000 && failures < 10; ++i) {
        // The shift runs from 14 to 63 bits and keeps the sign, so the values stay within 2^49
        // units, which is at most fifteen digits and can still be read back exactly.
        const quint64 bits = random();
        // Every magnitude, including the ends of the 64-bit range, and values around one word of
        // whole degrees. Beyond fifteen digits reading goes through doubles and need not give them back.
        const qint64 anyMagnitude = qint64(bits) >> (14 + bits % 50);
        // Runs from 9999999998000 to 10000000001999 units, on both sides of the step from 99999999
        // to 100000000 whole degrees, where a ninth digit appears.
        const qint64 nearWord = qint64(10000000000000) - 2000 + qint64(bits % 4000);
        for (qint64 v : {anyMagnitude, nearWord, -nearWord})
            expectPlainAndReadBack(v, failures);
    }
    // The ends of the range are compared as text only, since reading them back is not exact.
    for (qint64 v : {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})
        EXPECT_EQ(textOf(v), plainText(v));
}

// Text that is not wholly a number gives 0, the same result as a real zero. Leading spaces are
// accepted, but a trailing space or a leading tab is not. For the ties, 0.015625 degrees are
// exactly 1562.5 units and go to 1562.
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

// The value in degrees with five decimals, as other programs write it: "-12.34560".
std::string_view fiveDecimals(qint64 value, char (&buffer)[32]) {
    quint64 m = value < 0 ? 0 - quint64(value) : quint64(value);
    // The digits are written backwards from the end of the buffer, since division by ten yields
    // the lowest digit first. The longest text has 21 characters, so 32 are enough.
    char* p = buffer + sizeof buffer;
    for (int i = 0; i < 5; ++i, m /= 10)
        *--p = char('0' + m % 10);
    *--p = '.';
    // Runs at least once, so that values below one degree keep a zero before the point: 5 gives
    // "0.00005".
    do {
        *--p = char('0' + m % 10);
        m /= 10;
    } while (m);
    if (value < 0)
        *--p = '-';
    // The view points into the caller's buffer and holds only until the next call with the same
    // buffer.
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
        // The point may fall before the first digit or after the last one, so texts such as ".5"
        // and "5." come up as well.
        const size_t point = (bits >> 12) % (digits.size() + 1);
        char text[48];
        std::snprintf(text, sizeof text, "%s%s.%s", bits & 1 ? "-" : "", digits.substr(0, point).c_str(),
                      digits.substr(point).c_str());
        // About one text in four gets an exponent from -10 to 10. The longest, "e-10", takes five
        // bytes with its terminator and fits the limit of eight.
        if ((bits >> 20) % 4 == 0)
            std::snprintf(text + std::strlen(text), 8, "e%d", int((bits >> 24) % 21) - 10);
        if (GPXCoordinateValue(text) != GPXCoordinateValueThroughDegrees(text)) {
            ADD_FAILURE() << text << ": " << GPXCoordinateValue(text) << " instead of "
                          << GPXCoordinateValueThroughDegrees(text);
            ++failures;
        }
    }
    // 2^50 is 1125899906842624, so the first texts lie one unit below that bound and right on it,
    // written both with a point and with an exponent.
    for (const char* text : {"11258999068.42623", "11258999068.42624", "-11258999068.42624", "1125899906842623e-5",
                             "1125899906842624e-5", "92233720368547.75807", "0.000005", "1.234565"})
        EXPECT_EQ(GPXCoordinateValue(text), GPXCoordinateValueThroughDegrees(text)) << text;
}
