/*
 * Tests reading and writing of ITN itineraries, where a line holds longitude, latitude, name and
 * flag, with bars between them and coordinates in hundred-thousandths of a degree. Reading gives
 * records and a parallel list of flags; writing takes the flags back or, without them, sets them
 * by a stop's place in the route. Further tests send routes through OV2 and GPX and split long
 * ones into parts that share a stop at each cut. The last group exchanges files with the gpsbabel
 * program and is skipped when that is not installed. Names are bytes in the system code page, so
 * the fixture sets it around each test.
 */
#include "bytes_matcher.h"
#include "codepage.h"
#include "error.h"
#include "fileformats.h"
#include "gpxreader.h"
#include "itnreader.h"
#include "itnwriter.h"
#include "ov2reader.h"
#include "ov2writer.h"
#include "poi_rows.h"
#include "routeparts.h"
#include "temp_dir.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Some tests switch to another code page. Setting 1252 before and after keeps such a change from
// reaching the next test, even when an assertion ends one early.
class ITN : public ::testing::Test {
protected:
    void SetUp() override { SetSystemCodePage(1252); }
    void TearDown() override { SetSystemCodePage(1252); }
};

// A route's records as a writer gets them, from 8-bit names.
TPOIList route(std::initializer_list<std::tuple<const char*, qint64, qint64>> stops) {
    // Each stop is given as name, longitude and latitude, in the order of TPOIList::Add without
    // the identifier, which stays empty. The names go in as bytes and must suit the code page set
    // at that time.
    TPOIList records;
    for (const auto& [name, long_, lat] : stops)
        records.Add(QByteArrayView(name), {}, long_, lat);
    return records;
}

} // namespace

TEST_F(ITN, ReadsWhatRealFilesHold) {
    const struct {
        const char* what;
        QByteArray content;
        std::vector<PoiRow> rows;
        std::vector<qint16> flags;
        int codePage = 1252;
        TSkippedEntries skipped = {};
    } cases[] = {
        {"every flag a device writes, CR LF",
         "489707|5237803|Amsterdam|4|\r\n-7398566|4074844|New York|1|\r\n100|200|C|3|\r\n300|400|D|0|\r\n"
         "500|600|E|2|\r\n",
         {{u"Amsterdam"_s, {}, 489707, 5237803}, {u"New York"_s, {}, -7398566, 4074844}, {u"C"_s, {}, 100, 200},
          {u"D"_s, {}, 300, 400}, {u"E"_s, {}, 500, 600}},
         {4, 1, 3, 0, 2}},
        {"signs, blanks around the numbers, the ends of the ranges",
         "+100|-200| A |4|\n-0|+0|B| 2 |\n18000000|-9000000|E|0|\n-18000000|9000000|W|2|\n",
         {{u"A"_s, {}, 100, -200}, {u"B"_s, {}, 0, 0}, {u"E"_s, {}, 18000000, -9000000},
          {u"W"_s, {}, -18000000, 9000000}},
         {4, 2, 0, 2}},
        {"lines starting with ~ and blank lines",
         "~ written by a planner\r\n\r\n  \t\r\n1|2|A|4|\r\n~3|4|not a stop|0|\r\n5|6|B|2|\r\n\r\n",
         {{u"A"_s, {}, 1, 2}, {u"B"_s, {}, 5, 6}},
         {4, 2}},
        {"line feeds only, no last bar, no flag, no line end",
         "1|2|A|4\n3|4|B|\n5|6|C|x|\n7|8|D|256|\n9|10|E",
         {{u"A"_s, {}, 1, 2}, {u"B"_s, {}, 3, 4}, {u"C"_s, {}, 5, 6}, {u"D"_s, {}, 7, 8}, {u"E"_s, {}, 9, 10}},
         {4, -1, -1, -1, -1}},
        {"a semicolon stays, fields after the flag are passed over",
         "1|2|A;B|0|extra|\r\n", {{u"A;B"_s, {}, 1, 2}}, {0}},
        {"8-bit names in code page 1252", "1|2|Caf\xE9 \x80|4|\r\n", {{u"Caf\u00E9 \u20AC"_s, {}, 1, 2}}, {4}},
        {"8-bit names in code page 1253", "1|2|\xC1\xE8\xDE\xED\xE1|4|\r\n", {{u"\u0391\u03B8\u03AE\u03BD\u03B1"_s, {}, 1, 2}},
         {4}, 1253},
        {"UTF-8 after a byte-order mark, read into a page of 8 bits",
         "\xEF\xBB\xBF" "1|2|Caf\xC3\xA9|4|\r\n", {{u"Caf\u00E9"_s, {}, 1, 2}}, {4}},
        {"UTF-8 after a byte-order mark, read into a UTF-8 list",
         "\xEF\xBB\xBF" "1|2|\xCE\x91 \xC5\x81|4|\r\n", {{u"\u0391 \u0141"_s, {}, 1, 2}}, {4}, kUtf8CodePage},
        {"malformed lines passed over and told, the others read",
         "1|2|A|4|\r\n1.5|2|decimal|0|\r\nx|2|text|0|\r\n1|2\r\n18000001|0|far east|0|\r\n0|-9000001|far south|0|\r\n"
         "|2|no longitude|0|\r\n99999999999999999999999|1|long|0|\r\n3|4|B|2|\r\n",
         {{u"A"_s, {}, 1, 2}, {u"B"_s, {}, 3, 4}},
         {4, 2},
         1252,
         {7, {u"line 2"_s, u"line 3"_s, u"line 4"_s, u"line 5"_s, u"line 6"_s}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The page has to be set before reading, since it decides how 8-bit names are understood.
        SetSystemCodePage(c.codePage);
        const TReadResult read = ReadITN(c.content, u"t.itn"_s);
        EXPECT_EQ(Rows(read), c.rows);
        // The flags run parallel to the rows, with -1 holding the place of a stop without one.
        EXPECT_EQ(read.stopFlags, c.flags);
        EXPECT_EQ(read.skipped.count, c.skipped.count);
        EXPECT_EQ(read.skipped.first, c.skipped.first);
    }
}

TEST_F(ITN, AFileWithoutAStopIsAnError) {
    // Two messages are told apart: nothing but comments and blank lines is a file without a stop,
    // while malformed lines are counted, here both "a|b|c|0|" and "1|2".
    const struct {
        const char* what;
        QByteArray content;
        QString error;
    } cases[] = {
        {"empty", "", u"Cannot read the file \"t.itn\": it holds no stop."_s},
        {"comments and blank lines", "~ a\r\n\r\n~ b\r\n", u"Cannot read the file \"t.itn\": it holds no stop."_s},
        {"malformed lines only", "a|b|c|0|\r\n1|2\r\n",
         u"Cannot read the file \"t.itn\": no line holds a stop with its coordinates (2 without)."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReadITN(c.content, u"t.itn"_s);
            ADD_FAILURE() << "no error";
        } catch (const PinmarqError& e) {
            EXPECT_EQ(e.text(), c.error);
        }
    }
}

TEST_F(ITN, WritesOneLineAStop) {
    // The second name holds what would break the line format: the bar becomes a semicolon, and CR
    // and LF become one blank each, so two blanks stand before the C. Without flags the first stop
    // gets 4, the last 2 and those between 0.
    const TPOIList records = route({{"Start", 489707, 5237803}, {"A|B\r\nC", -1, -1234568}, {"Caf\xE9", 0, 0},
                                   {"End", -18000000, -9000000}});
    const QByteArray expected = "489707|5237803|Start|4|\r\n"
                                "-1|-1234568|A;B  C|0|\r\n"
                                "0|0|Caf\xE9|0|\r\n"
                                "-18000000|-9000000|End|2|\r\n";
    EXPECT_TRUE(BytesEqual(expected, ITNBytes(records)));
    // Flags of another length than the route's are not this route's.
    const std::vector<qint16> shorter{1, 1};
    EXPECT_TRUE(BytesEqual(expected, ITNBytes(records, &shorter)));
    // A route of one stop departs there; none is an empty file.
    EXPECT_TRUE(BytesEqual("5|6|Only|4|\r\n", ITNBytes(route({{"Only", 5, 6}}))));
    EXPECT_TRUE(ITNBytes(TPOIList()).isEmpty());
    // A list in UTF-8 says so: a device reads 8-bit text unless told.
    SetSystemCodePage(kUtf8CodePage);
    // The literal is split after the byte-order mark because the "1" that follows would otherwise
    // be read as another digit of the escape \xBF.
    EXPECT_TRUE(BytesEqual("\xEF\xBB\xBF" "1|2|\xCE\x91|4|\r\n3|4|B|2|\r\n",
                           ITNBytes(route({{"\xCE\x91", 1, 2}, {"B", 3, 4}}))));
}

// Degrees halfway between two units: the place a text format gives a negative value is the
// negative of the place it gives the positive one, and the line holds it exactly.
TEST_F(ITN, NegativeCoordinatesAsThePositiveOnes) {
    const TReadResult read = ReadGPX("<gpx><wpt lat=\"-12.345675\" lon=\"-0.000005\"><name>South west</name></wpt>"
                                     "<wpt lat=\"12.345675\" lon=\"0.000005\"><name>North east</name></wpt></gpx>",
                                     u"t.gpx"_s);
    // The latitudes come out as -1234567 and 1234567, the longitudes as -1 and 1. Rounding towards
    // one fixed side would move the two halves apart.
    EXPECT_TRUE(BytesEqual("-1|-1234567|South west|4|\r\n1|1234567|North east|2|\r\n", ITNBytes(read.records)));
    // The rows hold the coordinates as whole units, so a second trip through the text must not
    // change them any further.
    EXPECT_EQ(Rows(ReadITN(ITNBytes(read.records), u"t.itn"_s)), Rows(read));
}

TEST_F(ITN, FlagsAreWrittenBackAsRead) {
    // The flags are chosen to differ from those set by place: the route starts with 1 where 4
    // would be the default and ends with 1 in place of 2. Writing the defaults would therefore
    // show.
    const QByteArray file = "1|2|A|1|\r\n3|4|B|3|\r\n5|6|C|4|\r\n7|8|D|0|\r\n9|10|E|1|\r\n";
    const TReadResult read = ReadITN(file, u"t.itn"_s);
    EXPECT_TRUE(BytesEqual(file, ITNBytes(read.records, &read.stopFlags)));
    // A stop without a flag gets the one of its place.
    const TReadResult partly = ReadITN("1|2|A|\r\n3|4|B|1|\r\n5|6|C\r\n", u"t.itn"_s);
    EXPECT_TRUE(BytesEqual("1|2|A|4|\r\n3|4|B|1|\r\n5|6|C|2|\r\n", ITNBytes(partly.records, &partly.stopFlags)));

    // Through the format table, as a convert from ITN to ITN saves them.
    TempDir dir;
    const QString in = dir.write(u"in.itn"_s, file);
    const TReadResult loaded = FormatForFile(in)->reader(in);
    const QString out = dir.path(u"out.itn"_s);
    // The settings hold a pointer to the flags in `loaded`, which has to outlive the call.
    FormatForFile(out)->writer(loaded.records, POIBounds(loaded.records), out,
                               TWriteSettings{TOptions{}, {}, &loaded.stopFlags, 0});
    EXPECT_TRUE(BytesEqual(file, TempDir::read(out)));
}

// The records go through OV2, ITN and OV2 again and are compared with the first list. Names must
// agree byte for byte and coordinates to the unit; the identifiers are lost on the way through
// ITN.
TEST_F(ITN, OV2ThroughITNKeepsNamesAndPlaces) {
    TPOIList records;
    records.Add("Caf\xE9 \x80", "id-1", 1340495, 5252001);
    records.Add("New York", {}, -7398566, 4074844);
    records.Add("S\xFC" "d", "x", -12345, -3300000);
    records.Add("Antimeridian", {}, -18000000, -9000000);
    const QByteArray ov2 = OV2Bytes(records, POIBounds(records), TOptions{});
    const TReadResult fromOV2 = ReadOV2(ov2);
    const TReadResult fromITN = ReadITN(ITNBytes(fromOV2.records), u"t.itn"_s);
    const TReadResult back = ReadOV2(OV2Bytes(fromITN.records, POIBounds(fromITN.records), TOptions{}));
    // Has to end the test on a wrong count, as the loop indexes both lists by the count of the
    // first.
    ASSERT_EQ(back.records.Count(), records.Count());
    for (int i = 0; i < records.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(BytesEqual(records[i].name.toByteArray(), back.records[i].name));
        EXPECT_TRUE(back.records[i].id.isEmpty()); // an itinerary has no place for it
        EXPECT_EQ(back.records[i].long_, records[i].long_);
        EXPECT_EQ(back.records[i].lat, records[i].lat);
    }
}

// Neighbouring parts share a stop, so each part after the first adds at most maxStops - 1 new
// ones. With 4 stops and at most 3 in a part, the first covers stops 0 to 2 and the second stops 2
// and 3. With 510 stops and at most 255 the starts are 0, 254 and 508, and the last part holds 2.
TEST(RouteParts, EachPartStartsWhereTheOneBeforeEnded) {
    using Parts = std::vector<TRoutePart>;
    const struct {
        int maxStops;
        int stops;
        Parts parts;
    } cases[] = {
        {2, 0, {}},
        {2, 1, {{0, 1}}},
        {2, 2, {{0, 2}}},
        {2, 3, {{0, 2}, {1, 2}}},
        {2, 5, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
        {3, 0, {}},
        {3, 1, {{0, 1}}},
        {3, 3, {{0, 3}}},
        {3, 4, {{0, 3}, {2, 2}}},
        {3, 5, {{0, 3}, {2, 3}}},
        {255, 0, {}},
        {255, 1, {{0, 1}}},
        {255, 255, {{0, 255}}},
        {255, 256, {{0, 255}, {254, 2}}},
        {255, 509, {{0, 255}, {254, 255}}},
        {255, 510, {{0, 255}, {254, 255}, {508, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stops << " stops, at most " << c.maxStops);
        const Parts parts = RouteParts(c.stops, c.maxStops);
        EXPECT_EQ(parts, c.parts);
        // Whatever the table says: no part too long, the first stop first and the last one last,
        // and each part from the previous one's last stop.
        for (size_t k = 0; k < parts.size(); ++k) {
            EXPECT_LE(parts[k].count, c.maxStops);
            // A part of one stop would lead nowhere, so each has at least two unless the route
            // itself is a single stop.
            EXPECT_GE(parts[k].count, std::min(c.stops, 2));
            if (k > 0) {
                // The part before ends at first + count - 1, and the next one starts on that very
                // stop.
                EXPECT_EQ(parts[k].first, parts[k - 1].first + parts[k - 1].count - 1);
            }
        }
        // A route without stops gives no parts, and front() and back() need one.
        if (!parts.empty()) {
            EXPECT_EQ(parts.front().first, 0);
            EXPECT_EQ(parts.back().first + parts.back().count, c.stops);
        }
    }
    // With one stop to a part, the next part would start where the last one did and the cutting
    // would get nowhere, so this limit is refused.
    EXPECT_THROW(RouteParts(5, 1), PinmarqError);
}

// The number goes before the extension, whose letter case is kept. A dot in a folder name does not
// count as the start of an extension: with "/a.b/trip" the number goes at the end.
TEST(RouteParts, FileNames) {
    EXPECT_EQ(RoutePartFileName(u"/a/trip.itn"_s, 2), u"/a/trip_2.itn"_s);
    EXPECT_EQ(RoutePartFileName(u"/a.b/Trip.ITN"_s, 12), u"/a.b/Trip_12.ITN"_s);
    EXPECT_EQ(RoutePartFileName(u"/a.b/trip"_s, 1), u"/a.b/trip_1"_s);
}

// The parts of a long route: each a file a device drives, departing where the one before arrived;
// the flags of the stops between the cuts as read.
TEST_F(ITN, ALongRouteIsSavedInParts) {
    // Six stops with at most three to a part give A to C, C to E, and E with F. C was read with
    // flag 3, so its change to 2 on arrival and 4 on departure shows, while F keeps the 3 it was
    // read with because no cut falls there.
    const QByteArray file = "1|1|A|4|\r\n2|2|B|1|\r\n3|3|C|3|\r\n4|4|D|0|\r\n5|5|E|2|\r\n6|6|F|3|\r\n";
    const TReadResult read = ReadITN(file, u"t.itn"_s);
    TempDir dir;
    const QString out = dir.path(u"trip.itn"_s);
    const TITNParts parts = SaveITNParts(read.records, out, 3, &read.stopFlags);
    EXPECT_EQ(parts.files, (QStringList{dir.path(u"trip_1.itn"_s), dir.path(u"trip_2.itn"_s),
                                        dir.path(u"trip_3.itn"_s)}));
    EXPECT_TRUE(parts.warning.isEmpty());
    // value() gives an empty path when the list is too short, so a missing part shows up as a
    // failed comparison instead of an index out of range.
    EXPECT_TRUE(BytesEqual("1|1|A|4|\r\n2|2|B|1|\r\n3|3|C|2|\r\n", TempDir::read(parts.files.value(0))));
    EXPECT_TRUE(BytesEqual("3|3|C|4|\r\n4|4|D|0|\r\n5|5|E|2|\r\n", TempDir::read(parts.files.value(1))));
    EXPECT_TRUE(BytesEqual("5|5|E|4|\r\n6|6|F|3|\r\n", TempDir::read(parts.files.value(2))));
    // A route that was cut leaves nothing under the unnumbered name.
    EXPECT_FALSE(QFile::exists(out));

    // Without flags read: each part departs first and arrives last.
    const TITNParts plain = SaveITNParts(read.records, dir.path(u"plain.itn"_s), 4);
    // Ends the test unless there are two files, as the lines below index the list directly. Six
    // stops with at most four to a part are cut at D.
    ASSERT_EQ(plain.files.size(), 2);
    EXPECT_TRUE(BytesEqual("1|1|A|4|\r\n2|2|B|0|\r\n3|3|C|0|\r\n4|4|D|2|\r\n", TempDir::read(plain.files[0])));
    EXPECT_TRUE(BytesEqual("4|4|D|4|\r\n5|5|E|0|\r\n6|6|F|2|\r\n", TempDir::read(plain.files[1])));

    // A route that fits is saved whole, under its own name.
    const TITNParts whole = SaveITNParts(read.records, out, 6, &read.stopFlags);
    EXPECT_EQ(whole.files, QStringList{out});
    EXPECT_TRUE(BytesEqual(file, TempDir::read(out)));
}

namespace {

// A stop in the form in which both readers can be compared: the flag and the identifier are left
// out, and the coordinates are in the units of the records. The generated comparison lets whole
// vectors be checked at once.
struct BabelStop {
    QString name;
    qint64 long_ = 0;
    qint64 lat = 0;
    bool operator==(const BabelStop&) const = default;
};

// Lets a failed comparison print the stops in readable form. It stands in the namespace of
// BabelStop so that GoogleTest finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const BabelStop& s) {
    return os << s.name.toStdString() << ' ' << s.long_ << ' ' << s.lat;
}

// Gives an empty text when the program is not in the search path, which the fixture uses to skip
// its tests.
QString gpsbabel() {
    return QStandardPaths::findExecutable(u"gpsbabel"_s);
}

// GPSBabel's ITN stops as route points of its GPX output.
std::vector<BabelStop> babelStops(const QString& itn) {
    QProcess p;
    // The output name "-" sends the GPX to standard output, so no second file is needed.
    p.start(gpsbabel(), {u"-i"_s, u"tomtom_itn"_s, u"-f"_s, itn, u"-o"_s, u"gpx"_s, u"-F"_s, u"-"_s});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::vector<BabelStop> stops;
    QXmlStreamReader gpx(p.readAllStandardOutput());
    while (!gpx.atEnd()) {
        if (gpx.readNext() != QXmlStreamReader::StartElement)
            continue;
        // A route point opens a new stop, and a name that follows fills in the latest one. A name
        // ahead of the first point, such as that of the route itself, is passed over because there
        // is no stop to take it. Rounding matters, since the product with 1e5 may fall a hair
        // short of the whole number, and plain truncation would then lose a unit.
        if (gpx.name() == u"rtept")
            stops.push_back({{},
                             std::llround(gpx.attributes().value(u"lon"_s).toDouble() * 1e5),
                             std::llround(gpx.attributes().value(u"lat"_s).toDouble() * 1e5)});
        else if (gpx.name() == u"name" && !stops.empty())
            stops.back().name = gpx.readElementText();
    }
    EXPECT_FALSE(gpx.hasError()) << gpx.errorString().toStdString();
    return stops;
}

std::vector<BabelStop> stopsOf(const TReadResult& read) {
    std::vector<BabelStop> stops;
    // Goes through Rows for the names as text, since the records hold them as code page bytes.
    for (const PoiRow& r : Rows(read))
        stops.push_back({r.text, r.long_, r.lat});
    return stops;
}

class ITNWithGPSBabel : public ITN {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running. TearDown is inherited and still
        // restores the page.
        if (gpsbabel().isEmpty())
            GTEST_SKIP() << "gpsbabel is not installed";
        ITN::SetUp(); // GPSBabel reads and writes itinerary names in code page 1252
    }
    // GoogleTest makes a new fixture object for each test, so each one works in its own directory.
    TempDir dir;
};

} // namespace

TEST_F(ITNWithGPSBabel, ReadsOurFiles) {
    // Covers what could be lost between the two programs: code page letters, characters that need
    // escaping in GPX, a bar in a name, a longitude of one unit, and places at or near the ends of
    // the ranges.
    const TPOIList records = route({{"Caf\xE9 \x80 & <Bar>", 1340495, 5252001},
                                   {"A|B", -7398566, 4074844},
                                   {"S\xFC" "d", -1, -1234568},
                                   {"Antimeridian", -18000000, -9000000},
                                   {"North east", 17999999, 8999999}});
    const QString file = dir.path(u"ours.itn"_s);
    SaveITN(records, file);
    const std::vector<BabelStop> expected{{u"Caf\u00E9 \u20AC & <Bar>"_s, 1340495, 5252001},
                                          {u"A;B"_s, -7398566, 4074844},
                                          {u"S\u00FCd"_s, -1, -1234568},
                                          {u"Antimeridian"_s, -18000000, -9000000},
                                          {u"North east"_s, 17999999, 8999999}};
    // The bar arrives as a semicolon because SaveITN had already replaced it; the other names and
    // the places must be unchanged.
    EXPECT_EQ(babelStops(file), expected);
}

TEST_F(ITNWithGPSBabel, WeReadItsFiles) {
    // A route of places with five decimals at most, which both sides hold exactly.
    const QString source = dir.write(u"route.gpx"_s,
                                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\"><rte>"
                                     "<rtept lat=\"52.52001\" lon=\"13.40495\"><name>Caf\xC3\xA9 \xE2\x82\xAC</name></rtept>"
                                     "<rtept lat=\"40.74844\" lon=\"-73.98566\"><name>New York</name></rtept>"
                                     "<rtept lat=\"-33\" lon=\"-0.12345\"><name>S\xC3\xBC" "d</name></rtept>"
                                     "<rtept lat=\"-90\" lon=\"-180\"><name>Antimeridian</name></rtept>"
                                     "</rte></gpx>\n");
    const QString file = dir.path(u"babel.itn"_s);
    QProcess p;
    p.start(gpsbabel(), {u"-i"_s, u"gpx"_s, u"-f"_s, source, u"-o"_s, u"tomtom_itn"_s, u"-F"_s, file});
    // The timeout of one minute keeps a hanging program from blocking the tests. Both this check
    // and the next end the test, because without a finished conversion there is no file to read.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    const TReadResult read = LoadITN(file);
    const std::vector<BabelStop> expected{{u"Caf\u00E9 \u20AC"_s, 1340495, 5252001},
                                          {u"New York"_s, -7398566, 4074844},
                                          {u"S\u00FCd"_s, -12345, -3300000},
                                          {u"Antimeridian"_s, -18000000, -9000000}};
    EXPECT_EQ(stopsOf(read), expected);
    // Reading the same file back with GPSBabel shows that both readers agree on it, and not just
    // that ours gives the expected stops.
    EXPECT_EQ(babelStops(file), expected);
    // GPSBabel flags every stop a waypoint, and so it stays.
    EXPECT_EQ(read.stopFlags, std::vector<qint16>(4, 0));
}
