/*
 * Checks ConvertPOIFile against a second way to the same output. viaList reads the whole input
 * into a list and builds the output bytes in memory; the conversion must agree with it byte for
 * byte, and in its POI count and damage flag. The first test crosses a table of small, odd and
 * large inputs with five output formats and three code pages, the second takes a gzip sample, and
 * the last checks that a failed conversion leaves an existing output alone. The system code page
 * is shared state, which the first test changes and sets to 1252 when its loops are done.
 */
#include "bytes_matcher.h"
#include "codepage.h"
#include "convert.h"
#include "error.h"
#include "fileformats.h"
#include "ascwriter.h"
#include "csvwriter.h"
#include "gpxwriter.h"
#include "kmlwriter.h"
#include "ov2_fixtures.h"
#include "ov2writer.h"
#include "poi_rows.h"
#include "temp_dir.h"

#include <QDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Passed both to GPXBytes and to ConvertPOIFile, so that a time in the output cannot make the two
// differ.
const QDateTime saveTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10), QTimeZone::utc());

// What the window does: read the file into a list, copy everything, save the list.
struct ListResult {
    QByteArray file; // empty when there was nothing to save
    // Carried over from the reader even when no record was loaded.
    bool damaged = false;
    int count = 0;
};
// `out` only selects the format and is handed to the GPX and KML writers; nothing is written
// there. The extension of `in` must be one that FormatForFile knows, as its result is used
// unchecked.
ListResult viaList(const QString& in, const QString& out) {
    const TReadResult loaded = FormatForFile(in)->reader(in);
    const TPOIList& records = loaded.records;
    if (!loaded.loaded || records.IsEmpty())
        return {{}, loaded.damaged, 0};
    QByteArray file;
    // A name with none of these four extensions gets OV2, written with default options.
    if (HasExtension(out, ".gpx"))
        file = GPXBytes(records, POIBounds(records), out, saveTime);
    else if (HasExtension(out, ".asc"))
        file = ASCBytes(records);
    else if (HasExtension(out, ".csv"))
        file = CSVBytes(records);
    else if (HasExtension(out, ".kml"))
        file = KMLBytes(records, out);
    else
        file = OV2Bytes(records, POIBounds(records), TOptions{});
    return {file, loaded.damaged, records.Count()};
}

// Makes 2000 waypoints, with the author element just before the one at index `authorBefore`: 0
// puts it ahead of them all, 1500 after 1500 of them. An index outside 0 to 1999 would leave it
// out.
QByteArray bigGPX(const QByteArray& author, int authorBefore) {
    QByteArray doc = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<gpx>\r\n";
    for (int i = 0; i < 2000; ++i) {
        if (i == authorBefore)
            doc += "<author>" + author + "</author>";
        // Waypoint 1500 gets lat="-1500.25" and lon="60,125": a decimal point in one, a comma in
        // the other. The latitude is different for each waypoint, so a test can find a single one
        // by its text. The space, the tab and the character reference give the reader something to
        // trim and decode.
        doc += "<wpt lat=\"-" + QByteArray::number(i) + ".25\" lon=\"" + QByteArray::number(i % 360) +
               ",125\"><name> Caf&#xE9; " + QByteArray::number(i) + "</name><cmt>\t#" +
               QByteArray::number(i) + "</cmt></wpt>\r\n";
    }
    return doc + "</gpx>\r\n";
}

// The extension in `name` picks the reader. Content given as a bare literal ends at its first zero
// byte. A literal is split where a digit or a letter from A to F follows a \x escape, which would
// otherwise take it in as a further hex digit.
const struct {
    const char* name;
    QByteArray content;
} inputs[] = {
    {"plain.ov2", ov2::area(0, 9, 9, 0, 0) + ov2::simple(1340495, 5252001, " Home\t") +
                      ov2::extended(-7398566, 4074844, "Work", " w1 ") +
                      ov2::simple(-1, -2, "Caf\xE9 \x80 & <\x01>") +
                      ov2::extended(3, 4, "", "id only", "third")},
    {"damaged.ov2", Hex("07 55") + ov2::simple(1, 2, "A") + Hex("FF") + ov2::extended(3, 4, "B", "b")},
    {"empty.ov2", {}},
    {"nopois.ov2", ov2::area(21, 0, 0, 0, 0) + ov2::deleted(30)},
    {"own.gpx",
     "<gpx><author>Pinmarq</author><wpt lat=\"52,5\" lon=\"13.405\"><name>Fish &amp; <![CDATA[Chips]]></name>"
     "<cmt> x1 </cmt></wpt><wpt/><WPT LAT=\"1e1\" LON=\"-.5\"><NAME>\xE2\x82\xAC "
     "\xC5\x81</NAME></WPT></gpx>"},
    {"foreign.gpx", "<gpx><wpt lat=\"1\" lon=\"2\"><name>A</name><cmt>dropped</cmt></wpt></gpx>"},
    {"cp1252.gpx",
     "<?xml version=\"1.0\" encoding=\"windows-1252\"?><gpx><wpt><name>\x80 Caf\xE9</name></wpt></gpx>"},
    {"nowaypoints.gpx", "<gpx><rte><rtept lat=\"1\" lon=\"1\"/></rte></gpx>"},
    {"big-own.gpx", bigGPX("Pinmarq", 0)},
    {"big-late-author.gpx", bigGPX("PINMARQ", 1500)},
    {"big-foreign.gpx", bigGPX("GPSBabel", 0)},
    // The text formats go a POI at a time too.
    {"header.asc", "; TomTom\r\nHeader line\r\n4.89707, 52.37803, \" Caf\xE9 \"\"x\"\" \"\r\n\r\n-1,-2,\"\x80 open\r\n"},
    {"bom.asc", "\xEF\xBB\xBF" "1, 2, \"\xE2\x82\xAC \xC5\x81 \xE4\xB8\xAD\"\n"},
    {"comments.asc", "; nothing but a comment\n"},
    {"semicolons.csv", "Title;Y;X;Code;Comment\r\n\"a;b\";52,5;13,4; c1 ;d\r\n\xE2\x82\xAC;1;2;;only comment\r\n"},
    {"latin1.csv", "name,lat,lon\nCaf\xE9,1,2\n"},
    {"plain.kml", "<kml><Folder><Placemark><name> A &amp; B </name><ExtendedData><Data name=\"id\"><value>i1</value>"
                  "</Data></ExtendedData><MultiGeometry><Point><coordinates>1,2</coordinates></Point><Point>"
                  "<coordinates>3,4</coordinates></Point></MultiGeometry></Placemark></Folder></kml>"},
    // The plain reader gives up on an entity of its own after a POI; the parser starts again.
    {"entity.kml", "<?xml version=\"1.0\"?><kml><Placemark><name>a</name><Point><coordinates>1,2</coordinates>"
                   "</Point></Placemark><Placemark><name>\xE4\xB8\xAD &x;</name><Point><coordinates>"
                   "3,4</coordinates></Point></Placemark></kml>"},
};

} // namespace

TEST(ConvertPOIFile, WritesWhatTheWindowWouldSave) {
    // 932 is a double-byte page, the other two are single-byte, so both ways of converting record
    // strings are taken.
    for (const int page : {1252, 932, 1251}) {
        SetSystemCodePage(page);
        TempDir dir;
        for (const auto& input : inputs) {
            const QString in = dir.write(QString::fromLatin1(input.name), input.content);
            for (const QString& outName : {u"out.ov2"_s, u"OUT.GPX"_s, u"out.asc"_s, u"out.csv"_s, u"out.kml"_s}) {
                SCOPED_TRACE(std::to_string(page) + " " + input.name + " to " + outName.toStdString());
                const QString out = dir.path(outName);
                // The folder is shared by all inputs of a page and the output names repeat, so an
                // earlier input's file would otherwise still be there when none is expected.
                QFile::remove(out);
                const ListResult expected = viaList(in, out);
                const TConvertResult result = ConvertPOIFile(in, out, saveTime);
                EXPECT_EQ(result.count, expected.count);
                EXPECT_EQ(result.damaged, expected.damaged);
                // With nothing to save, the conversion must not create a file at all, not even an
                // empty one.
                if (expected.file.isEmpty()) {
                    EXPECT_FALSE(QFile::exists(out));
                    continue;
                }
                EXPECT_TRUE(BytesEqual(expected.file, TempDir::read(out)));
            }
        }
    }
    // The loop ends on 1251; tests that run later in this process get 1252.
    SetSystemCodePage(1252);
}

TEST(ConvertPOIFile, DownloadsGoThroughTheirReader) {
    TempDir dir;
    const QString in = QStringLiteral(PINMARQ_EXAMPLES_DIR "/mydrive-account.gz");
    for (const QString& outName : {u"out.ov2"_s, u"out.gpx"_s}) {
        const QString out = dir.path(outName);
        const TConvertResult result = ConvertPOIFile(in, out, saveTime);
        // A fixed count, because comparing with viaList alone would also pass if both sides lost
        // the same POIs.
        EXPECT_EQ(result.count, 7);
        EXPECT_TRUE(BytesEqual(viaList(in, out).file, TempDir::read(out)));
    }
}

TEST(ConvertPOIFile, FailureLeavesTheOutputAsItWas) {
    TempDir dir;
    const QByteArray old = "old content";
    // The input files are written while this table is built; only the missing one is just a path.
    // The GPX case drops the end tag of waypoint 1499, so 1499 complete waypoints come before the
    // error. The ASC and KML cases likewise have one good POI before the bad one.
    const struct {
        const char* what;
        QString in;
    } cases[] = {
        {"malformed GPX",
         dir.write(u"bad.gpx"_s,
                   bigGPX("Pinmarq", 0).replace("</wpt>\r\n<wpt lat=\"-1500", "<wpt lat=\"-1500"))},
        {"missing input", dir.path(u"missing.ov2"_s)},
        {"unknown input extension", dir.write(u"in.doc"_s, "x")},
        {"malformed ASC after POIs", dir.write(u"bad.asc"_s, "1, 2, \"a\"\n3, x, \"b\"\n")},
        {"malformed KML after POIs",
         dir.write(u"bad.kml"_s, "<kml><Placemark><Point><coordinates>1,2</coordinates></Point></Placemark>"
                                 "<Placemark><Point><coordinates>1</coordinates></Point></Placemark></kml>")},
    };
    for (const auto& c : cases) {
        for (const QString& outName : {u"out.ov2"_s, u"out.gpx"_s, u"out.kml"_s}) {
            SCOPED_TRACE(std::string(c.what) + " to " + outName.toStdString());
            const QString out = dir.write(outName, old);
            // Listed anew each round, after the old output is written, because the folder gathers
            // the outputs of earlier rounds.
            const QStringList before = QDir(dir.path({})).entryList(QDir::Files);
            EXPECT_THROW(ConvertPOIFile(c.in, out, saveTime), PinmarqError);
            EXPECT_TRUE(BytesEqual(old, TempDir::read(out)));
            EXPECT_EQ(QDir(dir.path({})).entryList(QDir::Files), before);
        }
    }
}
