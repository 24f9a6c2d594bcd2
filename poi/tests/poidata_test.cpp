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
        for (qint64 l : order) {
            TPOIData& r = records.Add();
            r.long_ = l;
            r.lat = -l * 2;
        }
        const TPOIBounds b = POIBounds(records);
        EXPECT_EQ(b.minLong, -20);
        EXPECT_EQ(b.maxLong, 10);
        EXPECT_EQ(b.minLat, -20);
        EXPECT_EQ(b.maxLat, 40);
    }
    TPOIList one;
    one.Add() = TPOIData{"a", "", 1340495, 5252001, nullptr};
    const TPOIBounds b = POIBounds(one);
    EXPECT_EQ(b.minLong, b.maxLong);
    EXPECT_EQ(b.minLat, 5252001);
    EXPECT_EQ(b.maxLat, 5252001);
    EXPECT_THROW(POIBounds(TPOIList()), PinmarqError);
}

TEST(AddPOI, LinksItemAndRecordThroughTheCodePage) {
    SetSystemCodePage(1252);
    TCheckList lv;
    TPOIList records;
    TListItem* a = AddPOI(lv, records, QStringLiteral("Café"), QStringLiteral("x"), 1, 2);
    TListItem* b = AddPOI(lv, records, QString::fromUtf16(u"Łódź"), QString(), -3, -4);
    ASSERT_EQ(lv.Count(), 2);
    ASSERT_EQ(records.Count(), 2);
    EXPECT_TRUE(a->Checked());
    EXPECT_EQ(a->Tag(), 0);
    EXPECT_EQ(b->Tag(), 1);
    EXPECT_EQ(records[0].lv, a);
    EXPECT_EQ(records[1].lv, b);
    EXPECT_TRUE(BytesEqual(Hex("43 61 66 E9"), records[0].name));
    EXPECT_TRUE(BytesEqual("x", records[0].id));
    EXPECT_TRUE(BytesEqual(Hex("3F F3 64 3F"), records[1].name));
    EXPECT_EQ(records[1].long_, -3);
    EXPECT_EQ(records[1].lat, -4);
    EXPECT_EQ(&RecordOfItem(*b, records), &records[1]);
}

TEST(RecordOfItem, TagOutsideTheListRaisesAReadableError) {
    TCheckList lv;
    TPOIList records;
    TListItem* item = AddPOI(lv, records, QStringLiteral("A"), QString(), 0, 0);
    for (int tag : {-1, 1, 100}) {
        item->setTag(tag);
        try {
            RecordOfItem(*item, records);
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
    for (const char* n : {"d", "b", "c", "a"})
        AddPOI(lv, records, QString::fromLatin1(n), QString(), 0, 0);
    lv.Sort([](const TListItem& x, const TListItem& y) { return x.Text().compare(y.Text()); });
    // Remove "b", record 1, as the delete command does.
    TListItem* victim = records[1].lv;
    const int k = victim->Tag();
    lv.Delete(victim->Index());
    records.Delete(k);
    for (int i = 0; i < lv.Count(); ++i)
        if (lv.Item(i)->Tag() > k)
            lv.Item(i)->setTag(lv.Item(i)->Tag() - 1);
    ASSERT_EQ(lv.Count(), 3);
    for (int i = 0; i < records.Count(); ++i) {
        EXPECT_EQ(records[i].lv->Tag(), i);
        EXPECT_EQ(&RecordOfItem(*records[i].lv, records), &records[i]);
        EXPECT_EQ(To8Bit(records[i].lv->Text()), records[i].name);
    }
    EXPECT_EQ(records.Last().lv->Tag(), records.Count() - 1);
    EXPECT_EQ(lv.Item(0)->Text(), QStringLiteral("a"));
}
