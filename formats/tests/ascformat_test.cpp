/*
 * Checks that ASC files of points are read and written as expected: header lines, coordinates,
 * quoted names, code pages and the error text for a bad line. One table of name fields serves two
 * tests. nameLines turns it into lines, which ReadASC reads in one test and an installed gpsbabel
 * in the other, so both readers get the same input and are compared with the same table. Expected
 * rows hold name, identifier, longitude and latitude, with degrees times 100000.
 */
#include "ascreader.h"
#include "ascwriter.h"
#include "codepage.h"
#include "temp_dir.h"
#include "text_cases.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class ASC : public ::testing::Test {
protected:
    void SetUp() override { SetSystemCodePage(1252); }
};

// The file name in the text must match the one the tests pass to ReadASC. The cause goes in last,
// so a percent sign in it is not taken for a place marker.
QString lineError(int line, const QString& cause) {
    return u"Cannot read the file \"t.asc\": line %1: %2"_s.arg(line).arg(cause);
}

// Names as the lines `4.1,52.1,...` give them: ours, and GPSBabel 1.8's where it differs, as it splits
// its lines at every comma, quoted or not, and keeps "" as two quotes.
const struct {
    // The raw rest of the line after the latitude's comma, also shown when a case fails.
    const char* name;
    const char16_t* ours;
    // Null means that GPSBabel is expected to give the same name as `ours`.
    const char16_t* babel = nullptr;
} nameCases[] = {
    {R"("A","phone")", u"A"},
    {R"("A", "+31 20 555 0100" ,x)", u"A"},
    {R"("A",phone)", u"A"},
    {R"("A" ,"B")", u"A"},
    {R"("A",)", u"A"},
    {R"("A, B")", u"A, B", u"\"A"},
    {R"("A, B","phone")", u"A, B", u"\"A"},
    {R"("A, B)", u"A, B", u"\"A"},
    {R"("A ""Joe"" B")", u"A \"Joe\" B", u"A \"\"Joe\"\" B"},
    {R"("Bar "Joe" x")", u"Bar \"Joe\" x"}, // quotes a writer did not double
    {R"("Bar "Joe"")", u"Bar \"Joe\""},
    {R"("A"")", u"A\""},
    {R"("A"x,"phone")", u"A", u"\"A\"x"},
};

// Writes one line per case in table order, so that row i of a reader's result belongs to
// nameCases[i].
QByteArray nameLines() {
    QByteArray lines;
    for (const auto& c : nameCases)
        lines += QByteArray("4.1,52.1,") + c.name + "\n";
    return lines;
}

} // namespace

TEST_F(ASC, ReadsWhatRealFilesHold) {
    const PoiRow amsterdam{u"Amsterdam Centraal"_s, {}, 489707, 5237803};
    ExpectReaderCases(
        {
            {"usual layout", "4.89707,52.37803,\"Amsterdam Centraal\"\r\n", {amsterdam}, {}},
            {"blanks after the commas, no line end",
             "4.89707, 52.37803, \"Amsterdam Centraal\"", {amsterdam}, {}},
            {"blank lines, comments and GPSBabel's header",
             "TomTom Navigator Places of Interest\r\nGPSBabel-1.8.0 ASCII Export\r\nPoints\r\n"
             "Created at: Tue Dec 15 19:44:58 2026\r\n\r\n; a comment\r\n  \t\r\n"
             "4.897070,52.378030,\"Amsterdam Centraal\"\r\n; \"text\"\n\n",
             {amsterdam}, {}},
            {"missing closing quote, trailing blanks", "4.89707,52.37803,\"Amsterdam Centraal  \r\n",
             {amsterdam}, {}},
            {"a phone number after > stays in the name, doubled quotes",
             "-73.98566,40.74844,\"Bar \"\"Joe\"\" >+1 212 555 0100\"\n",
             {{u"Bar \"Joe\" >+1 212 555 0100"_s, {}, -7398566, 4074844}}, {}},
            {"code page 1252 name, an empty one, the ends of the ranges",
             "180,-90,\"Caf\xE9 \x80\"\n-180,90,\"\"\n",
             {{u"Caf\u00E9 \u20AC"_s, {}, 18000000, -9000000}, {{}, {}, -18000000, 9000000}}, {}},
            {"UTF-8 after a byte-order mark", "\xEF\xBB\xBF" "1.5,2.5,\"Caf\xC3\xA9\"\n",
             {{u"Caf\u00E9"_s, {}, 150000, 250000}}, {}},
            {"empty file", "", {}, {}},
            // Errors: nothing is read past them.
            {"text line after the first POI", "1,2,\"a\"\nnot a POI\n3,4,\"b\"\n", {},
             lineError(2, u"the line does not start with a longitude."_s)},
            {"latitude not a number", "1,2,\"a\"\n\n1,x2,\"b\"\n", {},
             lineError(3, u"the latitude \"x2\" is not a number."_s)},
            {"latitude out of range", "1,90.00001,\"a\"\n", {},
             lineError(1, u"the latitude 90.00001 lies outside -90 to 90 degrees."_s)},
            {"no name", "1,2\n", {},
             lineError(1, u"the line ends after the latitude; a comma and the name should follow."_s)},
            {"unquoted name", "1,2,name\n", {}, lineError(1, u"the name does not start with a double quote."_s)},
            {"empty longitude", ",2,\"a\"\n", {}, {}}, // a comma starts no number: a header line
            {"empty longitude after a POI", "1,2,\"a\"\n-,2,\"b\"\n", {},
             lineError(2, u"the longitude \"-\" is not a number."_s)},
        },
        [](const QByteArray& content) { return ReadASC(content, u"t.asc"_s); });
}

TEST_F(ASC, WrittenFilesReadBack) {
    PoiSide side;
    side.add(u"Amsterdam Centraal"_s, u"dropped"_s, 489707, 5237803)
        .add(u"Bar \"Joe\"\r\nline two"_s, {}, -18000000, -9000000)
        .add(u"Caf\u00E9"_s, {}, 1, -1);
    const QByteArray bytes = ASCBytes(side.records);
    // Coordinates have five decimals, so 1 becomes 0.00001. Quotes are doubled, and CR and LF
    // become a blank each, which gives the two blanks before "line two".
    EXPECT_EQ(bytes, "; TomTom POI file\r\n; written by Pinmarq\r\n; longitude, latitude, \"name\"\r\n;\r\n"
                     "4.89707,52.37803,\"Amsterdam Centraal\"\r\n"
                     "-180.00000,-90.00000,\"Bar \"\"Joe\"\"  line two\"\r\n"
                     "0.00001,-0.00001,\"Caf\xE9\"\r\n");
    const std::vector<PoiRow> back = Rows(ReadASC(bytes, u"t.asc"_s));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0], (PoiRow{u"Amsterdam Centraal"_s, {}, 489707, 5237803})); // ASC has no identifier
    // The quotes survive the round trip, but the line break stays two blanks.
    EXPECT_EQ(back[1], (PoiRow{u"Bar \"Joe\"  line two"_s, {}, -18000000, -9000000}));
    EXPECT_EQ(back[2], (PoiRow{u"Caf\u00E9"_s, {}, 1, -1}));
}

TEST_F(ASC, NamesAreQuotedAsInCSVAndFieldsAfterThemLeftOut) {
    const std::vector<PoiRow> rows = Rows(ReadASC(nameLines(), u"t.asc"_s));
    // Stops the test on a wrong count, since the loop indexes the table by row.
    ASSERT_EQ(rows.size(), std::size(nameCases));
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], (PoiRow{QString::fromUtf16(nameCases[i].ours), {}, 410000, 5210000})) << nameCases[i].name;
}

TEST_F(ASC, GPSBabelReadsTheNamesAlikeBarItsCommasAndQuotes) {
    const QString gpsbabel = QStandardPaths::findExecutable(u"gpsbabel"_s);
    if (gpsbabel.isEmpty())
        GTEST_SKIP() << "gpsbabel is not installed";
    TempDir dir;
    // GPSBabel skips the first four lines of an ASC file.
    const QString file = dir.write(u"names.asc"_s, ";\n;\n;\n;\n" + nameLines());
    QProcess p;
    p.start(gpsbabel, {u"-i"_s, u"tomtom_asc"_s, u"-f"_s, file, u"-o"_s, u"gpx"_s, u"-F"_s, u"-"_s});
    // Also fails when the program could not be started or runs longer than a minute.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList names;
    QXmlStreamReader gpx(p.readAllStandardOutput());
    while (!gpx.atEnd()) {
        if (gpx.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Each waypoint gets an empty entry first, so one without a name still holds its place in
        // the list. A name before the first waypoint is passed over.
        if (gpx.name() == u"wpt")
            names.append(QString());
        else if (gpx.name() == u"name" && !names.isEmpty())
            names.last() = gpx.readElementText();
    }
    // The loop also ends at malformed XML, which would otherwise show only as missing names.
    ASSERT_FALSE(gpx.hasError()) << gpx.errorString().toStdString();
    ASSERT_EQ(names.size(), qsizetype(std::size(nameCases)));
    for (size_t i = 0; i < std::size(nameCases); ++i)
        EXPECT_EQ(names[qsizetype(i)], QString::fromUtf16(nameCases[i].babel ? nameCases[i].babel : nameCases[i].ours))
            << nameCases[i].name;
}
