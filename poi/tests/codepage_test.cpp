#include "bytes_matcher.h"
#include "codepage.h"
#include "error.h"

#include <cstdlib>
#include <gtest/gtest.h>

TEST(CodePage, ForLocale) {
    const struct {
        const char16_t* locale;
        int page;
    } cases[] = {
        {u"de_DE", 1252},      {u"en_US", 1252}, {u"fr_FR", 1252},       {u"PL_pl", 1250},
        {u"sr-latn_RS", 1250}, {u"ru_RU", 1251}, {u"sr-cyrl_RS", 1251},  {u"el_GR", 1253},
        {u"tr_TR", 1254},      {u"he_IL", 1255}, {u"ar_SA", 1256},       {u"lt_LT", 1257},
        {u"vi_VN", 1258},      {u"th_TH", 874},  {u"ja_JP", 932},        {u"ko_KR", 949},
        {u"zh_CN", 936},       {u"zh_SG", 936},  {u"zh-Hans_HK", 936},   {u"zh_TW", 950},
        {u"zh_HK", 950},       {u"ZH_MO", 950},  {u"zh_TW@stroke", 950}, {u"zh-Hant_TW", 936},
        {u"zu_ZA", 1252},      {u"", 1252},      {u"xx", 1252},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.locale).toStdString());
        EXPECT_EQ(CodePageForLocale(QString::fromUtf16(c.locale)), c.page);
    }
}

TEST(CodePage, FromEnvironmentDropsCodesetAndModifier) {
    const struct {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        int page;
    } cases[] = {
        {"", "", "ru_RU.UTF-8", 1251},
        {"", "pl_PL.ISO-8859-2", "ru_RU", 1250},
        {"el_GR@euro", "ru_RU", "", 1253},
        {"C", "ru_RU", "", 1252},
        {"POSIX", "", "", 1252},
        {"", "", "", 1252},
        {"", "", "zh_TW.Big5@stroke", 950},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll) + "|" + c.lcCtype + "|" + c.lang);
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LC_CTYPE", c.lcCtype, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(CodePageFromEnvironment(), c.page);
    }
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    unsetenv("LANG");
}

TEST(CodePage, KnownCharacters) {
    const struct {
        int page;
        const char* bytes;
        const char16_t* text;
    } cases[] = {
        {1252, "43 61 66 E9", u"Café"}, {1252, "80 9F", u"€Ÿ"}, {1250, "8A A3 F3 64 9F", u"ŠŁódź"},
        {1251, "C0 FF", u"Ая"},         {1253, "C1 F9", u"Αω"}, {1254, "D0 FE", u"Ğş"},
        {1255, "E0 FA", u"את"},         {1256, "C7 ED", u"اي"}, {1257, "C0 FE", u"Ąž"},
        {1258, "D2 C3", u"\u0309Ă"},    {874, "A1 80", u"ก€"},  {932, "82 A0 93 FA", u"あ日"},
        {936, "D6 D0", u"中"},          {949, "C7 D1", u"한"},  {950, "A4 A4", u"中"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(From8Bit(Hex(c.bytes), c.page), text);
        EXPECT_TRUE(BytesEqual(Hex(c.bytes), To8Bit(text, c.page)));
    }
}

TEST(CodePage, UnrepresentableCodeUnitsBecomeOneQuestionMarkEach) {
    EXPECT_TRUE(BytesEqual(Hex("3F F3 64 3F"), To8Bit(u"Łódź", 1252)));
    EXPECT_TRUE(BytesEqual("A??B", To8Bit(u"A\U0001F600B", 1252))); // a surrogate pair is two units
    EXPECT_TRUE(BytesEqual("A??B", To8Bit(u"A\U0001F600B", 932)));
    EXPECT_TRUE(BytesEqual("x?", To8Bit(u"xЖ", 1253)));
}

// Every byte of every single-byte page survives the way through UTF-16, undefined ones included.
TEST(CodePage, EverySingleBytePageRoundTripsAllBytes) {
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    for (int page : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(BytesEqual(all, To8Bit(From8Bit(all, page), page)));
    }
    EXPECT_EQ(From8Bit(Hex("81 8D 8F 90 9D"), 1252), QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D"));
}

// A character from U+0080 to U+00FF that a double-byte page cannot hold turns into its byte only
// where decoding could have made it of that byte (a byte that is no character alone); elsewhere it
// is "?", never a katakana or hangul the byte means. Whatever is written reads back the same.
TEST(CodePage, DoubleBytePagesWriteQuestionMarksForLatinLettersTheyLack) {
    const struct {
        int page;
        const char16_t* text;
        const char* bytes;
    } cases[] = {
        {932, u"éÇß", "E9 3F 3F"},   // C7 and DF are the half-width katakana ﾇ and ﾟ; E9 a lead byte
        {932, u"a\u0080b", "61 80 62"}, // 0x80 is undefined: the stand-in turns back
        {932, u"\u0082", "82"},       // a lead byte alone at the end
        {932, u"\u0082A", "82 41"},   // 82 41 is no character either
        {932, u"\u0082ｱ", "3F B1"},   // 82 B1 would be another character
        {950, u"Ç", "C7"},           // a lead byte in 950, so decoding can leave it alone
        {950, u"Ç\u00A4", "3F A4"},  // C7 A4 would be a character
        {949, u"Ñ", "D1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + QString::fromUtf16(c.text).toStdString());
        const QByteArray written = To8Bit(QString::fromUtf16(c.text), c.page);
        EXPECT_TRUE(BytesEqual(Hex(c.bytes), written));
        EXPECT_TRUE(BytesEqual(written, To8Bit(From8Bit(written, c.page), c.page))) << "a save and a read change nothing";
    }
}

TEST(CodePage, DoubleBytePagesKeepUndecodableBytes) {
    // 0x80 and 0xFD are undefined in 932; a lone lead byte at the end is incomplete.
    const QByteArray bytes = Hex("41 80 82 A0 FD 82");
    const QString text = From8Bit(bytes, 932);
    EXPECT_EQ(text, QString::fromUtf16(u"A\u0080あ\u00FD\u0082"));
    EXPECT_TRUE(BytesEqual(bytes, To8Bit(text, 932)));
}

TEST(CodePage, SystemCodePageSelection) {
    SetSystemCodePage(1251);
    EXPECT_EQ(SystemCodePage(), 1251);
    EXPECT_TRUE(BytesEqual(Hex("C0"), To8Bit(u"А")));
    EXPECT_THROW(SetSystemCodePage(437), PinmarqError);
    EXPECT_EQ(SystemCodePage(), 1251);
    SetSystemCodePage(kUtf8CodePage);
    EXPECT_TRUE(BytesEqual(Hex("C5 81 C3 B3 64 C5 BA"), To8Bit(u"Łódź")));
    EXPECT_EQ(From8Bit(Hex("CE 91 FF")), QString::fromUtf16(u"Α\uFFFD"));
    SetSystemCodePage(1252);
    EXPECT_FALSE(IsSupportedCodePage(437));
}
