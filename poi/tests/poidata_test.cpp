#include "bytes_matcher.h"
#include "checklist.h"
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
    EXPECT_TRUE(BytesEqual(Hex("A0 41 FF"), Trimmed(Hex("00 1F A0 41 FF 20 09"))));
}

TEST(POIBounds, MinimumAndMaximumWhateverTheOrder) {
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
    EXPECT_THROW(POIBounds(TPOIList()), PinmarqError);
}

// Strings live in blocks shared by many records; replacing or removing records must never let one
// record's bytes show through another's, however many blocks the list has filled.
TEST(POIList, StringsStayWithTheirRecords) {
    TPOIList records;
    const int n = 200000; // several blocks
    for (int i = 0; i < n; ++i)
        records.Add(QByteArray::number(i), i % 3 ? QByteArray("id") + QByteArray::number(i) : QByteArray(), i, -i);
    records.SetName(5, "renamed");
    records.SetId(9, QByteArray(100000, 'x')); // longer than a block
    records.SetPosition(7, 70, 71);
    std::vector<bool> remove(static_cast<size_t>(n));
    for (int i = 0; i < n; i += 2)
        remove[size_t(i)] = true;
    const std::vector<int> newIndex = records.DeleteWhere(remove);
    ASSERT_EQ(records.Count(), n / 2);
    EXPECT_EQ(newIndex[0], -1);
    EXPECT_EQ(newIndex[1], 0);
    EXPECT_EQ(newIndex[size_t(n - 1)], n / 2 - 1);
    for (int old = 1; old < n; old += 2) {
        const TPOIData r = records[newIndex[size_t(old)]];
        const QByteArray name = old == 5 ? QByteArray("renamed") : QByteArray::number(old);
        const QByteArray id = old == 9  ? QByteArray(100000, 'x')
                              : old % 3 ? QByteArray("id") + QByteArray::number(old)
                                        : QByteArray();
        ASSERT_EQ(r.name, name) << old;
        ASSERT_EQ(r.id, id) << old;
        ASSERT_EQ(r.long_, old == 7 ? 70 : old) << old;
    }
    records.Delete(0);
    EXPECT_EQ(records[0].name, QByteArray("3"));
    EXPECT_THROW(records.At(n), PinmarqError);
    records.Clear();
    EXPECT_TRUE(records.IsEmpty());
}

TEST(AddPOI, LinksItemAndRecordThroughTheCodePage) {
    SetSystemCodePage(1252);
    TCheckList lv;
    TPOIList records;
    lv.setRecords(&records);
    const TListItem a = AddPOI(lv, records, QStringLiteral("Café"), QStringLiteral("x"), 1, 2);
    const TListItem b = AddPOI(lv, records, QString::fromUtf16(u"Łódź"), QString(), -3, -4);
    ASSERT_EQ(lv.Count(), 2);
    ASSERT_EQ(records.Count(), 2);
    EXPECT_TRUE(a.Checked());
    EXPECT_EQ(a.Tag(), 0);
    EXPECT_EQ(b.Tag(), 1);
    EXPECT_TRUE(BytesEqual(Hex("43 61 66 E9"), records[0].name));
    EXPECT_TRUE(BytesEqual("x", records[0].id));
    EXPECT_TRUE(BytesEqual(Hex("3F F3 64 3F"), records[1].name));
    EXPECT_EQ(records[1].long_, -3);
    EXPECT_EQ(records[1].lat, -4);
    // The item keeps showing what it was given, also where the code page lost characters.
    EXPECT_EQ(a.Text(), QStringLiteral("Café"));
    EXPECT_FALSE(a.HasOwnTexts());
    EXPECT_EQ(b.Text(), QString::fromUtf16(u"Łódź"));
    EXPECT_TRUE(b.HasOwnTexts());
    EXPECT_EQ(RecordOfItem(b, records).name, records[1].name);
    EXPECT_EQ(lv.data(lv.index(1), Qt::DisplayRole).toString(), QString::fromUtf16(u"Łódź"));
    EXPECT_EQ(lv.data(lv.index(0), TCheckList::DetailRole).toString(), QStringLiteral("x"));
}

TEST(AddPOI, DoubleBytePageKeepsTheShownText) {
    SetSystemCodePage(932);
    TCheckList lv;
    TPOIList records;
    lv.setRecords(&records);
    const TListItem item = AddPOI(lv, records, QString::fromUtf16(u"東京 Łx"), QStringLiteral("id"), 0, 0);
    EXPECT_EQ(item.Text(), QString::fromUtf16(u"東京 Łx"));
    EXPECT_EQ(From8Bit(records[0].name), QString::fromUtf16(u"東京 ?x"));
    SetSystemCodePage(1252);
}

TEST(RecordOfItem, TagOutsideTheListRaisesAReadableError) {
    TCheckList lv;
    TPOIList records;
    TListItem item = AddPOI(lv, records, QStringLiteral("A"), QString(), 0, 0);
    for (int tag : {-1, 1, 100}) {
        item.setTag(tag);
        try {
            RecordOfItem(item, records);
            ADD_FAILURE() << "no error for tag " << tag;
        } catch (const PinmarqError& e) {
            EXPECT_TRUE(e.text().contains(QString::number(tag))) << e.what();
        }
    }
}

// Removing a record in the middle keeps every link: the following items' tags move down by one.
TEST(RecordOfItem, LinksSurviveRemovalAndSorting) {
    TCheckList lv;
    TPOIList records;
    lv.setRecords(&records);
    for (const char* n : {"d", "b", "c", "a"})
        AddPOI(lv, records, QString::fromLatin1(n), QString(), 0, 0);
    lv.Sort([](const TListItem& x, const TListItem& y) { return x.Text().compare(y.Text()); });
    // Remove "b", record 1, as the delete command does: record, tags above it, then the item.
    const int row = 1;
    const int k = lv.Item(row).Tag();
    ASSERT_EQ(k, 1);
    records.Delete(k);
    for (int i = 0; i < lv.Count(); ++i)
        if (lv.Item(i).Tag() > k)
            lv.Item(i).setTag(lv.Item(i).Tag() - 1);
    lv.Delete(row);
    ASSERT_EQ(lv.Count(), 3);
    QStringList shown;
    for (int i = 0; i < lv.Count(); ++i) {
        const TListItem item = lv.Item(i);
        shown << item.Text();
        EXPECT_EQ(To8Bit(item.Text()), RecordOfItem(item, records).name);
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(lv.Item(0).Tag(), records.Count() - 1);
}
