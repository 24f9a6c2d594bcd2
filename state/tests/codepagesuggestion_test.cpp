#include "codepage.h"
#include "codepagesuggestion.h"

#include <gtest/gtest.h>

namespace {

TPOIList listOf(const std::vector<QByteArray>& names) {
    TPOIList records;
    for (const QByteArray& name : names)
        records.Add(name, "", 0, 0);
    return records;
}

// Names as a page writes them, with plain ones among them as real files have.
std::vector<QByteArray> written(std::initializer_list<const char16_t*> names, int page) {
    std::vector<QByteArray> bytes;
    for (const char16_t* name : names) {
        bytes.push_back(To8Bit(QString::fromUtf16(name), page));
        bytes.push_back("Parking 12");
    }
    return bytes;
}

} // namespace

// A page is offered only where the names read as nonsense in the list's page and as words of one
// script in exactly one other; names that read well, or in two pages, get no offer.
TEST(CodePageSuggestion, OffersThePageWhereTheNamesReadAsWords) {
    const auto greek = written({u"Αθήνα", u"Πάτρα", u"Θεσσαλονίκη", u"Ηράκλειο Κρήτης", u"Βόλος"}, 1253);
    const auto russian = written({u"Москва", u"Санкт-Петербург", u"Тверь", u"Ярославль"}, 1251);
    const auto polish = written({u"Łódź", u"Kraków", u"Gdańsk", u"Bielsko-Biała", u"Źródło"}, 1250);
    const auto western = written({u"Café de la Gare", u"Straße", u"Église", u"Ærø"}, 1252);
    const auto hebrew = written({u"תל אביב", u"ירושלים", u"חיפה"}, 1255);
    const auto arabic = written({u"القاهرة", u"الإسكندرية", u"دبي"}, 1256);
    const auto thai = written({u"กรุงเทพมหานคร", u"เชียงใหม่", u"ภูเก็ต"}, 874);
    const auto utf8 = written({u"Café", u"Αθήνα", u"Łódź"}, kUtf8CodePage);
    std::vector<QByteArray> greekAndRussian = greek;
    greekAndRussian.insert(greekAndRussian.end(), russian.begin(), russian.end());
    const struct {
        const char* what;
        std::vector<QByteArray> names;
        int current;
        int offered;
        int system = 0;
    } cases[] = {
        {"Greek in Western", greek, 1252, 1253},
        {"Greek in Greek", greek, 1253, 0},
        {"Russian in Western", russian, 1252, 1251},
        {"Russian in Greek", russian, 1253, 1251},
        {"Polish in Western", polish, 1252, 1250},
        {"Polish in Polish", polish, 1250, 0},
        {"Western in Western", western, 1252, 0},
        {"Western in Central European, which reads it as well", western, 1250, 0},
        {"Western in Greek, read as well in several Latin pages", western, 1253, 0},
        {"Western in Greek, on a Western system", western, 1253, 1252, 1252},
        {"Polish in Greek, on a Western system", polish, 1253, 1250, 1252},
        {"Hebrew in Western", hebrew, 1252, 1255},
        {"Arabic in Western", arabic, 1252, 1256},
        {"Thai in Western", thai, 1252, 874},
        {"UTF-8 in Western", utf8, 1252, kUtf8CodePage},
        {"UTF-8 in Greek", utf8, 1253, kUtf8CodePage},
        {"UTF-8 in UTF-8", utf8, kUtf8CodePage, 0},
        {"Greek in UTF-8", greek, kUtf8CodePage, 1253},
        {"one UTF-8 sequence is no evidence", {"Caf\xc3\xa9"}, 1252, 0},
        {"plain ASCII", {"Parking 12", "Station"}, 1252, 0},
        {"empty", {}, 1252, 0},
        {"two scripts in one file", greekAndRussian, 1252, 0},
        {"bytes of no script", {"\x81\x8d\x8f\x90", "\xa4\xa6\xa7\xa9\xae"}, 1252, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SuggestedCodePage(listOf(c.names), c.current, c.system), c.offered);
    }
}

// Names are sampled over the whole list: among a million plain names, the Greek ones every tenth
// name and from the middle on (the start alone would say nothing) are found.
TEST(CodePageSuggestion, SamplesOverTheWholeList) {
    TPOIList records;
    for (int i = 0; i < 1000000; ++i)
        records.Add(i >= 500000 && i % 10 == 0 ? To8Bit(u"Αθήνα", 1253) : QByteArray("Parking"), "", 0, 0);
    EXPECT_EQ(SuggestedCodePage(records, 1252), 1253);
}

// UTF-8 names of several scripts read in 1252 are found however they alternate with plain names:
// a sample at a fixed stride met only the plain ones where the stride was a multiple of the pattern.
TEST(CodePageSuggestion, FindsUtf8NamesAtEveryStride) {
    const QByteArray scripts[] = {To8Bit(u"Αθήνα", kUtf8CodePage), To8Bit(u"Москва", kUtf8CodePage),
                                  To8Bit(u"Łódź", kUtf8CodePage), To8Bit(u"東京", kUtf8CodePage)};
    for (int stride = 2; stride <= 10; ++stride) {
        for (const bool onlyOneInStride : {true, false}) {
            SCOPED_TRACE(testing::Message() << "stride " << stride << (onlyOneInStride ? ", one" : ", all but one"));
            TPOIList records;
            int next = 0;
            for (int i = 0; i < 200000; ++i) {
                const bool beyond = onlyOneInStride ? i % stride == 1 : i % stride != 0;
                records.Add(beyond ? scripts[next++ % 4] : QByteArray("Parking 12"), "", 0, 0);
            }
            EXPECT_EQ(SuggestedCodePage(records, 1252), kUtf8CodePage);
        }
    }
}

TEST(CodePageSuggestion, TextsInEachLanguage) {
    EXPECT_EQ(CodePageSuggestionText(1253, QStringLiteral("en")), QStringLiteral("Names look like Greek (1253)"));
    EXPECT_EQ(CodePageSuggestionText(1253, QStringLiteral("de")),
              QStringLiteral("Die Namen sehen nach Griechisch (1253) aus"));
    EXPECT_EQ(CodePageSuggestionText(kUtf8CodePage, QStringLiteral("fr")),
              QStringLiteral("Les noms semblent écrits en UTF-8"));
    for (const char* language : {"de", "en", "fr"}) {
        EXPECT_FALSE(UseCodePageText(QString::fromLatin1(language)).isEmpty());
        EXPECT_FALSE(DismissSuggestionText(QString::fromLatin1(language)).isEmpty());
    }
    EXPECT_NE(UseCodePageText(QStringLiteral("de")), UseCodePageText(QStringLiteral("fr")));
}
