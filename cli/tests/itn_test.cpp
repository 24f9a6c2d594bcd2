// Routes through pinmarq-cli: itineraries in and out, their flags, their code pages, and long
// routes in parts.
#include "bytes_matcher.h"
#include "cli_run.h"
#include "temp_dir.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A route of `stops` stops as GPX waypoints: stop i at i * 1e-5 degree east, named "S<i>".
QByteArray gpxRoute(int stops) {
    QByteArray gpx = "<gpx>";
    for (int i = 0; i < stops; ++i)
        gpx += "<wpt lat=\"1\" lon=\"" + QByteArray::number(i / 1e5, 'f', 5) + "\"><name>S" + QByteArray::number(i) +
               "</name></wpt>";
    return gpx + "</gpx>";
}

// The line an itinerary written from gpxRoute holds for stop i with `flag`.
QByteArray stopLine(int i, int flag) {
    return QByteArray::number(i) + "|100000|S" + QByteArray::number(i) + '|' + QByteArray::number(flag) + "|\r\n";
}

// The stops from `first` to `last`, as one itinerary departing at the first and arriving at the last.
QByteArray leg(int first, int last) {
    QByteArray lines;
    for (int i = first; i <= last; ++i)
        lines += stopLine(i, i == first ? 4 : i == last ? 2 : 0);
    return lines;
}

QStringList filesIn(const TempDir& dir, const QString& pattern) {
    return QDir(QFileInfo(dir.path(u"x"_s)).path()).entryList({pattern}, QDir::Files, QDir::Name);
}

} // namespace

// --split N: a route longer than N stops goes into parts of at most N, each part departing from the
// stop where the one before arrived; a shorter one is written whole, under OUT.
TEST(CliITN, SplitWritesPartsThatFollowEachOther) {
    const struct {
        int stops;
        int split;
        std::vector<std::pair<int, int>> legs; // first and last stop of each part; one: OUT itself
    } cases[] = {
        {3, 2, {{0, 1}, {1, 2}}},
        {5, 3, {{0, 2}, {2, 4}}},
        {6, 3, {{0, 2}, {2, 4}, {4, 5}}},
        {3, 3, {{0, 2}}},
        {1, 2, {{0, 0}}},
        {255, 255, {{0, 254}}},
        {256, 255, {{0, 254}, {254, 255}}},
        {509, 255, {{0, 254}, {254, 508}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stops << " stops, --split " << c.split);
        TempDir dir;
        const QString in = dir.write(u"in.gpx"_s, gpxRoute(c.stops));
        const CliRun run = cli({u"convert"_s, u"--split"_s, QString::number(c.split), in, dir.path(u"route.itn"_s)});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        if (c.legs.size() == 1) {
            EXPECT_EQ(filesIn(dir, u"route*.itn"_s), QStringList{u"route.itn"_s});
            EXPECT_TRUE(BytesEqual(leg(0, c.stops - 1), TempDir::read(dir.path(u"route.itn"_s))));
            continue;
        }
        QStringList expected;
        for (size_t k = 0; k < c.legs.size(); ++k)
            expected << u"route_%1.itn"_s.arg(k + 1);
        EXPECT_EQ(filesIn(dir, u"route*.itn"_s), expected);
        for (size_t k = 0; k < c.legs.size(); ++k)
            EXPECT_TRUE(BytesEqual(leg(c.legs[k].first, c.legs[k].second),
                                   TempDir::read(dir.path(u"route_%1.itn"_s.arg(k + 1)))))
                << "part " << k + 1;
    }
}

// Without --split a route too long for a device is still written whole, and stderr says so.
TEST(CliITN, ALongRouteIsWrittenWholeWithAWarning) {
    TempDir dir;
    for (const int stops : {255, 256}) {
        SCOPED_TRACE(stops);
        const QString out = dir.path(u"route.itn"_s);
        const CliRun run = cli({u"convert"_s, dir.write(u"in.gpx"_s, gpxRoute(stops)), out});
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(BytesEqual(leg(0, stops - 1), TempDir::read(out)));
        if (stops <= 255) {
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        } else {
            EXPECT_EQ(run.err, "Warning: the route has 256 stops; a device takes at most 255 (older ones 48 or 100). "
                               "--split N writes it as parts of at most N stops.\n");
        }
    }
}

TEST(CliITN, SplitUsageErrors) {
    TempDir dir;
    const QString in = dir.write(u"in.gpx"_s, gpxRoute(4));
    const struct {
        QStringList args;
        const char* stderrPart;
    } cases[] = {
        {{u"--split"_s, u"1"_s, in, dir.path(u"o.itn"_s)}, "--split needs a number of stops from 2 to 255."},
        {{u"--split"_s, u"256"_s, in, dir.path(u"o.itn"_s)}, "--split needs a number of stops from 2 to 255."},
        {{u"--split"_s, u"two"_s, in, dir.path(u"o.itn"_s)}, "--split needs a number of stops from 2 to 255."},
        {{in, dir.path(u"o.itn"_s), u"--split"_s}, "--split needs a number of stops from 2 to 255."},
        {{u"--split"_s, u"3"_s, in, dir.path(u"o.ov2"_s)}, "--split needs an ITN file to write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun run = cli(QStringList{u"convert"_s} + c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(c.stderrPart)) << run.err.toStdString();
    }
    EXPECT_TRUE(filesIn(dir, u"o*"_s).isEmpty());
}

// ITN to ITN gives back the flags read, also between code pages and in parts, where only the cut
// ends depart and arrive.
TEST(CliITN, FlagsGoThroughAsRead) {
    TempDir dir;
    const QByteArray route = "1|1|A\xC4|1|\r\n2|2|B|3|\r\n3|3|C|4|\r\n4|4|D|1|\r\n";
    const QString in = dir.write(u"in.itn"_s, route);
    const QString out = dir.path(u"out.itn"_s);
    ASSERT_EQ(cli({u"convert"_s, in, out}, u"C"_s).status, 0);
    EXPECT_TRUE(BytesEqual(route, TempDir::read(out)));

    // Read in one page and written in another that lacks Ä, the stops keep their flags.
    const CliRun between = cli({u"convert"_s, u"--from-codepage"_s, u"1252"_s, u"--to-codepage"_s, u"1253"_s, in, out});
    EXPECT_EQ(between.status, 0);
    EXPECT_TRUE(BytesEqual("1|1|A?|1|\r\n2|2|B|3|\r\n3|3|C|4|\r\n4|4|D|1|\r\n", TempDir::read(out)));

    ASSERT_EQ(cli({u"convert"_s, u"--split"_s, u"3"_s, in, out}, u"C"_s).status, 0);
    EXPECT_TRUE(BytesEqual("1|1|A\xC4|1|\r\n2|2|B|3|\r\n3|3|C|2|\r\n", TempDir::read(dir.path(u"out_1.itn"_s))));
    EXPECT_TRUE(BytesEqual("3|3|C|4|\r\n4|4|D|1|\r\n", TempDir::read(dir.path(u"out_2.itn"_s))));
}

// Names in the page chosen, as in OV2; a byte-order mark only for UTF-8, and a file with one is read
// as UTF-8 whatever the page.
TEST(CliITN, NamesInTheCodePage) {
    TempDir dir;
    const QString gpx = dir.write(u"in.gpx"_s, "<gpx><wpt lat=\"-1\" lon=\"2\"><name>Caf\xC3\xA9 \xCE\x91</name></wpt>"
                                               "<wpt lat=\"3\" lon=\"-4\"><name>B</name></wpt></gpx>");
    const struct {
        const char* page;
        QByteArray itn;
    } cases[] = {
        {"1252", "200000|-100000|Caf\xE9 ?|4|\r\n-400000|300000|B|2|\r\n"},
        {"1253", "200000|-100000|Caf? \xC1|4|\r\n-400000|300000|B|2|\r\n"},
        {"utf-8", "\xEF\xBB\xBF" "200000|-100000|Caf\xC3\xA9 \xCE\x91|4|\r\n-400000|300000|B|2|\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const QString out = dir.path(u"out.itn"_s);
        const CliRun run = cli({u"convert"_s, u"--codepage"_s, QLatin1StringView(c.page), gpx, out});
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(BytesEqual(c.itn, TempDir::read(out)));
    }
    const QString withMark = dir.write(u"mark.itn"_s, "\xEF\xBB\xBF" "1|2|Caf\xC3\xA9|4|\r\n");
    for (const char* page : {"1252", "1253", "utf-8"}) {
        SCOPED_TRACE(page);
        const CliRun list = cli({u"list"_s, u"--codepage"_s, QLatin1StringView(page), withMark});
        EXPECT_EQ(list.status, 0);
        EXPECT_EQ(list.out, "Caf\xC3\xA9\t\t0.00001\t0.00002\n");
    }
}

// Malformed lines are passed over and told; a file of nothing else is an error.
TEST(CliITN, MalformedLinesArePassedOver) {
    TempDir dir;
    const CliRun some = cli({u"list"_s, dir.write(u"some.itn"_s, "1|2|A|4|\r\nx|2|B|0|\r\n3|4\r\n5|6|C|2|\r\n")});
    EXPECT_EQ(some.status, 0);
    EXPECT_EQ(some.out, "A\t\t0.00001\t0.00002\nC\t\t0.00005\t0.00006\n");
    EXPECT_EQ(some.err, "Warning: 2 entries without coordinates were passed over (line 2, line 3).\n");
    const CliRun none = cli({u"list"_s, dir.write(u"none.itn"_s, "x|2|B|0|\r\n")});
    EXPECT_EQ(none.status, 3);
    EXPECT_TRUE(none.err.contains("no line holds a stop with its coordinates (1 without).")) << none.err.toStdString();
    // The check is for OV2 files alone.
    EXPECT_EQ(cli({u"check"_s, dir.path(u"some.itn"_s)}).status, 2);
}
