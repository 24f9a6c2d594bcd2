/*
 * Feeds GPX text built in memory to ReadGPX and compares the result as rows of name, identifier,
 * longitude and latitude, the last two in whole hundred-thousandths of a degree, so lon="2"
 * becomes 200000. Small helpers wrap a fragment in a root element and turn a result into rows. Two
 * tests use a reference instead of a table: one reads back what GPXBytes wrote, the other builds
 * the same list with AddPOI. The system code page is shared state that decides the bytes a record
 * holds, so it is set before records are made. Malformed input must surface as a PinmarqError that
 * names the file.
 */
#include "codepage.h"
#include "error.h"
#include "gpxreader.h"
#include "gpxwriter.h"
#include "poi_rows.h"
#include "trim.h"
#include "temp_dir.h"

#include <QStringEncoder>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fails the calling test, without ending it, when the result is not marked loaded or is marked
// damaged; the rows are returned either way, so a wrong row is reported as well.
std::vector<PoiRow> read(const QByteArray& content) {
    const TReadResult result = ReadGPX(content, u"test.gpx"_s);
    EXPECT_TRUE(result.loaded);
    EXPECT_FALSE(result.damaged);
    return Rows(result);
}

QByteArray gpx(const QByteArray& body) {
    return "<?xml version=\"1.0\"?>\n<gpx>\n" + body + "\n</gpx>\n";
}

// With this author as a direct child of the root, the reader takes "cmt" as the identifier;
// without it the identifier stays empty.
const QByteArray ownHeader = "<author>Pinmarq</author>";

} // namespace

// The identifiers survive the round trip because the writer puts its own author element into the
// file, which the reader asks for before it takes "cmt". The third POI has an identifier and no
// name, and sits at 0, 0.
TEST(GPXReader, ReadsBackWhatTheWriterWrote) {
    SetSystemCodePage(1252);
    PoiSide side;
    side.add(u"Home"_s, {}, 1340495, 5252001)
        .add(u"Fish & Chips <\u00E9>"_s, u"w1 \"x\""_s, -7398566, 4074844)
        .add(QString(), u"id only"_s, 0, 0);
    // The current time is good enough here: it goes into the file but not into the rows that are
    // compared.
    const QByteArray file =
        GPXBytes(side.records, POIBounds(side.records), u"POIs.gpx"_s, QDateTime::currentDateTimeUtc());
    // Coordinates come back exactly.
    EXPECT_EQ(read(file), Rows(side.read));
}

// An identifier is taken when the first author element directly below the root holds exactly the
// program's name, with ASCII letters compared regardless of case. The text is compared after
// references are resolved: &#109; is "m", so that name matches. Blanks around the name are not
// trimmed, unlike those around a waypoint's name.
TEST(GPXReader, IdentifiersOnlyFromOwnFiles) {
    const QByteArray wpt = R"(<wpt lat="1" lon="2"><name>A</name><cmt>c1</cmt></wpt>)";
    const struct {
        const char* what;
        QByteArray header;
        bool own;
    } cases[] = {
        {"author Pinmarq", ownHeader, true},
        {"author in capitals", "<AUTHOR>PINMARQ</AUTHOR>", true},
        {"no author", "", false},
        {"another program", "<author>GPSBabel</author>", false},
        {"blank around the name", "<author> Pinmarq</author>", false},
        {"only the first author counts", "<author>x</author><author>Pinmarq</author>", false},
        {"author nested as in GPX 1.1", "<metadata><author>Pinmarq</author></metadata>", false},
        {"entity-coded name", "<author>Pin&#109;arq</author>", true},
        {"non-ASCII letters do not fold", "<author>P\xC4\xB0nmarq</author>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The name and place are expected in both outcomes; just the identifier depends on the
        // author.
        EXPECT_EQ(read(gpx(c.header + wpt)),
                  (std::vector<PoiRow>{{u"A"_s, c.own ? u"c1"_s : QString(), 200000, 100000}}));
    }
}

TEST(GPXReader, Waypoints) {
    // In the case with the decimal comma, "52,5" is read as 52.5 and gives latitude 5250000, while
    // "52.5 " with its trailing blank counts as no number and gives longitude 0. The value
    // -0.015625 is exactly -1562.5 units and comes out as -1562. In the CDATA case the "&amp;"
    // inside the section stays five literal characters, and the comment between two references
    // leaves no gap in the name.
    const struct {
        const char* what;
        QByteArray body;
        std::vector<PoiRow> rows;
    } cases[] = {
        {"no waypoints", "<rte><rtept lat=\"1\" lon=\"1\"/></rte>", {}},
        {"names in capitals", R"(<WPT LAT="1" Lon="2"><Name>A</Name></WPT>)", {{u"A"_s, {}, 200000, 100000}}},
        {"only direct children of the root",
         R"(<rte><wpt lat="1" lon="1"><name>R</name></wpt></rte><trk><trkseg><trkpt lat="1" lon="1"><name>T</name></trkpt></trkseg></trk>)"
         R"(<wpt lat="3" lon="4"><name>W</name></wpt>)",
         {{u"W"_s, {}, 400000, 300000}}},
        {"missing parts give empty and 0", "<wpt/>", {{QString(), {}, 0, 0}}},
        {"decimal comma, trailing blank, not a number",
         R"(<wpt lat="52,5" lon="52.5 "/><wpt lat="abc" lon="-0.015625"/>)",
         {{QString(), {}, 0, 5250000}, {QString(), {}, -1562, 0}}},
        {"first name element, trimmed",
         "<wpt><name>\n  A \t</name><name>B</name></wpt>",
         {{u"A"_s, {}, 0, 0}}},
        {"entities, references and CDATA",
         "<wpt><name>&lt;Fish&gt; &amp;<![CDATA[ &amp; ]]>&#x20AC;<!-- x -->&#233;</name></wpt>",
         {{u"<Fish> & &amp; \u20AC\u00E9"_s, {}, 0, 0}}},
        {"waypoint inside another element does not hide the next",
         R"(<x><wpt/></x><wpt><name>B</name></wpt>)",
         {{u"B"_s, {}, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read(gpx(c.body)), c.rows);
    }
}

TEST(GPXReader, ItemsAndRecordsAsAddPOIMakesThemOnEveryPage) {
    // Names with characters that some pages hold and others do not, blanks around them, and runs of
    // ASCII long and short: each item must show, and each record hold, what AddPOI gives for the text.
    const QString pieces[] = {u"\u00E9"_s, u"\u20AC"_s, u"\u0153"_s, u"\u03A9"_s, u"\u0141"_s, u"\u0416"_s,
                              u"\u6771"_s, u"\u00A0"_s, u"\U0001F600"_s, u"\u0E01"_s, u" "_s, u"\t"_s};
    std::vector<QString> names = {QString(), u" "_s, u"Caf\u00E9"_s};
    // The names follow from i alone, so a failure repeats. For i = 1 there is no leading blank and
    // k runs over 0 and 1: eight times "b" and piece 5, then one "c" and piece 8, the character
    // outside the Basic Multilingual Plane.
    for (int i = 0; i < 400; ++i) {
        QString name = i % 3 == 0 ? u" "_s : QString();
        for (int k = 0; k < 1 + i % 4; ++k) {
            name += QString(1 + (i * 7 + k * 13) % 20, QChar(u'a' + (i + k) % 26));
            name += pieces[(i * 5 + k * 3) % std::size(pieces)];
        }
        names.push_back(name);
    }
    QByteArray body = ownHeader;
    // The names hold no markup characters, so they go in unescaped. There are 403 of them, and 7
    // shares no factor with 403, so the step (i * 7) uses each name once as an identifier too,
    // paired with a different name for most i.
    for (size_t i = 0; i < names.size(); ++i)
        body += "<wpt lat=\"1\" lon=\"2\"><name>" + names[i].toUtf8() + "</name><cmt>" +
                names[(i * 7) % names.size()].toUtf8() + "</cmt></wpt>\n";
    for (int page : {1250, 1251, 1252, 1253, 874, 932}) {
        SCOPED_TRACE(page);
        // Has to come before both the reading and the AddPOI calls, since both lists must be made
        // under the same page to be comparable.
        SetSystemCodePage(page);
        const TReadResult read = ReadGPX(gpx(body), u"t.gpx"_s);
        const TPOIList& records = read.records;
        TReadResult expected;
        const TPOIList& expectedRecords = expected.records;
        for (size_t i = 0; i < names.size(); ++i)
            expected.AddPOI(Trimmed(names[i]), Trimmed(names[(i * 7) % names.size()]), 200000, 100000);
        // Ends the test on a difference, so the loop below does not index the expected list by the
        // count of an unequal one.
        ASSERT_EQ(Rows(read), Rows(expected));
        EXPECT_EQ(read.shown, expected.shown);
        for (int i = 0; i < records.Count(); ++i) {
            // Compares the stored bytes, where the rows above compare the text made from them.
            ASSERT_EQ(records[i].name.toByteArray(), expectedRecords[i].name.toByteArray()) << i;
            ASSERT_EQ(records[i].id.toByteArray(), expectedRecords[i].id.toByteArray()) << i;
        }
    }
    // The page set in the loop outlasts the test, so the usual one is put back.
    SetSystemCodePage(1252);
}

TEST(GPXReader, Encodings) {
    const QString name = u"Caf\u00E9 \u20AC\u0153"_s; // é, €, œ
    // Carries no declaration, so that each case can put its own in front.
    const QString body = u"<gpx><wpt><name>"_s + name + u"</name></wpt></gpx>"_s;
    auto encoded = [](QStringConverter::Encoding e, const QString& text, bool bom) {
        QStringEncoder encoder(e, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        // The encoder returns a deferred conversion that refers back to it. Making the QByteArray
        // here runs it while the local encoder still exists.
        return QByteArray(encoder(text));
    };
    // The ISO-8859-1 case has its own short text because that encoding has neither the euro sign
    // nor the oe ligature. In the windows-1250 case the "d" is written \x64, as a plain "d" would
    // be taken as one more digit of the escape before it.
    const struct {
        const char* what;
        QByteArray content;
        QString expected;
    } cases[] = {
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + body.toUtf8(), name},
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body.toUtf8(), name},
        {"UTF-8 undeclared", body.toUtf8(), name},
        {"UTF-16LE",
         encoded(QStringConverter::Utf16LE, u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"_s + body, true),
         name},
        {"UTF-16BE",
         encoded(QStringConverter::Utf16BE, u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"_s + body, true),
         name},
        {"UTF-16LE without mark",
         encoded(QStringConverter::Utf16LE, u"<?xml version=\"1.0\"?>"_s + body, false), name},
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + To8Bit(body, 1252), name},
        {"windows-1252 in single quotes, other case",
         "<?xml version='1.0' encoding = 'Windows-1252' ?>" + To8Bit(body, 1252), name},
        {"cp1252", "<?xml version=\"1.0\" encoding=\"cp1252\"?>" + To8Bit(body, 1252), name},
        {"ISO-8859-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><gpx><wpt><name>Caf\xE9</name></wpt></gpx>",
         u"Caf\u00E9"_s},
        {"windows-1250",
         "<?xml version=\"1.0\" "
         "encoding=\"windows-1250\"?><gpx><wpt><name>\xA3\xF3\x64\x9F</name></wpt></gpx>",
         u"\u0141\u00F3d\u017A"_s},
        {"windows-1251",
         "<?xml version=\"1.0\" "
         "encoding=\"windows-1251\"?><gpx><wpt><name>\xCC\xEE\xF1\xEA\xE2\xE0</name></wpt></gpx>",
         u"\u041C\u043E\u0441\u043A\u0432\u0430"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TReadResult read = ReadGPX(c.content, u"e.gpx"_s);
        // Guards Name(0) below, which needs a record.
        ASSERT_EQ(read.records.Count(), 1);
        EXPECT_EQ(read.Name(0), c.expected);
    }
}

TEST(GPXReader, MalformedXmlNamesFileLineAndCause) {
    const struct {
        const char* what;
        QByteArray content;
        const char* where;
    } cases[] = {
        {"end tag mismatch", "<gpx>\n<wpt>\n</gpx>\n", "line 3"},
        {"no root element", "<?xml version=\"1.0\"?>\n", "line"},
        {"empty", "", "line 1"},
        {"cut short", "<gpx><wpt lat=\"1\"", "line 1"},
        {"converted text still counts lines",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<gpx>\xE9\n\n<a></b></gpx>", "line 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReadGPX(c.content, u"/x/bad.gpx"_s);
            ADD_FAILURE() << "no error";
        } catch (const PinmarqError& e) {
            EXPECT_TRUE(e.text().contains(u"\"/x/bad.gpx\""_s)) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QLatin1StringView(c.where))) << e.text().toStdString();
        }
    }
}

TEST(GPXReader, LoadGPXReadsTheFileOrNamesItInTheError) {
    TempDir dir;
    const QString good = dir.write(u"a.gpx"_s, gpx("<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>"));
    const QString bad = dir.write(u"b.gpx"_s, "<gpx>");
    const QString missing = dir.path(u"c.gpx"_s);
    // The three files share one body: a file that loads must be the good one, and a file that
    // throws must not be, with its full path in the message.
    for (const QString& file : {good, bad, missing}) {
        SCOPED_TRACE(file.toStdString());
        try {
            const TReadResult read = LoadGPX(file);
            EXPECT_TRUE(read.loaded);
            EXPECT_EQ(file, good);
            EXPECT_EQ(Rows(read), (std::vector<PoiRow>{{u"A"_s, {}, 200000, 100000}}));
        } catch (const PinmarqError& e) {
            EXPECT_NE(file, good) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(file)) << e.text().toStdString();
        }
    }
}
