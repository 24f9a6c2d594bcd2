/*
 * Checks the trimming of texts, the bounds of a record list, the list's string storage and the way
 * added texts pass through the code page. AddPOI encodes a text into the record's bytes and, where
 * those bytes cannot give it back, the text itself is kept in shown, from which Name still
 * answers. The system code page outlives a test, so the tests that depend on it set it first.
 */
#include "bytes_matcher.h"
#include "codepage.h"
#include "error.h"
#include "poidata.h"
#include "trim.h"

#include <gtest/gtest.h>

TEST(Trim, TextAndBytes) {
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u" Home ", u"Home"}, {u"\t\r\nA B\x01\x1F", u"A B"},       {u"", u""},
        {u"   ", u""},        {u"\u00A0x\u00A0", u"\u00A0x\u00A0"}, // no-break spaces are above U+0020 and
                                                                    // stay
        {u"x", u"x"},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromUtf16(c.in);
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(Trimmed(in), QString::fromUtf16(c.out));
    }
    EXPECT_TRUE(BytesEqual("Home", Trimmed(Hex("20 48 6F 6D 65 20"))));
    // A0 and FF are negative where char is signed; compared that way they would count as below
    // 0x20 and be cut off.
    EXPECT_TRUE(BytesEqual(Hex("A0 41 FF"), Trimmed(Hex("00 1F A0 41 FF 20 09"))));
}

TEST(POIBounds, MinimumAndMaximumWhateverTheOrder) {
    // The smallest and the largest value each take every position once. Latitude is -2 times
    // longitude, so -20 gives the largest latitude, 40, and 10 the smallest, -20; mixing up the
    // two axes or the two ends would show.
    const qint64 longs[][3] = {{10, -20, 5}, {-20, 5, 10}, {5, 10, -20}};
    for (const auto& order : longs) {
        TPOIList records;
        for (qint64 l : order)
            records.Add("", "", l, -l * 2);
        const TPOIBounds b = POIBounds(records);
        EXPECT_EQ(b.minLong, -20);
        EXPECT_EQ(b.maxLong, 10);
        EXPECT_EQ(b.minLat, -20);
        EXPECT_EQ(b.maxLat, 40);
    }
    TPOIList one;
    one.Add("a", "", 1340495, 5252001);
    const TPOIBounds b = POIBounds(one);
    EXPECT_EQ(b.minLong, b.maxLong);
    EXPECT_EQ(b.minLat, 5252001);
    EXPECT_EQ(b.maxLat, 5252001);
    // An empty list has no bounds to give and throws.
    EXPECT_THROW(POIBounds(TPOIList()), PinmarqError);
}

// Strings live in blocks shared by many records; replacing or removing records must never let one
// record's bytes show through another's, however many blocks the list has filled.
TEST(POIList, StringsStayWithTheirRecords) {
    TPOIList records;
    const int n = 200000; // several blocks
    for (int i = 0; i < n; ++i)
        records.Add(QByteArray::number(i), i % 3 ? QByteArray("id") + QByteArray::number(i) : QByteArray(), i, -i);
    // Records 5, 7 and 9 are changed before the removal and have odd indices, so they survive it
    // and must carry their changes to their new places.
    records.SetName(5, "renamed");
    records.SetId(9, QByteArray(100000, 'x')); // longer than a block
    records.SetPosition(7, 70, 71);
    std::vector<bool> remove(static_cast<size_t>(n));
    for (int i = 0; i < n; i += 2)
        remove[size_t(i)] = true;
    // The result maps each old index to its new one, or to -1 for a removed record: 0 gives -1, 1
    // gives 0 and 199999 gives 99999.
    const std::vector<int> newIndex = records.DeleteWhere(remove);
    ASSERT_EQ(records.Count(), n / 2);
    EXPECT_EQ(newIndex[0], -1);
    EXPECT_EQ(newIndex[1], 0);
    EXPECT_EQ(newIndex[size_t(n - 1)], n / 2 - 1);
    for (int old = 1; old < n; old += 2) {
        const TPOIData r = records[newIndex[size_t(old)]];
        const QByteArray name = old == 5 ? QByteArray("renamed") : QByteArray::number(old);
        // Record 9 began with an empty id, as 9 is divisible by 3, and got the long one
        // afterwards.
        const QByteArray id = old == 9  ? QByteArray(100000, 'x')
                              : old % 3 ? QByteArray("id") + QByteArray::number(old)
                                        : QByteArray();
        ASSERT_EQ(r.name, name) << old;
        ASSERT_EQ(r.id, id) << old;
        ASSERT_EQ(r.long_, old == 7 ? 70 : old) << old;
    }
    // Old record 1 stands first after the removal; deleting it moves old record 3 to the front.
    records.Delete(0);
    EXPECT_EQ(records[0].name, QByteArray("3"));
    EXPECT_THROW(records.At(n), PinmarqError);
    records.Clear();
    EXPECT_TRUE(records.IsEmpty());
}

TEST(AddPOI, StoresTheTextsThroughTheCodePageAndKeepsWhatItLoses) {
    SetSystemCodePage(1252);
    TReadResult r;
    EXPECT_EQ(r.AddPOI(QStringLiteral("Café"), QStringLiteral("x"), 1, 2), 0);
    EXPECT_EQ(r.AddPOI(QString::fromUtf16(u"Łódź"), QString(), -3, -4), 1);
    ASSERT_EQ(r.records.Count(), 2);
    EXPECT_TRUE(BytesEqual(Hex("43 61 66 E9"), r.records[0].name));
    EXPECT_TRUE(BytesEqual("x", r.records[0].id));
    // Page 1252 has ó as F3 but neither Ł nor ź, so both are stored as 3F, a question mark.
    EXPECT_TRUE(BytesEqual(Hex("3F F3 64 3F"), r.records[1].name));
    EXPECT_EQ(r.records[1].long_, -3);
    EXPECT_EQ(r.records[1].lat, -4);
    // The record keeps showing what it was given, also where the code page lost characters.
    EXPECT_EQ(r.Name(0), QStringLiteral("Café"));
    EXPECT_EQ(r.Name(1), QString::fromUtf16(u"Łódź"));
    // Only record 1 has an entry, since the bytes of "Café" read back unchanged.
    EXPECT_EQ(r.shown, (std::vector<TShownTexts>{{1, QString::fromUtf16(u"Łódź"), QString()}}));
    // Truncate has to cut the records, their shown texts and their flags together, or the
    // leftovers would belong to whichever record is added next at that index.
    r.stopFlags = {4, 2};
    r.Truncate(1);
    EXPECT_EQ(r.records.Count(), 1);
    EXPECT_TRUE(r.shown.empty());
    EXPECT_EQ(r.stopFlags, std::vector<qint16>{4});
}

TEST(AddPOI, DoubleBytePageKeepsTheShownText) {
    SetSystemCodePage(932);
    TReadResult r;
    r.AddPOI(QString::fromUtf16(u"東京 Łx"), QStringLiteral("id"), 0, 0);
    EXPECT_EQ(r.Name(0), QString::fromUtf16(u"東京 Łx"));
    // From8Bit reads in the system page, still 932 here: the two kanji survive as double bytes and
    // only Ł is lost.
    EXPECT_EQ(From8Bit(r.records[0].name), QString::fromUtf16(u"東京 ?x"));
    // Puts back the page the other tests use.
    SetSystemCodePage(1252);
}

