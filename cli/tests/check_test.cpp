/*
 * Tests the check command by running pinmarq-cli as a process on files built in a scratch folder.
 * One test converts the same grid of waypoints with and without an index and compares the JSON
 * reports on both. The other feeds small hand-made OV2 files and bad arguments to the command and
 * looks for the exit status and a piece of the message.
 */
#include "cli_run.h"
#include "bytes_matcher.h"
#include "temp_dir.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A GPX file of `count` waypoints on a grid around Zurich.
QByteArray gridGPX(int count) {
    QByteArray gpx = "<?xml version=\"1.0\"?>\n<gpx version=\"1.0\">\n";
    // Rows hold 40 points, 0.1 degree apart; i / 40 divides whole numbers. Point 41 is row 1,
    // column 1: latitude 47.10000, longitude 8.10000. With 2000 points there are 50 rows, up to
    // latitude 51.9.
    for (int i = 0; i < count; ++i)
        gpx += "<wpt lat=\"" + QByteArray::number(47.0 + (i / 40) * 0.1, 'f', 5) + "\" lon=\"" +
               QByteArray::number(8.0 + (i % 40) * 0.1, 'f', 5) + "\"><name>P" + QByteArray::number(i) +
               "</name></wpt>\n";
    return gpx + "</gpx>\n";
}

} // namespace

// convert --index writes a file that check finds sound and faster than the plain one.
TEST(CliCheck, IndexedConvertIsSoundAndFaster) {
    TempDir dir;
    const QString gpx = dir.write(u"grid.gpx"_s, gridGPX(2000));
    const QString plain = dir.path(u"plain.ov2"_s);
    const QString indexed = dir.path(u"indexed.ov2"_s);
    ASSERT_EQ(cli({u"convert"_s, gpx, plain}).status, 0);
    const CliRun run = cli({u"convert"_s, u"--index"_s, gpx, indexed});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The three are grid.gpx, plain.ov2 and indexed.ov2; Hidden is included so that a temporary
    // file with a leading dot would count.
    EXPECT_EQ(QDir(dir.path({})).entryList(QDir::Files | QDir::Hidden).size(), 3) << "no temporary file left";

    const CliRun plainCheck = cli({u"check"_s, u"--json"_s, plain});
    const CliRun indexedCheck = cli({u"check"_s, u"--json"_s, indexed});
    EXPECT_EQ(plainCheck.status, 0) << "an unindexed file is not wrong";
    EXPECT_EQ(indexedCheck.status, 0) << indexedCheck.out.toStdString();
    const QJsonObject p = QJsonDocument::fromJson(plainCheck.out).object();
    const QJsonObject i = QJsonDocument::fromJson(indexedCheck.out).object();
    EXPECT_FALSE(p[u"indexed"_s].toBool());
    EXPECT_TRUE(i[u"indexed"_s].toBool());
    EXPECT_EQ(i[u"pois"_s].toObject()[u"count"_s].toInt(), 2000);
    // All 2000 POIs and one record more: a plain file opens with a single area record around them.
    EXPECT_DOUBLE_EQ(p[u"recordsRead"_s].toDouble(), 2001);
    EXPECT_LT(i[u"recordsRead"_s].toDouble(), 100);
    // The report on the plain file forecasts what an index would give; it has to match what the
    // really indexed file gives.
    EXPECT_DOUBLE_EQ(i[u"recordsRead"_s].toDouble(), p[u"indexedRecordsRead"_s].toDouble());
    EXPECT_TRUE(cli({u"check"_s, plain}).out.contains("not indexed: a device reads every record"));
}

// The byte offsets in the expected messages follow from the records: an area record takes 21 bytes
// and Home 18, so what comes after Home begins at 39. The box in the first file runs from 1 to 2
// in both directions, and Work lies at 3, 3.
TEST(CliCheck, ExitStatuses) {
    TempDir dir;
    // Work lies outside the area's box.
    const QByteArray outside = Hex("01 39000000 02000000 02000000 01000000 01000000"
                                   "02 12000000 01000000 01000000 486F6D6500"
                                   "02 12000000 03000000 03000000 576F726B00");
    // A deleted record whose length runs past the file hides Work from every reader.
    const QByteArray hiding = Hex("01 3E000000 03000000 03000000 01000000 01000000"
                                  "02 12000000 01000000 01000000 486F6D6500"
                                  "00 E8030000"
                                  "02 12000000 03000000 03000000 576F726B00");
    // "Á" in UTF-8: its second byte is undefined in 1252.
    const QByteArray utf8 = Hex("01 25000000 01000000 01000000 01000000 01000000"
                                "02 10000000 01000000 01000000 C38100");
    // One file serves two rows: the same bytes are wrong in page 1252 and valid as UTF-8.
    const QString utf8File = dir.write(u"utf8.ov2"_s, utf8);
    const struct {
        const char* what;
        QStringList args;
        int status;
        const char* part; // of stdout, or of stderr for status 2 and 3
    } cases[] = {
        {"POI outside its area",
         {dir.write(u"outside.ov2"_s, outside)},
         1,
         "POIs outside an area that encloses them (a device may never show them): 1 (at 39)"},
        {"deleted record past the end",
         {dir.write(u"hiding.ov2"_s, hiding)},
         1,
         "records cut short by the end of the file or whose length runs past it: 1 (at 39)"},
        {"UTF-8 names in 1252",
         {u"--codepage"_s, u"1252"_s, utf8File},
         1,
         "names that are not valid in code page 1252: 1 (at 21)\n"
         "  every name is valid UTF-8: read the file with --codepage utf-8\n"},
        {"UTF-8 names in UTF-8",
         {u"--codepage"_s, u"utf-8"_s, utf8File},
         0,
         "names that are not valid in UTF-8: 0\n"},
        {"missing file", {dir.path(u"missing.ov2"_s)}, 3, "missing.ov2"},
        {"not OV2", {dir.write(u"a.gpx"_s, "<gpx/>")}, 2, "only OV2 files"},
        {"no file", {}, 2, "exactly one FILE.ov2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = cli(QStringList{u"check"_s} + c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE((c.status >= 2 ? run.err : run.out).contains(c.part))
            << run.out.toStdString() << run.err.toStdString();
    }
}
