// GPSBabel as an independent reader and writer of the formats it shares with us. The tests skip when it is not
// installed.
#include "ascreader.h"
#include "ascwriter.h"
#include "codepage.h"
#include "csvreader.h"
#include "csvwriter.h"
#include "gpxreader.h"
#include "gpxwriter.h"
#include "kmlreader.h"
#include "kmlwriter.h"
#include "ov2reader.h"
#include "ov2writer.h"
#include "poi_rows.h"
#include "temp_dir.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct BabelPoint {
    QString name;
    double lat = 0;
    double lon = 0;
};

QString gpsbabel() {
    return QStandardPaths::findExecutable(u"gpsbabel"_s);
}

// One line of GPSBabel's unicsv output: comma-separated, quoted fields with doubled quotes.
QStringList csvFields(const QString& line) {
    QStringList fields(1);
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted && c == u'"' && i + 1 < line.size() && line[i + 1] == u'"')
            fields.last() += line[++i];
        else if (c == u'"')
            quoted = !quoted;
        else if (c == u',' && !quoted)
            fields.append(QString());
        else
            fields.last() += c;
    }
    return fields;
}

void run(const QStringList& args) {
    QProcess p;
    p.start(gpsbabel(), args);
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// The waypoints of a file as GPSBabel reads them, in its order.
std::vector<BabelPoint> babelRead(const char* format, const QString& file) {
    QProcess p;
    p.start(gpsbabel(),
            {u"-i"_s, QLatin1StringView(format), u"-f"_s, file, u"-o"_s, u"unicsv"_s, u"-F"_s, u"-"_s});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    std::vector<BabelPoint> points;
    if (lines.isEmpty())
        return points;
    const QStringList header = csvFields(lines.takeFirst().trimmed());
    const qsizetype lat = header.indexOf(u"Latitude"_s), lon = header.indexOf(u"Longitude"_s),
                    name = header.indexOf(u"Name"_s);
    EXPECT_TRUE(lat >= 0 && lon >= 0 && name >= 0) << header.join(u',').toStdString();
    for (const QString& line : lines) {
        const QStringList f = csvFields(line.trimmed());
        points.push_back({f.value(name), f.value(lat).toDouble(), f.value(lon).toDouble()});
    }
    return points;
}

// GPSBabel rounds negative coordinates one unit away: compare within one unit of 1e-5 degree.
void expectSame(const std::vector<BabelPoint>& babel, const std::vector<PoiRow>& ours) {
    ASSERT_EQ(babel.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(babel[i].name, ours[i].text);
        EXPECT_NEAR(babel[i].lat, ours[i].lat / 1e5, 1.0001e-5);
        EXPECT_NEAR(babel[i].lon, ours[i].long_ / 1e5, 1.0001e-5);
    }
}

// Coordinates of at most six significant digits, so that GPX holds them exactly.
void addSample(PoiSide& side) {
    side.add(u"Caf\u00E9 \u20AC & <Bar> \"quoted\""_s, u"id-1"_s, 1340500, 5252000)
        .add(u"New York"_s, {}, -7398570, 4074840)
        .add(u"S\u00FCd"_s, u"x"_s, -12345, -3300000)
        .add(u"Antimeridian"_s, {}, -18000000, -9000000)
        .add(u"North east"_s, u"ne"_s, 17999900, 8999990);
}

// Area records of a file whose POI records carry correct lengths, as GPSBabel writes them.
int areaRecords(const QByteArray& ov2) {
    int areas = 0;
    for (qsizetype pos = 0; pos + 5 <= ov2.size();) {
        const char type = ov2[pos];
        if (type == 1)
            ++areas;
        pos += type == 1 ? 21 : qMax(5, qFromLittleEndian<qint32>(ov2.constData() + pos + 1));
    }
    return areas;
}

class GPSBabel : public ::testing::Test {
protected:
    void SetUp() override {
        if (gpsbabel().isEmpty())
            GTEST_SKIP() << "gpsbabel is not installed";
        SetSystemCodePage(1252); // GPSBabel reads and writes OV2 names in code page 1252
    }
    TempDir dir;
};

} // namespace

TEST_F(GPSBabel, ReadsOurOV2) {
    PoiSide side;
    addSample(side);
    const QString file = dir.path(u"ours.ov2"_s);
    SaveOV2(side.records, POIBounds(side.records), file, TOptions{});
    expectSame(babelRead("tomtom", file), Rows(side.read));
}

TEST_F(GPSBabel, ReadsOurGPX) {
    PoiSide side;
    addSample(side);
    const QString file = dir.path(u"ours.gpx"_s);
    SaveGPX(side.records, POIBounds(side.records), file, QDateTime::currentDateTimeUtc());
    expectSame(babelRead("gpx", file), Rows(side.read));
}

TEST_F(GPSBabel, WeReadItsFiles) {
    // Enough points, spread widely, for GPSBabel to nest its area records.
    PoiSide side;
    for (int i = 0; i < 500; ++i)
        side.add(u"P%1 \u00E4"_s.arg(i), {}, (i * 7919) % 36000000 - 18000000,
                 (i * 104729) % 18000000 - 9000000);
    const QString source = dir.path(u"source.gpx"_s);
    SaveGPX(side.records, POIBounds(side.records), source, QDateTime::currentDateTimeUtc());
    const QString babelOV2 = dir.path(u"babel.ov2"_s);
    const QString babelGPX = dir.path(u"babel.gpx"_s);
    run({u"-i"_s, u"gpx"_s, u"-f"_s, source, u"-o"_s, u"tomtom"_s, u"-F"_s, babelOV2});
    run({u"-i"_s, u"gpx"_s, u"-f"_s, source, u"-o"_s, u"gpx"_s, u"-F"_s, babelGPX});

    const TReadResult ov2 = LoadOV2(babelOV2);
    EXPECT_FALSE(ov2.damaged);
    const std::vector<PoiRow> fromOV2 = Rows(ov2);
    EXPECT_EQ(fromOV2.size(), 500u);
    expectSame(babelRead("tomtom", babelOV2), fromOV2);
    // GPSBabel orders OV2 records by area and nests area records.
    EXPECT_GT(areaRecords(TempDir::read(babelOV2)), 1);

    expectSame(babelRead("gpx", babelGPX), Rows(LoadGPX(babelGPX)));
}

namespace {

// The text formats GPSBabel shares with us: its name for each, our reader and writer.
struct TextFormat {
    const char* babel;
    const char* extension;
    TReadResult (*load)(const QString&);
    QString (*save)(const TPOIList&, const QString&);
};

const TextFormat textFormats[] = {
    {"tomtom_asc", ".asc", &LoadASC, &SaveASC},
    {"unicsv", ".csv", &LoadCSV, &SaveCSV},
    {"kml", ".kml", &LoadKML, &SaveKML},
};

// Names without double quotes or commas: GPSBabel drops quotes writing ASC, keeps "" as two reading
// it, and splits its lines at every comma, quoted or not.
void addTextSample(PoiSide& side) {
    side.add(u"Caf\u00E9 \u20AC & <Bar> 'x'"_s, u"id-1"_s, 1340495, 5252001)
        .add(u"New York"_s, {}, -7398566, 4074844)
        .add(u"S\u00FCd"_s, u"x"_s, -12345, -3300000)
        .add(u"Antimeridian"_s, {}, -18000000, -9000000)
        .add(u"North east"_s, u"ne"_s, 17999999, 8999999)
        .add(u"Far west"_s, {}, -15792750, 100001);
}

} // namespace

TEST_F(GPSBabel, ReadsOurTextFormats) {
    PoiSide side;
    addTextSample(side);
    for (const TextFormat& f : textFormats) {
        SCOPED_TRACE(f.babel);
        const QString file = dir.path(u"ours"_s + QLatin1StringView(f.extension));
        f.save(side.records, file);
        expectSame(babelRead(f.babel, file), Rows(side.read));
    }
}

TEST_F(GPSBabel, WeReadItsTextFormatsAsItDoes) {
    PoiSide side;
    addTextSample(side);
    const QString source = dir.path(u"source.gpx"_s);
    SaveGPX(side.records, POIBounds(side.records), source, QDateTime::currentDateTimeUtc());
    for (const TextFormat& f : textFormats) {
        SCOPED_TRACE(f.babel);
        const QString file = dir.path(u"babel"_s + QLatin1StringView(f.extension));
        run({u"-i"_s, u"gpx"_s, u"-f"_s, source, u"-o"_s, QLatin1StringView(f.babel), u"-F"_s, file});
        const std::vector<PoiRow> ours = Rows(f.load(file));
        EXPECT_EQ(ours.size(), 6u);
        expectSame(babelRead(f.babel, file), ours);
    }
}
