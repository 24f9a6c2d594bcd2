#include "checklist.h"
#include "codepage.h"
#include "codepageloss.h"
#include "codepagenames.h"

#include <gtest/gtest.h>

namespace {

// Each page with names in the scripts it holds, in the form it writes them (1258 writes tone marks
// as combining ones), and a name it has no place for.
struct PageCase {
    int page;
    std::vector<const char16_t*> holds;
    const char16_t* lacks;
};

const PageCase pageCases[] = {
    {874, {u"กรุงเทพมหานคร", u"Station 12"}, u"Αθήνα"},
    {1250, {u"Łódź", u"Győr", u"Žilina", u"Braşov" /* with the cedilla; the comma below (ș) is not in 1250 */}, u"กรุงเทพ"},
    {1251, {u"Москва", u"Київ", u"Beograd"}, u"Łódź"},
    {1252, {u"Café", u"Straße", u"Ærøskøbing", u"Ñandú"}, u"Москва"},
    {1253, {u"Αθήνα", u"Πάτρα", u"Ζάκυνθος"}, u"Москва"},
    {1254, {u"İstanbul", u"Şişli", u"Iğdır"}, u"Αθήνα"},
    {1255, {u"תל אביב", u"ירושלים"}, u"القاهرة"},
    {1256, {u"القاهرة", u"تهران", u"بغداد"}, u"תל אביב"},
    {1257, {u"Rīga", u"Šiauliai", u"Võru", u"Kaunas"}, u"Αθήνα"},
    {1258, {u"Ha\u0300 Nô\u0323i", u"Đà Nă\u0303ng"}, u"Москва"},
    {932, {u"東京", u"とうきょう", u"トウキョウ", u"ﾄｳｷｮｳ"}, u"Garçon"}, // not ｶﾞﾙﾇon
    {936, {u"北京", u"广州东站"}, u"서울"},
    {949, {u"서울", u"부산", u"東京"}, u"กรุงเทพ"},
    {950, {u"臺北", u"香港"}, u"ไทย"},
    {kUtf8CodePage, {u"Москва Αθήνα 東京 서울 תל אביב", u"😀 Café"}, u"half \xD800 a pair"},
};

} // namespace

// A name a page holds goes to bytes and back unchanged, is shown as typed without a mark, and costs
// nothing to copy or save; a name it lacks is what a copy into that page and a save in it report,
// and is saved with "?" where its characters were.
TEST(CodePageLoss, EachScriptThroughEachPage) {
    for (const PageCase& c : pageCases) {
        SCOPED_TRACE(c.page);
        TCheckList list;
        TPOIList records;
        list.setCodePage(c.page);
        TCheckList utf8; // the same names in a list that holds them all, to be copied into the page
        TPOIList utf8Records;
        utf8.setCodePage(kUtf8CodePage);
        for (const char16_t* name : c.holds) {
            const QString text = QString::fromUtf16(name);
            SCOPED_TRACE(text.toStdString());
            const QByteArray bytes = To8Bit(text, c.page);
            EXPECT_EQ(From8Bit(bytes, c.page), text);
            EXPECT_FALSE(bytes.contains('?'));
            const TListItem item = AddPOI(list, records, text, QString(), 0, 0);
            EXPECT_EQ(item.Text(), text);
            EXPECT_EQ(list.OwnTextsAt(item.Index()), nullptr) << "the bytes give the name back";
            AddPOI(utf8, utf8Records, text, QString(), 0, 0);
        }
        const QString lacks = QString::fromUtf16(c.lacks);
        const QByteArray lost = To8Bit(lacks, c.page);
        EXPECT_NE(From8Bit(lost, c.page), lacks);
        EXPECT_TRUE(lost.contains('?'));
        const TListItem typed = AddPOI(list, records, lacks, QString(), 0, 0);
        EXPECT_EQ(typed.Text(), lacks) << "shown as typed";
        EXPECT_TRUE(list.LosesAt(typed.Index()));
        EXPECT_EQ(QByteArray(records[typed.Tag()].name.toByteArray()), lost) << "stored as the page writes it";
        for (int row = 0; row < typed.Index(); ++row)
            EXPECT_FALSE(list.LosesAt(row));

        const TCodePageLoss saved = SaveLoss(list);
        EXPECT_EQ(saved.names, 1);
        EXPECT_EQ(saved.first, QStringList{lacks});
        if (c.page != kUtf8CodePage) { // UTF-8 holds every character a list can be given
            AddPOI(utf8, utf8Records, lacks, QString(), 0, 0);
            const TCodePageLoss copied = CopyLoss(utf8, c.page);
            EXPECT_EQ(copied.names, 1);
            EXPECT_EQ(copied.first, QStringList{lacks});
            EXPECT_TRUE(CodePageLossText(copied, c.page, QStringLiteral("en"))
                            .startsWith(QStringLiteral("1 names lose characters in ") + CodePageName(c.page, {})));
        }
    }
}

// Every page the drop-downs offer has its row above.
TEST(CodePageLoss, TheTableCoversEveryChoosablePage) {
    for (const int page : ChoosableCodePages())
        EXPECT_TRUE(std::any_of(std::begin(pageCases), std::end(pageCases),
                                [page](const PageCase& c) { return c.page == page; }))
            << page;
}
