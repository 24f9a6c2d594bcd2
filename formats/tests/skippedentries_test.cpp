// Entries without a place (a KML Point without coordinates, a CSV row without them) are passed over
// and told, by the file readers and the converter alike; a file of nothing else is an error.
#include "codepage.h"
#include "convert.h"
#include "csvreader.h"
#include "error.h"
#include "kmlreader.h"
#include "poiappender.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList names(const TReadResult& r) {
    QStringList out;
    for (int i = 0; i < r.records.Count(); ++i)
        out << r.Name(i);
    return out;
}

} // namespace

TEST(SkippedEntries, KmlPointsWithoutCoordinatesArePassedOverByBothReaders) {
    SetSystemCodePage(1252);
    const QByteArray content = "<?xml version=\"1.0\"?>\n<kml><Document>\n"
                               "<Placemark><name>A</name><Point><coordinates>1,2</coordinates></Point></Placemark>\n"
                               "<Placemark><name>Empty</name><Point/></Placemark>\n"
                               "<Placemark><name>B</name><Point><coordinates>3,4</coordinates></Point></Placemark>\n"
                               "<Placemark><name>Blank</name><Point><coordinates> \n </coordinates></Point></Placemark>\n"
                               "<Placemark><name>Bare</name><Point></Point><Point><coordinates>5,6</coordinates></Point>"
                               "</Placemark>\n</Document></kml>\n";
    for (const TKMLParsing parsing : {TKMLParsing::PlainFirst, TKMLParsing::ParserOnly}) {
        SCOPED_TRACE(int(parsing));
        const TReadResult read = ReadKML(content, u"t.kml"_s, parsing);
        EXPECT_EQ(names(read), (QStringList{u"A"_s, u"B"_s, u"Bare"_s}));
        EXPECT_EQ(read.skipped.count, 3);
        EXPECT_EQ(read.skipped.first, (QStringList{u"line 4"_s, u"line 6"_s, u"line 8"_s}));
    }
    // Only the first few places are named; all are counted.
    QByteArray many = "<kml><Document>\n<Placemark><name>A</name><Point><coordinates>1,2</coordinates></Point></Placemark>\n";
    for (int i = 0; i < 9; ++i)
        many += "<Placemark><Point/></Placemark>\n";
    many += "</Document></kml>";
    const TReadResult read = ReadKML(many, u"t.kml"_s);
    EXPECT_EQ(read.skipped.count, 9);
    EXPECT_EQ(read.skipped.first.size(), TSkippedEntries::kShown);
    EXPECT_EQ(read.records.Count(), 1);
}

TEST(SkippedEntries, CsvRowsWithoutCoordinatesArePassedOver) {
    SetSystemCodePage(1252);
    const TReadResult read = ReadCSV("name,lat,lon,id\nA,1,2,x\nNo place,,,y\nShort\nB,3,4,z\n"_ba, u"t.csv"_s);
    EXPECT_EQ(names(read), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(read.skipped.count, 2);
    EXPECT_EQ(read.skipped.first, (QStringList{u"line 3"_s, u"line 4"_s}));
    // One coordinate of two is still a fault of the row, not a row without a place.
    EXPECT_THROW(ReadCSV("name,lat,lon\nA,,2\n"_ba, u"t.csv"_s), PinmarqError);
    try {
        ReadCSV("name,lat,lon\nA,,\nB,,\n"_ba, u"t.csv"_s);
        ADD_FAILURE() << "a file of rows without coordinates was read";
    } catch (const PinmarqError& e) {
        EXPECT_TRUE(e.text().contains(u"no row below the header has coordinates (2 without)"_s)) << e.text().toStdString();
    }
}

// The converter passes them over the same way, one POI at a time, and says how many it passed.
TEST(SkippedEntries, ConvertTellsWhatItPassedOver) {
    SetSystemCodePage(1252);
    TempDir dir;
    const QString kml = dir.write(u"in.kml"_s, "<kml><Placemark><name>A</name><Point><coordinates>1,2</coordinates>"
                                               "</Point></Placemark>\n<Placemark><Point/></Placemark></kml>");
    const QString csv = dir.write(u"in.csv"_s, "name,lat,lon\nA,1,2\nB,,\n");
    for (const auto& [in, line] : {std::pair{kml, u"line 2"_s}, std::pair{csv, u"line 3"_s}}) {
        for (const char* out : {"out.ov2", "out.gpx", "out.csv"}) {
            SCOPED_TRACE(QString(in + QStringLiteral(" ") + QLatin1StringView(out)).toStdString());
            const TConvertResult result = ConvertPOIFile(in, dir.path(QLatin1StringView(out)), QDateTime());
            EXPECT_EQ(result.count, 1);
            EXPECT_EQ(result.skipped.count, 1);
            EXPECT_EQ(result.skipped.first, QStringList{line});
        }
    }
}
