/*
 * Table-driven checks of how version texts become numbers and how those numbers are ordered, from
 * a single component up to the whole body of a version file. The tables build on one another: what
 * counts 0 as a component explains the comparison results, and the last test shows what changes
 * once white space around the body is dropped. A failed row does not hide later ones, because
 * EXPECT_EQ records the failure and goes on.
 */
#include "versioncompare.h"

#include <gtest/gtest.h>

TEST(VersionComponentValue, Conversion) {
    // The ends of the range are not symmetric: "2147483648" counts 0, while "-2147483648" is
    // accepted. Hexadecimal is read as a magnitude, not as a bit pattern, so "$80000000" counts 0
    // as well and only "-$80000000" gives the minimum.
    const struct {
        const char16_t* text;
        // The minimum appears as -2147483647 - 1 because the literal 2147483648 does not fit an
        // int, even with a minus in front.
        qint32 value;
    } cases[] = {
        {u"0", 0},
        {u"7", 7},
        {u"0010", 10},
        {u"  12", 12},
        {u"+3", 3},
        {u"-3", -3},
        {u"$1F", 31},
        {u"x1f", 31},
        {u"X10", 16},
        {u"0x10", 16},
        {u"0XfF", 255},
        {u"-$10", -16},
        {u" +0x7FFFFFFF", 2147483647},
        {u"2147483647", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"-$80000000", -2147483647 - 1},
        // must-fail rows count 0
        {u"", 0},
        {u" ", 0},
        {u"+", 0},
        {u"$", 0},
        {u"0x", 0},
        {u"abc", 0},
        {u"1a", 0},
        {u"12 ", 0},
        {u"4\n", 0},
        {u"\t5", 0},
        {u"\n5", 0},
        {u"+-1", 0},
        {u"- 1", 0},
        {u"x-1", 0},
        {u"$1G", 0},
        {u"0x0x1", 0},
        {u"1e3", 0},
        {u"2147483648", 0},
        {u"-2147483649", 0},
        {u"$80000000", 0},
        {u"99999999999999999999", 0},
        {u"１", 0},
        {u"٣", 0},
    };
    for (const auto& c : cases) {
        // Adds the row's text to a failure message, which would otherwise show only the two
        // numbers.
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(VersionComponentValue(QStringView(c.text)), c.value);
    }
}

TEST(CompareVersions, ComponentByComponent) {
    const struct {
        const char16_t* left;
        const char16_t* right;
        // An empty component counts 0, so "1..3" reads as 1, 0, 3: equal to "1.0.3" and lower than
        // "1.1.3".
        int result;
    } cases[] = {
        {u"1.2.3", u"1.2.4", -1},
        {u"1.2.4", u"1.2.3", 1},
        {u"1.2.3", u"1.2.3", 0},
        {u"1.2.10", u"1.2.9", 1},
        {u"2", u"10", -1},
        {u"1.2", u"1.2.0.0", 0},
        {u"1.2.0.0", u"1.2", 0},
        {u"1.2", u"1.2.0.1", -1},
        {u"1.0.3", u"1..3", 0},
        {u"1.1.3", u"1..3", 1},
        {u"2.0", u"1.9.9", 1},   // the first difference decides
        {u"1.9.9", u"2.x", -1},  // "x" alone counts 0, but it is never reached
        {u"1.2.3", u" 1.3", -1}, // a leading space is skipped
        {u"1.2.3", u"1.2.3\n", 1},
        {u"1.2.3", u"1.2.4\n", 1}, // the line break costs the 4
        {u"1.$A", u"1.10", 0},
        {u"1.-1", u"1", -1},
        {u"", u"0.0.1", -1},
        {u"", u"0.0", 0},
        {u"", u"", 0},
        {u"1.", u"1", 0},
        {u"<html>", u"0", 0},
        {u"2147483648", u"0", 0},
    };
    for (const auto& c : cases) {
        const QString left = QString::fromUtf16(c.left);
        const QString right = QString::fromUtf16(c.right);
        SCOPED_TRACE(QString(left + u" | " + right).toStdString());
        EXPECT_EQ(CompareVersions(left, right, u'.'), c.result);
    }
    // With '-' as separator the texts split into 1, 2 and 1, 3, so the second component decides.
    EXPECT_EQ(CompareVersions(QStringLiteral("1-2"), QStringLiteral("1-3"), u'-'), -1);
    EXPECT_EQ(CompareVersions(QStringLiteral("1-2"), QStringLiteral("1-3"), u'.'), 0); // "1-2", "1-3" count 0
}

TEST(CompareWithVersionFile, TheBodyLosesSurroundingWhiteSpace) {
    const struct {
        const char16_t* local;
        const char16_t* body;
        // Only the ends are trimmed: "1.2 .4" still splits into "1", "2 " and "4", and "2 " counts
        // 0, so the local 2 is higher.
        int result;
    } cases[] = {
        {u"1.2.3", u"1.2.4\n", -1},
        {u"1.2.3", u"1.2.4\r\n", -1},
        {u"1.2.3", u" \t1.2.4 \r\n\n", -1},
        {u"1.2.3", u"1.2.3\n", 0},
        {u"1.2.4", u"1.2.3\n", 1},
        {u"1.2.10", u"1.2.9\n", 1},
        {u"1.2", u"\n1.2.0.0\n", 0},
        {u"1.0.3", u"1..3\n", 0},
        {u"1.2.3", u"1.2 .4", 1}, // inside the body a space still counts as written
        {u"1.2.3", u"1.2.4 x", 1},
        {u"", u"0.0.1\n", -1},
        {u"1.2.3", u"", 1},
    };
    for (const auto& c : cases) {
        const QString local = QString::fromUtf16(c.local);
        const QString body = QString::fromUtf16(c.body);
        SCOPED_TRACE(QString(local + u" | " + body).toStdString());
        EXPECT_EQ(CompareWithVersionFile(local, body), c.result);
    }
}
