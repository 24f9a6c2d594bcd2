/*
 * Tests convert, and list on OV2, GPX and converted files, by running pinmarq-cli in a scratch
 * folder and comparing bytes, exit status and stderr. The first tests cover formats and failures;
 * the later ones cover names: which code page reads them, which one writes them, what is lost and
 * how the loss is reported. Two ways of running serve this: the local convert helper fixes the
 * date and requires an empty stdout, while cli from cli_run.h can set a locale.
 */
#include "bytes_matcher.h"
#include "cli_run.h"
#include "temp_dir.h"

#include <QDir>
#include <QProcess>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ConvertRun {
    int status;
    QByteArray err;
};

// Runs the command under a fixed SOURCE_DATE_EPOCH, so the time written into a GPX file can be
// compared: 1715000000 seconds is 2024-05-06T12:53:20Z. The checks inside are EXPECT, because
// ASSERT returns without a value and would not compile in a function that has a result.
ConvertRun convert(const QStringList& args, const QByteArray& sourceDateEpoch = "1715000000") {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"SOURCE_DATE_EPOCH"_s, QString::fromLatin1(sourceDateEpoch));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PINMARQ_CLI), QStringList{u"convert"_s} + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    return {p.exitCode(), p.readAllStandardError()};
}

// Home (no identifier) and Work (w1), the worked example of the OV2 format.
const QByteArray homeAndWorkOV2 = Hex("01 3D000000 4F741400 A1235000 5A1B8FFF 5C2D3E00"
                                      "02 12000000 4F741400 A1235000 486F6D6500"
                                      "03 16000000 5A1B8FFF 5C2D3E00 576F726B00 773100 00");

} // namespace

// The input is 61 bytes (3D): an area record of 21, Home with 18 and Work with 22. Work is a type
// 03 record because it carries an identifier: 13 bytes of head, then "Work", "w1" and an empty
// text, each closed by a zero byte.
TEST(CliConvert, OV2ToGPXAndBack) {
    TempDir dir;
    const QString ov2 = dir.write(u"in.OV2"_s, homeAndWorkOV2);
    const QString gpx = dir.path(u"My POIs.gpx"_s);
    const ConvertRun there = convert({ov2, gpx});
    EXPECT_EQ(there.status, 0) << there.err.toStdString();
    EXPECT_TRUE(there.err.isEmpty());
    const QByteArray text = TempDir::read(gpx);
    EXPECT_TRUE(
        text.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"));
    // The file's own name becomes the name in the header, and the time is the fixed one from
    // convert.
    EXPECT_TRUE(text.contains("  <name>My POIs.gpx</name>\r\n  <author>Pinmarq</author>\r\n"
                              "  <time>2024-05-06T12:53:20.000Z</time>\r\n"));
    // Work's longitude bytes 5A1B8FFF are the little-endian number -7398566, which is -73.98566
    // degrees. Work is the last waypoint, so the closing tag follows directly.
    EXPECT_TRUE(text.contains("  <wpt lat=\"40.74844\" lon=\"-73.98566\">\r\n    <name>Work</name>\r\n"
                              "    <cmt>w1</cmt>\r\n  </wpt>\r\n</gpx>\r\n"));

    // Back to OV2: the identifier returns from the comment, every coordinate as it was.
    const QString back = dir.path(u"back.ov2"_s);
    EXPECT_EQ(convert({gpx, back}).status, 0);
    EXPECT_TRUE(BytesEqual(homeAndWorkOV2, TempDir::read(back)));
}

// Names read in one code page and written in another: what the second lacks becomes "?".
TEST(CliConvert, BetweenCodePages) {
    TempDir dir;
    // The name is "Αθήνα Łódź". Page 1253 has the Greek letters and the plain d, so the three
    // Polish letters turn into 3F; 1250 has the Polish ones, so the five Greek letters do.
    const QString in = dir.write(u"in.gpx"_s, "<gpx><wpt lat=\"1\" lon=\"2\"><name>\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1"
                                             " \xC5\x81\xC3\xB3" "d\xC5\xBA</name></wpt></gpx>");
    const struct {
        QStringList options;
        const char* name; // the OV2 name's bytes
    } cases[] = {
        {{u"--from-codepage"_s, u"utf-8"_s, u"--to-codepage"_s, u"1253"_s}, "C1 E8 DE ED E1 20 3F 3F 64 3F"},
        {{u"--codepage"_s, u"UTF-8"_s}, "CE 91 CE B8 CE AE CE BD CE B1 20 C5 81 C3 B3 64 C5 BA"},
        {{u"--from-codepage"_s, u"utf-8"_s, u"--to-codepage"_s, u"1250"_s}, "3F 3F 3F 3F 3F 20 A3 F3 64 9F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        const QString out = dir.path(u"out.ov2"_s);
        const ConvertRun run = convert(c.options + QStringList{in, out});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(TempDir::read(out).contains(QByteArray(Hex(c.name) + '\0')));
    }
    EXPECT_EQ(convert({u"--to-codepage"_s, u"437"_s, in, dir.path(u"x.ov2"_s)}).status, 2);
}

// Each row with an OUT file fills it with old text, runs convert and then looks at status and
// message, the list of files, and whether OUT was replaced. A failing run must leave the old text
// untouched, since OUT is replaced only once the new file is complete.
TEST(CliConvert, ExitStatuses) {
    TempDir dir;
    const QString good = dir.write(u"good.ov2"_s, homeAndWorkOV2);
    const QByteArray old = "existing output";
    const struct {
        const char* what;
        QStringList in; // arguments before OUT
        QString out;    // in the scratch folder, holding `old` before the run; empty: no OUT argument
        int status;
        const char* stderrPart;
        bool written; // OUT holds a new file afterwards; otherwise it is as it was
    } cases[] = {
        {"damaged input still converts",
         {dir.write(u"damaged.ov2"_s, Hex("07 55") + homeAndWorkOV2)},
         u"out.gpx"_s,
         0,
         "Warning: The file is damaged and some bytes were skipped.",
         true},
        {"empty OV2", {dir.write(u"empty.ov2"_s, {})}, u"out.gpx"_s, 1, "There are no POIs to save.", false},
        {"GPX without waypoints",
         {dir.write(u"none.gpx"_s, "<gpx><trk/></gpx>")},
         u"out.ov2"_s,
         1,
         "There are no POIs to save.",
         false},
        {"download that is not JSON",
         {dir.write(u"broken.txt"_s, "{\"a\": [1,]}")},
         u"out.ov2"_s,
         1,
         "There are no POIs to save.",
         false},
        {"unknown input extension",
         {dir.write(u"in.xls"_s, "x")},
         u"out.ov2"_s,
         2,
         "unknown extension",
         false},
        {"download as output", {good}, u"out.txt"_s, 2, "unknown extension", false},
        {"no output extension", {good}, u"out"_s, 2, "unknown extension", false},
        {"unknown option", {u"--fast"_s, good}, u"out.ov2"_s, 2, "unknown option", false},
        {"index of a GPX file", {u"--index"_s, good}, u"out.gpx"_s, 2, "--index needs an OV2 file", false},
        {"one file only", {good}, {}, 2, "IN and OUT", false},
        {"missing input", {dir.path(u"missing.gpx"_s)}, u"out.ov2"_s, 3, "missing.gpx", false},
        {"malformed GPX",
         {dir.write(u"bad.gpx"_s, "<gpx>\n<wpt>\n</gpx>")},
         u"out.ov2"_s,
         3,
         "line 3",
         false},
        {"OUT is a folder", {good}, u"folder.ov2"_s, 3, "folder.ov2", false},
    };
    // A folder under OUT's name makes the write itself fail, although the input is good; it has to
    // exist before its row is run.
    QDir(dir.path({})).mkdir(u"folder.ov2"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList args = c.in;
        const QString out = c.out.isEmpty() ? QString() : dir.path(c.out);
        if (!out.isEmpty()) {
            args.append(out);
            if (!QFileInfo(out).isDir())
                dir.write(c.out, old);
        }
        // Taken after the old text was written: OUT is in the list already, so a successful run
        // gives the same list as a failing one.
        const QStringList before =
            QDir(dir.path({})).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        const ConvertRun r = convert(args);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.stderrPart)) << r.err.toStdString();
        // No temporary file is left behind, and nothing new appears.
        EXPECT_EQ(QDir(dir.path({})).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), before);
        if (!out.isEmpty() && !QFileInfo(out).isDir()) {
            EXPECT_EQ(TempDir::read(out) != old, c.written);
        }
    }
}

// Two stray bytes after the last record do not stop the list: both POIs are printed with status 0,
// and the damage is told on stderr.
TEST(CliList, ReadsOV2AndGPX) {
    TempDir dir;
    const QString damaged = dir.write(u"damaged.ov2"_s, homeAndWorkOV2 + Hex("09 09"));
    QProcess p;
    p.start(QStringLiteral(PINMARQ_CLI), {u"list"_s, damaged});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), "Home\t\t13.40495\t52.52001\nWork\tw1\t-73.98566\t40.74844\n");
    EXPECT_TRUE(p.readAllStandardError().contains("damaged"));

    const QString gpx = dir.write(u"a.gpx"_s, "<gpx><wpt lat=\"1.5\" lon=\"-2\"><name>A</name></wpt></gpx>");
    p.start(QStringLiteral(PINMARQ_CLI), {u"list"_s, gpx});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), "A\t\t-2.00000\t1.50000\n");
}

namespace {

// The names of an OV2 file's simple POI records, each with its closing zero byte.
QByteArray ov2NameBytes(const QByteArray& ov2) {
    QByteArray names;
    for (qsizetype at = 0; at + 5 <= ov2.size();) {
        // The length counts the whole record, its head included. A length of zero or less makes
        // the step below jump to the end, so the loop cannot stand still.
        const qsizetype size = qFromLittleEndian<qint32>(ov2.constData() + at + 1);
        // The name follows 13 bytes: type 1, length 4, longitude and latitude 4 each. Home's
        // length is 18, which leaves 5: four letters and the zero byte.
        if (ov2[at] == '\x02')
            names += ov2.mid(at + 13, size - 13);
        // An area record's size covers the records inside it too.
        at += ov2[at] == '\x01' ? 21 : size > 0 ? size : ov2.size();
    }
    return names;
}

// Greek, Cyrillic and Japanese, which no 8-bit page holds together.
const QByteArray unicodeName = "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 "
                               "\xE6\x9D\xB1\xE4\xBA\xAC";

} // namespace

// Under a Western locale, or none, names go between formats of Unicode text whole, and list shows
// them so.
TEST(CliConvert, UnicodeNamesKeptBetweenUnicodeFormats) {
    TempDir dir;
    // The author is the one convert writes itself, and the comment carries the identifier, as in
    // OV2ToGPXAndBack.
    const QString gpx = dir.write(u"in.gpx"_s, "<gpx><author>Pinmarq</author><wpt lat=\"1\" lon=\"2\"><name>" + unicodeName +
                                                   "</name><cmt>\xE2\x82\xAC-1</cmt></wpt></gpx>");
    const QString csv = dir.write(u"in.csv"_s, "name,id,lat,lon\n\"" + unicodeName + "\",\xE2\x82\xAC-1,1,2\n");
    const QString kml = dir.path(u"in.kml"_s);
    ASSERT_EQ(cli({u"convert"_s, gpx, kml}).status, 0);
    const QByteArray shown = "{\"name\":\"" + unicodeName + "\",\"id\":\"\xE2\x82\xAC-1\",\"lon\":200000,\"lat\":100000}\n";
    for (const QString& locale : {u""_s, u"de_DE.UTF-8"_s}) {
        for (const QString& in : {gpx, csv, kml}) {
            // Three inputs into four formats make 12 conversions per locale, and each result is
            // read back by list.
            for (const QString& ext : {u"gpx"_s, u"kml"_s, u"kmz"_s, u"csv"_s}) {
                const QString out = dir.path(u"out."_s + ext);
                SCOPED_TRACE(QString(locale + u' ' + QFileInfo(in).fileName() + u" to " + ext).toStdString());
                const CliRun run = cli({u"convert"_s, in, out}, locale);
                EXPECT_EQ(run.status, 0) << run.err.toStdString();
                EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
                EXPECT_EQ(cli({u"list"_s, u"--json"_s, out}, locale).out, shown);
            }
            EXPECT_EQ(cli({u"list"_s, u"--json"_s, in}, locale).out, shown);
        }
    }
}

// A CSV file that is not UTF-8 is read in the locale's page, or the one given.
TEST(CliConvert, EightBitCSVReadInItsPage) {
    TempDir dir;
    // In 1252 these bytes are the euro sign, „x“ and a dash. 80 cannot begin a UTF-8 character, so
    // the file is not taken for UTF-8.
    const QString western = dir.write(u"1252.csv"_s, "name,lat,lon\n\x80 \x84x\x93 \x96,1,2\n");
    const QString greek = dir.write(u"1253.csv"_s, "name,lat,lon\n\xC1\xE8\xDE\xED\xE1,1,2\n");
    const QString utf8 = dir.write(u"utf8.csv"_s, "name,lat,lon\n\xC3\xA9,1,2\n");
    // The second row gives utf-8 for a file that is not, and the locale's page still applies. The
    // last one shows --from-codepage overriding a valid UTF-8 file: C3 A9 is read as two
    // characters of 1252, Ã and ©, which GPX then holds as four bytes.
    const struct {
        QStringList options;
        QString in;
        const char* name; // as GPX holds it
    } cases[] = {
        {{}, western, "\xE2\x82\xAC \xE2\x80\x9Ex\xE2\x80\x9C \xE2\x80\x93"},
        {{u"--codepage"_s, u"utf-8"_s}, western, "\xE2\x82\xAC \xE2\x80\x9Ex\xE2\x80\x9C \xE2\x80\x93"},
        {{u"--codepage"_s, u"1253"_s}, greek, "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1"},
        {{u"--from-codepage"_s, u"1253"_s}, greek, "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1"},
        {{}, utf8, "\xC3\xA9"},
        {{u"--from-codepage"_s, u"1252"_s}, utf8, "\xC3\x83\xC2\xA9"}, // forced
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.options.join(u' ') + u' ' + QFileInfo(c.in).fileName()).toStdString());
        const QString out = dir.path(u"out.gpx"_s);
        // The locale is set so that the rows without an option have a known page, 1252.
        const CliRun run = cli(QStringList{u"convert"_s} + c.options + QStringList{c.in, out}, u"de_DE.UTF-8"_s);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(TempDir::read(out).contains(QByteArray("<name>" + QByteArray(c.name) + "</name>")));
    }
}

// Into OV2 and ASC names go in the page chosen for them, as before; those that lose characters there
// are counted on stderr, whichever way the input is read.
TEST(CliConvert, NamesAPageLacksAreCounted) {
    TempDir dir;
    // Only Café fits page 1252 whole, so two of the three names are counted.
    const QByteArray names[] = {unicodeName, "Caf\xC3\xA9", "\xC5\x81\xC3\xB3" "d\xC5\xBA"};
    QByteArray gpxText = "<gpx>", kmlText = "<kml><Document>", csvText = "name,lat,lon\n";
    for (const QByteArray& name : names) {
        gpxText += "<wpt lat=\"1\" lon=\"2\"><name>" + name + "</name></wpt>";
        kmlText += "<Placemark><name>" + name + "</name><Point><coordinates>2,1</coordinates></Point></Placemark>";
        csvText += '"' + name + "\",1,2\n";
    }
    const QString gpx = dir.write(u"in.gpx"_s, gpxText + "</gpx>");
    const QString kml = dir.write(u"in.kml"_s, kmlText + "</Document></kml>");
    const QString csv = dir.write(u"in.csv"_s, csvText);
    const QString kmz = dir.path(u"in.kmz"_s);
    ASSERT_EQ(cli({u"convert"_s, kml, kmz}).status, 0);
    // The full text of stderr, names in input order: it is compared for equality below, so an
    // extra message would fail the test too.
    const QByteArray warned = "Warning: 2 names have characters that code page 1252 lacks; \"?\" stands in their place:\n  " +
                              unicodeName + "\n  \xC5\x81\xC3\xB3" "d\xC5\xBA\n";
    // The names as OV2 and ASC hold them in 1252.
    const QByteArray ov2Names = Hex("3F3F3F3F3F 20 3F3F3F3F3F3F 20 3F3F 00") + "Caf\xE9" + '\0' + "?\xF3" "d?" + '\0';
    for (const QString& in : {gpx, kml, csv, kmz}) {
        // All three POIs lie at one place, and the indexed file is expected to hold them in the
        // input's order like the plain one. Without a page option the page comes from the locale
        // C, which gives 1252 here.
        for (const QStringList& options : {QStringList{}, QStringList{u"--index"_s}, QStringList{u"--to-codepage"_s, u"1252"_s}}) {
            SCOPED_TRACE(QString(QFileInfo(in).fileName() + u' ' + options.join(u' ')).toStdString());
            const QString out = dir.path(u"out.ov2"_s);
            const CliRun run = cli(QStringList{u"convert"_s} + options + QStringList{in, out}, u"C"_s);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, warned);
            EXPECT_EQ(ov2NameBytes(TempDir::read(out)), ov2Names);
        }
        const CliRun asc = cli({u"convert"_s, in, dir.path(u"out.asc"_s)}, u"de_DE"_s);
        EXPECT_EQ(asc.err, warned);
        // A page that holds them all says nothing.
        EXPECT_TRUE(cli({u"convert"_s, u"--codepage"_s, u"utf-8"_s, in, dir.path(u"out.ov2"_s)}).err.isEmpty());
    }
    // 8-bit names from one page into another.
    const QString greekOV2 = dir.path(u"greek.ov2"_s);
    ASSERT_EQ(cli({u"convert"_s, u"--to-codepage"_s, u"1253"_s, gpx, greekOV2}).status, 0);
    // greek.ov2 holds real question marks where 1253 lacked a letter, and 1250 has that character.
    // Only the first name still contains Greek letters, so one name is counted, not two.
    const CliRun between = cli({u"convert"_s, u"--from-codepage"_s, u"1253"_s, u"--to-codepage"_s, u"1250"_s, greekOV2,
                                dir.path(u"out.ov2"_s)});
    EXPECT_TRUE(between.err.startsWith("Warning: 1 name has characters that code page 1250 lacks;"))
        << between.err.toStdString();
}

// OV2 to OV2 keeps every byte of the names, also those the page leaves undefined, under any locale.
TEST(CliConvert, OV2ToOV2KeepsItsBytes) {
    TempDir dir;
    // The first name contains 81, 9D and 8F, which 1252 leaves undefined; the second is C3 A9, one
    // letter in UTF-8 but two in an 8-bit page. Decoding and encoding again could change either,
    // so the names have to be carried through as bytes.
    const QByteArray ov2 = Hex("01 44000000 4F741400 A1235000 4F741400 A1235000"
                               "02 1B000000 4F741400 A1235000 436166E920819D8FC1E8DEEDE100"
                               "03 14000000 4F741400 A1235000 C3A900 773100 00");
    const QString in = dir.write(u"in.ov2"_s, ov2);
    for (const QString& locale : {u"C"_s, u"el_GR.UTF-8"_s, u"pl_PL.UTF-8"_s}) {
        SCOPED_TRACE(locale.toStdString());
        const QString out = dir.path(u"out.ov2"_s);
        const CliRun run = cli({u"convert"_s, in, out}, locale);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        EXPECT_TRUE(BytesEqual(ov2, TempDir::read(out)));
    }
}
