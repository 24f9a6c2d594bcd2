#include "codepage.h"
#include "csvreader.h"
#include "csvwriter.h"
#include "text_cases.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class CSV : public ::testing::Test {
protected:
    void SetUp() override { SetSystemCodePage(1252); }
};

QString lineError(int line, const QString& cause) {
    return u"Cannot read the file \"t.csv\": line %1: %2"_s.arg(line).arg(cause);
}

const QString noHeader =
    u"no header row names the columns; it needs a name (name, title), a latitude (lat, latitude, y) and a "
    "longitude (lon, lng, long, longitude, x), separated by commas, semicolons or tabs."_s;

} // namespace

TEST_F(CSV, ReadsHeadersSeparatorsQuotingAndEncodings) {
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
            {"Latin-1 where the bytes are not UTF-8", "name,x,y\nCaf\xE9,1,2\n", {{u"Caf\u00E9"_s, {}, 100000, 200000}}, {}},
            {"a quoted header with semicolons", "\"name\";\"lat\";\"lon\"\n\"a;b\";1;2\n",
             {{u"a;b"_s, {}, 200000, 100000}}, {}},
            {"header only", "name,lat,lon\n", {}, {}},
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

TEST_F(CSV, WrittenFilesReadBack) {
    PoiSide side;
    side.add(u"Home"_s, u"h1"_s, 1340495, 5252001)
        .add(u"A, \"B\"\r\nC"_s, {}, -18000000, -9000000)
        .add(u"Caf\u00E9 \u20AC"_s, u"x,y"_s, 1, -1);
    const QByteArray bytes = CSVBytes(side.records);
    EXPECT_EQ(bytes, "name,id,latitude,longitude\r\n"
                     "Home,h1,52.52001,13.40495\r\n"
                     "\"A, \"\"B\"\"\r\nC\",,-90.00000,-180.00000\r\n"
                     "Caf\xC3\xA9 \xE2\x82\xAC,\"x,y\",-0.00001,0.00001\r\n");
    EXPECT_EQ(Rows(ReadCSV(bytes, u"t.csv"_s)), Rows(side.read));
}
