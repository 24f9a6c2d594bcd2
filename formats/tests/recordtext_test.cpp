/*
 * Compares the direct conversions of TRecordText and TRecordStrings with reference versions
 * composed of From8Bit, Trimmed, To8Bit and AppendXmlText. The reference helpers define the
 * expected bytes, and the first two tests send fixed, exhaustive and random samples through both
 * sides under each listed code page. AppendXmlText is itself part of the reference, so the last
 * test holds it to literal results.
 */
#include "codepage.h"
#include "recordtext.h"
#include "trim.h"

#include <gtest/gtest.h>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

// 932, 936, 949 and 950 are double-byte pages, in which a lead byte and the byte after it form one
// character; the others are single-byte.
const int codePages[] = {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

// The definitions the tables must agree with.
QByteArray recordFrom8Bit(QByteArrayView raw, int page) {
    // Trimming works on the Unicode text between the two conversions, so the expected bytes
    // include whatever decoding and encoding do to bytes that form no character of the page.
    return To8Bit(Trimmed(From8Bit(raw, page)), page);
}
QByteArray recordFromUtf8(QByteArrayView utf8, int page) {
    return To8Bit(Trimmed(QString::fromUtf8(utf8)), page);
}
QByteArray xmlText(QByteArrayView record, int page) {
    QByteArray out;
    AppendXmlText(out, From8Bit(record, page));
    return out;
}

QByteArray randomBytes(std::mt19937& random, bool blanksAround) {
    // Blanks are drawn from 0 to 0x20, control characters included. With one at each end a sample
    // has 2 to 14 bytes, and one of length 0 consists of nothing but blanks.
    std::uniform_int_distribution<int> length(0, 12), byte(0, 255), blank(0, 0x20);
    QByteArray b;
    if (blanksAround)
        b += char(blank(random));
    for (int n = length(random); n > 0; --n)
        b += char(byte(random));
    if (blanksAround)
        b += char(blank(random));
    return b;
}

// Longer texts that are mostly printable ASCII, as names are, with any other byte here and there:
// they take the way that copies runs of plain bytes, at every offset.
QByteArray mostlyPlainBytes(std::mt19937& random) {
    // A draw of 0 from 0 to 7 takes any of the 256 byte values, so about one byte in eight may
    // break a plain run.
    std::uniform_int_distribution<int> length(0, 70), plain(0x20, 0x7E), byte(0, 255), other(0, 7);
    QByteArray b;
    for (int n = length(random); n > 0; --n)
        b += char(other(random) == 0 ? byte(random) : plain(random));
    return b;
}

} // namespace

TEST(RecordText, From8BitAndXmlTextAgreeWithTheConversions) {
    // The fixed seed makes a failing sample come up again on the next run.
    std::mt19937 random(1);
    for (int page : codePages) {
        SCOPED_TRACE(page);
        const TRecordText text(page);
        std::vector<QByteArray> samples;
        // Each byte value by itself, so a double-byte page also meets its lead bytes with nothing
        // after them.
        for (int b = 0; b < 256; ++b)
            samples.push_back(QByteArray(1, char(b)));
        for (int i = 0; i < 3000; ++i)
            samples.push_back(randomBytes(random, i % 2 == 0));
        for (int i = 0; i < 3000; ++i)
            samples.push_back(mostlyPlainBytes(random));
        TRecordStrings strings;
        for (size_t i = 0; i < samples.size(); ++i) {
            const QByteArray& raw = samples[i];
            QByteArray record = "prefix";
            text.appendFrom8Bit(record, raw);
            ASSERT_EQ(record, "prefix" + recordFrom8Bit(raw, page)) << raw.toHex().toStdString();
            // Pairs the name with a different sample in nearly all cases, so that a mix-up of the
            // two shows: of the 6256 samples, number 1000 gets number 744 as its identifier (7000
            // - 6256).
            const QByteArray& id = samples[(i * 7) % samples.size()];
            strings.MakeFrom8Bit(text, raw, id);
            ASSERT_EQ(strings.Name().toByteArray(), recordFrom8Bit(raw, page)) << raw.toHex().toStdString();
            ASSERT_EQ(strings.Id().toByteArray(), recordFrom8Bit(id, page)) << id.toHex().toStdString();
            QByteArray xml = "prefix";
            text.appendXmlText(xml, raw);
            ASSERT_EQ(xml, "prefix" + xmlText(raw, page)) << raw.toHex().toStdString();
            if (text.ByTable()) {
                // The direct way writes through a bare pointer, so the buffer must have the
                // maximum size beforehand. The call returns the end of its output, and the
                // distance from the start is the length to keep. The result must equal the two
                // separate steps: make the record, then its XML text.
                QByteArray direct(TRecordText::MaxXmlTextSize(raw.size()), '\0');
                direct.truncate(text.writeXmlTextFrom8Bit(direct.data(), raw) - direct.constData());
                ASSERT_EQ(direct, xmlText(recordFrom8Bit(raw, page), page)) << raw.toHex().toStdString();
            }
        }
    }
}

TEST(RecordText, FromUtf8AgreesWithTheConversions) {
    // Some literals are split because a hex escape takes in every hex digit that follows: without
    // the split, the B of BOM would become part of \xBF.
    std::vector<QByteArray> samples = {
        "",
        " ",
        " \t Caf\xC3\xA9 \x01",
        "\xEF\xBB\xBF"
        "BOM",
        "a\xF0\x9F\x98\x80"
        "b",            // a character beyond U+FFFF
        "\xED\xA0\x80", // an encoded surrogate
        "\xC0\x80",
        "\xE0\x80\x80",
        "\xC3",
        "\xE2\x82",
        "x\x80y",
        "\xFF\xFE",
        "\xF4\x90\x80\x80",
        " \xC2\xA0 ", // no-break space is not trimmed
    };
    // Every character of the Basic Multilingual Plane but the surrogates.
    for (char32_t c = 1; c < 0x10000; ++c)
        if (!QChar::isSurrogate(c))
            samples.push_back(QString(QChar(char16_t(c))).toUtf8());
    std::mt19937 random(2);
    for (int i = 0; i < 3000; ++i)
        samples.push_back(randomBytes(random, i % 2 == 0));
    // Names as files hold them: runs of ASCII, some longer than a step of the short way, with
    // characters of every length, and broken ones, here and there.
    const QByteArray pieces[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xC3", "\x80",
                                 "\xED\xA0\x80", "\t", "\xC2\xA0"};
    std::uniform_int_distribution<int> run(0, 20), plain(0x20, 0x7E), piece(0, int(std::size(pieces)) - 1),
        count(0, 3);
    for (int i = 0; i < 3000; ++i) {
        QByteArray name;
        // Counts down to 0 inclusive, so n pieces stand between n + 1 runs: a count of 2 gives
        // run, piece, run, piece, run. A run may be empty, which puts pieces side by side or at an
        // end.
        for (int n = count(random); n >= 0; --n) {
            for (int k = run(random); k > 0; --k)
                name += char(plain(random));
            if (n > 0)
                name += pieces[piece(random)];
        }
        samples.push_back(name);
    }
    for (int page : codePages) {
        SCOPED_TRACE(page);
        const TRecordText text(page);
        TRecordStrings strings; // kept from one POI to the next, as the readers keep it
        for (size_t i = 0; i < samples.size(); ++i) {
            const QByteArray& utf8 = samples[i];
            QByteArray record = "prefix";
            text.appendFromUtf8(record, utf8);
            ASSERT_EQ(record, "prefix" + recordFromUtf8(utf8, page)) << utf8.toHex().toStdString();
            const QByteArray& id = samples[(i * 7) % samples.size()];
            // The object still holds the previous sample here, so anything left over from a longer
            // name or identifier would show in the comparisons.
            strings.MakeFromUtf8(text, utf8, id);
            ASSERT_EQ(strings.Name().toByteArray(), recordFromUtf8(utf8, page)) << utf8.toHex().toStdString();
            ASSERT_EQ(strings.Id().toByteArray(), recordFromUtf8(id, page)) << id.toHex().toStdString();
        }
    }
}

TEST(RecordText, XmlText) {
    // The two fromUtf16 cases pass their length: the first begins with a zero unit, at which a
    // search for the end would stop at once. Each of its 9 units gives one question mark. In the
    // other, the surrogates D800, DC00 and DBFF have no partner in the right order, so each
    // becomes one question mark and a and b stay.
    const struct {
        QString text;
        const char* xml;
    } cases[] = {
        {u"Fish & Chips <\"'>"_s, "Fish &amp; Chips &lt;&quot;&apos;&gt;"},
        {u"&amp;"_s, "&amp;amp;"},
        {u"\u00E9\u20AC\U0001F600"_s, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {u"\t\n\r\x7F"_s, "\t\n&#13;\x7F"}, // XML readers turn a raw CR into LF
        {QString::fromUtf16(u"\x0000\x0001\x0008\x000B\x000C\x000E\x001F\xFFFE\xFFFF", 9), "?????????"},
        {QString::fromUtf16(u"a\xD800"
                            "b\xDC00\xDBFF",
                            5),
         "a?b??"}, // unpaired surrogates
    };
    for (const auto& c : cases) {
        QByteArray out;
        AppendXmlText(out, c.text);
        EXPECT_EQ(out, QByteArray(c.xml)) << c.xml;
    }
}
