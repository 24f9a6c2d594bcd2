/*
 * Passes CSV text held in memory to ReadCSV and compares the rows, or the whole error message,
 * with what is expected; then checks the bytes CSVBytes writes and reads them back. The name t.csv
 * is a label for messages. How bytes become text depends on two settings that outlive a call, the
 * system code page and the CSV code page, so both must be set before ReadCSV runs. Coordinates are
 * whole units of 0.00001 degree.
 */
#include "codepage.h"
#include "csvreader.h"
#include "csvwriter.h"
#include "text_cases.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Starts a test from page 1252 and no CSV page, because the encoding test changes both and tests
// in one process may run in any order.
class CSV : public ::testing::Test {
protected:
    void SetUp() override {
        SetSystemCodePage(1252);
        SetCSVCodePage({});
    }
    // The CSV page outranks the system page, so one left set would change how later tests in the
    // same process read bytes that are not UTF-8.
    void TearDown() override { SetCSVCodePage({}); }
};

// The cause goes in last, so a percent sign in it is not taken for a place marker.
QString lineError(int line, const QString& cause) {
    return u"Cannot read the file \"t.csv\": line %1: %2"_s.arg(line).arg(cause);
}

const QString noHeader =
    u"no header row names the columns; it needs a name (name, title), a latitude (lat, latitude, y) and a "
    "longitude (lon, lng, long, longitude, x), separated by commas, semicolons or tabs."_s;

} // namespace

TEST_F(CSV, ReadsHeadersSeparatorsQuotingAndEncodings) {
    // Longitude comes before latitude here, whatever the column order of the content: 13.40495
    // becomes 1340495 and 52.52001 becomes 5252001.
    const PoiRow home{u"Home"_s, u"h1"_s, 1340495, 5252001};
    ExpectReaderCases(
        {
            {"our layout", "name,id,latitude,longitude\r\nHome,h1,52.52001,13.40495\r\n", {home}, {}},
            {"any order and case, other columns left alone, blank lines",
             "\r\nX;Extra;TITLE;Code;Y\n\n13.40495;zz;Home;h1;52.52001\n\n", {home}, {}},
            {"tab, decimal comma, byte-order mark, lng and lat",
             "\xEF\xBB\xBFlat\tlng\tname\tident\n52,52001\t13,40495\tHome\th1\n", {home}, {}},
            {"RFC 4180 quoting: separators, doubled quotes and a line break inside",
             "\"name\",\"lon\",\"lat\",\"id\"\n\"A, \"\"B\"\"\r\nC\",\"1.5\",-2,\"\"\n",
             {{u"A, \"B\"\r\nC"_s, {}, 150000, -200000}}, {}},
            {"the description is the detail without an identifier column",
             "name,long,lat,comment\nHome,13.40495,52.52001,h1\n", {home}, {}},
            {"UTF-8 names", "name,x,y\nCaf\xC3\xA9 \xE2\x82\xAC,1,2\n", {{u"Caf\u00E9 \u20AC"_s, {}, 100000, 200000}}, {}},
            {"the 8-bit page where the bytes are not UTF-8", "name,x,y\nCaf\xE9 \x80 \x84x\x93 \x96,1,2\n",
             {{u"Caf\u00E9 \u20AC \u201Ex\u201C \u2013"_s, {}, 100000, 200000}}, {}},
            {"a quoted header with semicolons", "\"name\";\"lat\";\"lon\"\n\"a;b\";1;2\n",
             {{u"a;b"_s, {}, 200000, 100000}}, {}},
            {"header only", "name,lat,lon\n", {}, {}},
            {"fields beyond the header's, quoted and many, are passed over",
             "name,lat,lon\nA,1,2,\"x\"\"y\",,,\"\"\"\"\n\"B\",3,4" + QByteArray(100000, ',') + "\n",
             {{u"A"_s, {}, 200000, 100000}, {u"B"_s, {}, 400000, 300000}}, {}},
            {"a header far wider than its columns", "title;y;x" + QByteArray(100000, ';') + "\nA;1;2\n",
             {{u"A"_s, {}, 200000, 100000}}, {}},
            // Errors: nothing is read past them.
            {"no header", "Home,52.5,13.4\n", {}, lineError(1, noHeader)},
            {"empty file", "", {}, lineError(1, noHeader)},
            {"decimal comma with a comma separator", "name,lat,lon\nA,1,2\nB,\"52,5\",13\n", {},
             lineError(3, u"the latitude \"52,5\" is not a number."_s)},
            {"too few fields", "name,lat,lon,id\nA,1,2,x\nB,1\n", {},
             lineError(3, u"the row has 2 fields, too few for the columns the header names."_s)},
            {"quote not closed, named at the line it opens", "name,lat,lon\nA,1,2\n\"B\n,1,2\n", {},
             lineError(3, u"a quoted field is not closed."_s)},
            {"text after the closing quote", "name,lat,lon\n\"B\"x,1,2\n", {},
             lineError(2, u"text follows the closing quote of a field."_s)},
            {"longitude out of range", "name,lat,lon\nA,1,-180.5\n", {},
             lineError(2, u"the longitude -180.5 lies outside -180 to 180 degrees."_s)},
            {"empty latitude", "name,lat,lon\nA,,2\n", {}, lineError(2, u"the latitude is missing."_s)},
        },
        [](const QByteArray& content) { return ReadCSV(content, u"t.csv"_s); });
}

// A file that is not UTF-8 reads in the system code page, or in the locale's where that is UTF-8;
// a page set for CSV replaces both, and when forced also reads UTF-8 in it. A byte-order mark is
// always UTF-8.
TEST_F(CSV, EncodingFoundOrGiven) {
    // The byte C1 never occurs in UTF-8, so this content cannot pass as UTF-8 and a code page has
    // to decode it; 80 is the euro sign in page 1253.
    const QByteArray greek1253 = "name,x,y\n\xC1\xE8\xDE\xED\xE1 \x80,1,2\n";
    const QByteArray utf8 = "name,x,y\nCaf\xC3\xA9,1,2\n";
    const QString greek = u"\u0391\u03B8\u03AE\u03BD\u03B1 \u20AC"_s;
    const QByteArray savedLocale = qgetenv("LC_ALL");
    // The language part, el, is what leads to page 1253 when the system page itself is UTF-8.
    qputenv("LC_ALL", "el_GR.UTF-8");
    const struct {
        const char* what;
        int systemPage;
        // The page to use and whether it is forced; {} gives no page.
        TCSVCodePage csv;
        QByteArray content;
        QString name;
    } cases[] = {
        {"the system page", 1253, {}, greek1253, greek},
        {"the locale's page under UTF-8", kUtf8CodePage, {}, greek1253, greek},
        {"a page given", 1252, {1253, false}, greek1253, greek},
        {"valid UTF-8 stays UTF-8 without force", kUtf8CodePage, {1253, false}, utf8, u"Caf\u00E9"_s},
        {"forced over valid UTF-8", kUtf8CodePage, {1252, true}, utf8, u"Caf\u00C3\u00A9"_s},
        {"a byte-order mark over force", kUtf8CodePage, {1252, true}, "\xEF\xBB\xBF" + utf8, u"Caf\u00E9"_s},
        {"a double-byte page", kUtf8CodePage, {932, true}, "name,x,y\n\x93\x8C\x8B\x9E,1,2\n", u"\u6771\u4EAC"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetSystemCodePage(c.systemPage);
        SetCSVCodePage(c.csv);
        const TReadResult read = ReadCSV(c.content, u"t.csv"_s);
        ASSERT_EQ(read.records.Count(), 1);
        EXPECT_EQ(read.Name(0), c.name);
    }
    qputenv("LC_ALL", savedLocale);
}

TEST_F(CSV, WrittenFilesReadBack) {
    PoiSide side;
    // The coordinates reach the limits, -18000000 being -180 degrees, and go down to one unit, so
    // that sign, leading zero and five decimals show in the output.
    side.add(u"Home"_s, u"h1"_s, 1340495, 5252001)
        .add(u"A, \"B\"\r\nC"_s, {}, -18000000, -9000000)
        .add(u"Caf\u00E9 \u20AC"_s, u"x,y"_s, 1, -1)
        // Texts a spreadsheet would run as formulas get a quote; negative coordinates never do.
        .add(u"=HYPERLINK(\"x\")"_s, u"+1"_s, -1250000, -4000000)
        .add(u"-5 Bar"_s, u"@SUM(A1)"_s, 0, 0)
        .add(u"'quoted"_s, u"'"_s, 0, 0);
    const QByteArray bytes = CSVBytes(side.records);
    // Latitude is written before longitude, the reverse of the arguments above. A text that
    // already starts with a quote gets one more, 'quoted becoming ''quoted, so that taking one off
    // again restores it.
    EXPECT_EQ(bytes, "name,id,latitude,longitude\r\n"
                     "Home,h1,52.52001,13.40495\r\n"
                     "\"A, \"\"B\"\"\r\nC\",,-90.00000,-180.00000\r\n"
                     "Caf\xC3\xA9 \xE2\x82\xAC,\"x,y\",-0.00001,0.00001\r\n"
                     "\"'=HYPERLINK(\"\"x\"\")\",'+1,-40.00000,-12.50000\r\n"
                     "'-5 Bar,'@SUM(A1),0.00000,0.00000\r\n"
                     "''quoted,'',0.00000,0.00000\r\n");
    EXPECT_EQ(Rows(ReadCSV(bytes, u"t.csv"_s)), Rows(side.read));
}

// The quote comes off only in files our writer wrote, and only where it guards.
TEST_F(CSV, GuardingQuoteTakenOffOwnFilesOnly) {
    // A quote guards when a formula character or another quote follows it: '=A gives =A and ''
    // gives ', while 'B stays as it is. The writer's files are known by the exact words and case
    // of the header; a byte-order mark or plain line feeds make no difference.
    ExpectReaderCases(
        {
            {"our header", "name,id,latitude,longitude\r\n'=A,'-1,1,2\r\n'B,'',1,2\r\n",
             {{u"=A"_s, u"-1"_s, 200000, 100000}, {u"'B"_s, u"'"_s, 200000, 100000}}, {}},
            {"our header with a byte-order mark and line feeds", "\xEF\xBB\xBFname,id,latitude,longitude\n\"'@x\",,1,2\n",
             {{u"@x"_s, {}, 200000, 100000}}, {}},
            {"another header", "name,id,lat,lon\r\n'=A,'-1,1,2\r\n", {{u"'=A"_s, u"'-1"_s, 200000, 100000}}, {}},
            {"our words in another case", "Name,ID,Latitude,Longitude\r\n'=A,,1,2\r\n", {{u"'=A"_s, {}, 200000, 100000}}, {}},
        },
        [](const QByteArray& content) { return ReadCSV(content, u"t.csv"_s); });
}
