#include "codepage.h"
#include "ov2_fixtures.h"
#include "ov2check.h"
#include "ov2reader.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

using namespace ov2;

namespace {

// Home at (1, 1) and Work at (3, 3), 18 bytes each.
const QByteArray home = simple(1, 1, "Home");
const QByteArray work = simple(3, 3, "Work");

// A record of `type` whose length field says `length`, followed by `rest` bytes of 02, which a reader
// that trusted them would take for the start of simple POIs.
QByteArray le32Record(char type, quint32 length, int rest) {
    return QByteArray(1, type) + le32(length) + QByteArray(rest, '\x02');
}

struct CheckCase {
    const char* name;
    QByteArray file;
    TOV2Check::Found TOV2Check::*found; // the finding the file is made for; nullptr for none
    std::vector<qint64> offsets;
    bool wrong;
};

} // namespace

TEST(OV2Check, FindsEachFaultWhereItIs) {
    const quint32 both = quint32(21 + home.size() + work.size());
    const qint64 second = 21 + home.size(); // where Work starts
    const CheckCase cases[] = {
        {"sound", area(both, 3, 3, 1, 1) + home + work, nullptr, {}, false},
        {"POI outside its box", area(both, 2, 3, 1, 1) + home + work, &TOV2Check::outside, {second}, true},
        {"POI outside the outer box only",
         area(21 + both, 1, 1, 1, 1) + area(both, 9, 9, 0, 0) + home + work,
         &TOV2Check::outside,
         {21 + second},
         true},
        {"short area size", area(both - 3, 3, 3, 1, 1) + home + work, &TOV2Check::badAreaSizes, {0}, true},
        {"long area size", area(both + 3, 3, 3, 1, 1) + home + work, &TOV2Check::badAreaSizes, {0}, true},
        {"inner area past the outer one",
         area(21 + second, 3, 3, 1, 1) + area(both, 3, 3, 1, 1) + home + work,
         &TOV2Check::badAreaSizes,
         {21},
         true},
        {"enclosing block ends inside an area record",
         area(31, 3, 3, 1, 1) + area(both, 3, 3, 1, 1) + home + work,
         &TOV2Check::badAreaSizes,
         {21, 0},
         true},
        {"wrong length field",
         area(both, 3, 3, 1, 1) + home + simpleWithLength(25, 3, 3, "Work"),
         &TOV2Check::badLengths,
         {second},
         true},
        {"type-100 record",
         area(both + 6, 3, 3, 1, 1) + home + QByteArray("\x64zzzzz") + work,
         &TOV2Check::unknownTypes,
         {second},
         true},
        {"deleted record",
         area(both + 9, 3, 3, 1, 1) + home + deleted(9) + work,
         &TOV2Check::deleted,
         {second},
         false},
        {"name not in the code page",
         area(both, 3, 3, 1, 1) + home + simple(3, 3, "W\x81rk"),
         &TOV2Check::badNames,
         {second},
         true},
        {"cut short",
         area(both - 8, 3, 3, 1, 1) + home + work.first(10),
         &TOV2Check::cutShort,
         {second},
         true},
        {"deleted record reaching past the file",
         area(both + 9, 3, 3, 1, 1) + home + le32Record(0, 1000, 4) + work,
         &TOV2Check::cutShort,
         {second},
         true},
        {"deleted record shorter than its own fields",
         area(both + 5, 3, 3, 1, 1) + home + le32Record(0, 2, 0) + work,
         &TOV2Check::badLengths,
         {second},
         true},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TOV2Check check = CheckOV2(c.file, 1252);
        EXPECT_EQ(check.Wrong(), c.wrong);
        for (auto f :
             {&TOV2Check::outside, &TOV2Check::badAreaSizes, &TOV2Check::badLengths, &TOV2Check::cutShort,
              &TOV2Check::deleted, &TOV2Check::unknownTypes, &TOV2Check::badNames}) {
            const TOV2Check::Found& found = check.*f;
            if (f == &TOV2Check::deleted && QByteArrayView(c.name).startsWith("deleted"))
                EXPECT_EQ(found.offsets, c.offsets);
            else if (f == c.found)
                EXPECT_EQ(found.offsets, c.offsets);
            else
                EXPECT_EQ(found.count, 0) << "first at " << (found.offsets.empty() ? -1 : found.offsets[0]);
        }
    }
}

TEST(OV2Check, CountsTheTreeAndTheRecordsRead) {
    // Two leaves far apart under a root: a screen on one of them skips the other.
    const QByteArray left = area(21 + 18, 1, 1, 1, 1) + home;
    const QByteArray right = area(21 + 18, 900000, 3, 900000, 3) + simple(900000, 3, "Work");
    const TOV2Check check = CheckOV2(QByteArray(area(21 + 78, 900000, 3, 1, 1) + left + right), 1252);
    EXPECT_EQ(check.pois.count, 2);
    EXPECT_EQ(check.areas.count, 3);
    EXPECT_EQ(check.depth, 2);
    EXPECT_EQ(check.largestBlock, 1);
    EXPECT_TRUE(check.Indexed());
    EXPECT_DOUBLE_EQ(check.recordsRead, 1 + 1 + 1 + 1); // root, both areas, one POI
    EXPECT_DOUBLE_EQ(check.indexedRecordsRead, 1 + 2);  // one area over both: the root and two POIs

    const TOV2Check plain = CheckOV2(QByteArray(area(21 + 36, 3, 3, 1, 1) + home + work), 1252);
    EXPECT_FALSE(plain.Indexed());
    EXPECT_DOUBLE_EQ(plain.recordsRead, 3);
    EXPECT_EQ(plain.largestBlock, 2);
}

TEST(OV2Check, HiddenPOIsMessage) {
    EXPECT_EQ(HiddenPOIsMessage(2, QStringLiteral("en")),
              QStringLiteral("2 POIs lie outside their area: a device may not show them."));
    EXPECT_EQ(HiddenPOIsMessage(1, QStringLiteral("xx")),
              QStringLiteral("1 POI lies outside its area: a device may not show it."));
    EXPECT_TRUE(HiddenPOIsMessage(2, QStringLiteral("de")).startsWith(u"2 POIs liegen"));
    EXPECT_TRUE(HiddenPOIsMessage(2, QStringLiteral("fr")).startsWith(u"2 POI se trouvent"));
    EXPECT_TRUE(HiddenPOIsMessage(0, QStringLiteral("en")).isEmpty());

    TempDir dir;
    const quint32 both = quint32(21 + home.size() + work.size());
    const QString outside = dir.write(QStringLiteral("outside.ov2"), area(both, 1, 1, 1, 1) + home + work);
    EXPECT_EQ(HiddenPOIsWarning(outside, QStringLiteral("en")),
              QStringLiteral("1 POI lies outside its area: a device may not show it."));
    EXPECT_TRUE(HiddenPOIsWarning(dir.path(QStringLiteral("missing.ov2")), QStringLiteral("en")).isEmpty());
}

// One area over `body`, its size and box right, the box that of Home, Work and Last.
QByteArray inArea(const QByteArray& body) {
    return area(quint32(21 + body.size()), 5, 5, 1, 1) + body;
}

// Wherever the reader stops before the end or skips bytes, POIs may be lost or made up: the check
// reports a fault for every such file, and none for the sound forms around them.
TEST(OV2Check, FindsAFaultWhereverTheReaderStopsOrSkips) {
    const QByteArray last = simple(5, 5, "Last");
    const QByteArray three = home + work + last;
    // A device's deletion: the type byte of Work's record cleared; and that with its length broken.
    QByteArray deletedWork = work;
    deletedWork[0] = 0;
    QByteArray brokenDeletion = deletedWork;
    brokenDeletion.replace(1, 4, le32(0));
    const struct {
        const char* name;
        QByteArray file;
        int pois; // POI records the file was made with
    } damaged[] = {
        {"deleted record reaching past the file", inArea(home + le32Record(0, 1000, 0) + work + last), 3},
        {"deleted record with a length of 0", inArea(home + brokenDeletion + last), 2},
        {"deleted record cut short in its length", inArea(three + QByteArray("\x00\x10\x00", 3)), 3},
        {"area record cut short", inArea(three + area(21, 5, 5, 1, 1).first(10)), 3},
        {"POI record cut short", inArea(home + work + last.first(13)), 3},
        {"type-7 record", inArea(home + QByteArray("\x07\x55\x00", 3) + work + last), 3},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        const TReadResult read = ReadOV2(c.file);
        EXPECT_TRUE(read.damaged || read.records.Count() != c.pois)
            << "the reader read " << read.records.Count() << " of " << c.pois << " POIs without a fault";
        const TOV2Check check = CheckOV2(c.file, 1252);
        EXPECT_TRUE(check.Wrong());
        EXPECT_EQ(check.badAreaSizes.count, 0) << "the area is not what is wrong";
    }
    for (const QByteArray& sound :
         {inArea(three), inArea(home + deletedWork + last), inArea(three + le32Record(0, 5, 0))}) {
        const TReadResult read = ReadOV2(sound);
        EXPECT_FALSE(read.damaged);
        EXPECT_FALSE(CheckOV2(sound, 1252).Wrong());
    }
}

// Names judged in a page say which; UTF-8 names read in another page are told as such.
TEST(OV2Check, NamesInTheWrongPage) {
    // "ст" and "Ábc" in UTF-8 hold the byte 81, which 1252 leaves undefined.
    const QByteArray names = simple(1, 1, "\xD1\x81\xD1\x82") + simple(3, 3, "\xC3\x81\x62\x63") + work;
    const QByteArray utf8 = area(quint32(21 + names.size()), 3, 3, 1, 1) + names;
    const TOV2Check in1252 = CheckOV2(utf8, 1252);
    EXPECT_EQ(in1252.codePage, 1252);
    EXPECT_EQ(in1252.badNames.count, 2);
    EXPECT_TRUE(in1252.namesUtf8);
    const TOV2Check inUtf8 = CheckOV2(utf8, kUtf8CodePage);
    EXPECT_EQ(inUtf8.badNames.count, 0);
    EXPECT_FALSE(inUtf8.Wrong());

    // One name in 1252 among them: UTF-8 is no way out.
    const QByteArray mixed = names + simple(2, 2, "Caf\xE9\x81");
    const TOV2Check both = CheckOV2(QByteArray(area(quint32(21 + mixed.size()), 3, 3, 1, 1) + mixed), 1252);
    EXPECT_EQ(both.badNames.count, 3);
    EXPECT_FALSE(both.namesUtf8);
}
