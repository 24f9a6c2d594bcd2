/*
 * Compares the GPX text made from small POI lists with expected bytes, down to the byte-order
 * mark, the line ends and the form of the numbers. GPXBytes gets the records, their bounds, a file
 * name and a time as arguments, so the tests can fix each of them and need no disk. Names and
 * identifiers reach it as bytes in the system code page, which the test of the texts therefore
 * sets first. The last test covers SaveGPX, which writes to a file, and SaveGPXTime, which
 * supplies the time.
 */
#include "bytes_matcher.h"
#include "codepage.h"
#include "gpxwriter.h"
#include "poi_rows.h"
#include "temp_dir.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Ten milliseconds show the padding to three digits: .010.
const QDateTime exampleTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10), QTimeZone::utc());

// Puts the byte-order mark first and CR LF after each entry. Adjacent literals without a comma
// between them form one entry, as with the long root tag.
QByteArray lines(std::initializer_list<const char*> list) {
    QByteArray out = "\xEF\xBB\xBF";
    for (const char* line : list)
        out += QByteArray(line) + "\r\n";
    return out;
}

QByteArray write(const PoiSide& side, const QString& fileName = u"/x/POIs.gpx"_s) {
    return GPXBytes(side.records, POIBounds(side.records), fileName, exampleTime);
}

// The waypoint lines of a one-POI file.
QByteArray waypointOf(const PoiSide& side) {
    // Takes the text from the indent of the first waypoint up to the root's end tag, so the last
    // CR LF is included.
    const QByteArray all = write(side);
    const qsizetype from = all.indexOf("  <wpt");
    return all.mid(from, all.indexOf("</gpx>") - from);
}

} // namespace

TEST(GPXWriter, WorkedExample) {
    PoiSide side;
    // The first POI has no identifier and so gets no "cmt" line. Each bound is taken on its own:
    // the smallest latitude and longitude both come from Work, the largest from Home.
    side.add(u"Home"_s, {}, 1340495, 5252001).add(u"Work"_s, u"w1"_s, -7398566, 4074844);
    EXPECT_TRUE(BytesEqual(
        lines({R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)",
               R"(<gpx xmlns="http://www.topografix.com/GPX/1/0" version="1.0" creator="Pinmarq - see )"
               R"(https://pinmarq.example.org/software/pinmarq.html">)",
               "  <name>POIs.gpx</name>", "  <author>Pinmarq</author>",
               "  <time>2024-05-06T07:08:09.010Z</time>",
               R"(  <bounds minlat="40.74844" minlon="-73.98566" maxlat="52.52001" maxlon="13.40495"/>)",
               R"(  <wpt lat="52.52001" lon="13.40495">)", "    <name>Home</name>", "  </wpt>",
               R"(  <wpt lat="40.74844" lon="-73.98566">)", "    <name>Work</name>", "    <cmt>w1</cmt>",
               "  </wpt>", "</gpx>"}),
        write(side)));
}

TEST(GPXWriter, WaypointTexts) {
    SetSystemCodePage(1252);
    // The ampersand has to be escaped first, or the "&" of a fresh "&lt;" would be escaped again.
    // A lone zero byte is still an identifier and gives a "cmt" with "?", whereas an empty one
    // gives no element. CR is written as a reference because XML parsers turn a literal one into a
    // line feed.
    const struct {
        const char* what;
        QByteArray name, id;
        const char* waypoint; // without the "wpt" start and end lines
    } cases[] = {
        {"empty name", "", "", "    <name/>"},
        {"escaping, ampersand first", "Fish & Chips <\"'>", "&amp;",
         "    <name>Fish &amp; Chips &lt;&quot;&apos;&gt;</name>\r\n    <cmt>&amp;amp;</cmt>"},
        {"code page letters as UTF-8", "Caf\xE9 \x80", "", "    <name>Caf\xC3\xA9 \xE2\x82\xAC</name>"},
        // XML cannot hold these at all, not even as references.
        {"characters XML forbids", QByteArray("a\x01\x08\x0B\x0C\x0E\x1F\x7F", 8), QByteArray("\0", 1),
         "    <name>a??????\x7F</name>\r\n    <cmt>?</cmt>"},
        {"tab and line ends stay, CR as a reference", "a\tb\nc\rd", "", "    <name>a\tb\nc&#13;d</name>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PoiSide side;
        side.add(u"placeholder"_s, {}, 1, 2);
        // The case's bytes replace the placeholder directly in the record, which lets them hold
        // control characters.
        side.records.SetName(0, c.name);
        side.records.SetId(0, c.id);
        EXPECT_TRUE(BytesEqual("  <wpt lat=\".00002\" lon=\".00001\">\r\n" + QByteArray(c.waypoint) +
                                   "\r\n  </wpt>\r\n",
                               waypointOf(side)));
    }
}

TEST(GPXWriter, NameElementHoldsTheLastPathComponent) {
    PoiSide side;
    side.add(u"A"_s, {}, 0, 0);
    // The name keeps its extension and letter case. Each UTF-16 unit that XML cannot hold becomes
    // one "?", and a path ending in a slash leaves the name empty.
    const struct {
        QString path;
        const char* line;
    } cases[] = {
        {u"/a/b.d/My POIs.GPX"_s, "  <name>My POIs.GPX</name>\r\n"},
        {u"R&D.gpx"_s, "  <name>R&amp;D.gpx</name>\r\n"},
        {u"/a/\u00C4\U0001F600.gpx"_s, "  <name>\xC3\x84\xF0\x9F\x98\x80.gpx</name>\r\n"},
        {u"/a/x\xD800y.gpx"_s, "  <name>x?y.gpx</name>\r\n"}, // unpaired surrogate
        {u"/a/x\xDC00\xFFFE.gpx"_s, "  <name>x??.gpx</name>\r\n"},
        {u"/a/"_s, "  <name/>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_TRUE(write(side, c.path).contains(c.line)) << write(side, c.path).toStdString();
    }
}

TEST(GPXWriter, OnePOIGivesEqualBoundsAndTimeIsUtcWithMilliseconds) {
    PoiSide side;
    side.add(u"A"_s, {}, -1, 12);
    // Half past midnight at one hour east of UTC is 23:30 of the day before, so the year changes
    // as well.
    const QDateTime berlin(QDate(2024, 1, 1), QTime(0, 30, 0, 5), QTimeZone(3600));
    const QByteArray text = GPXBytes(side.records, POIBounds(side.records), u"a.gpx"_s, berlin);
    EXPECT_TRUE(text.contains("  <time>2023-12-31T23:30:00.005Z</time>\r\n"));
    EXPECT_TRUE(
        text.contains(R"(  <bounds minlat=".00012" minlon="-.00001" maxlat=".00012" maxlon="-.00001"/>)"));
}

TEST(GPXWriter, SourceDateEpochFixesTheTime) {
    // Null when the variable is not set, which the end of the test uses to decide whether to put
    // it back.
    const QByteArray saved = qgetenv("SOURCE_DATE_EPOCH");
    qputenv("SOURCE_DATE_EPOCH", "1715000000");
    EXPECT_EQ(SaveGPXTime(), QDateTime(QDate(2024, 5, 6), QTime(12, 53, 20), QTimeZone::utc()));

    TempDir dir;
    PoiSide side;
    side.add(u"A"_s, {}, 0, 0);
    SaveGPX(side.records, POIBounds(side.records), dir.path(u"t.gpx"_s), SaveGPXTime());
    EXPECT_TRUE(TempDir::read(dir.path(u"t.gpx"_s)).contains("<time>2024-05-06T12:53:20.000Z</time>"));

    qunsetenv("SOURCE_DATE_EPOCH");
    // Without the variable the time is the clock's, so it must lie between two readings taken
    // around the call; equal readings are allowed.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QDateTime now = SaveGPXTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, QDateTime::currentDateTimeUtc());
    if (!saved.isNull())
        qputenv("SOURCE_DATE_EPOCH", saved);
}
