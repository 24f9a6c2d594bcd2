// The coordinates a row may show on its second line, and finding by them.
#include "checklist.h"
#include "codepage.h"
#include "coordinatetext.h"
#include "poidata.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(CoordinateText, LatitudeThenLongitudeWithFiveDecimals) {
    const struct {
        qint64 lat, long_;
        const char* text;
    } cases[] = {
        {5252001, 1340495, "52.52001, 13.40495"},
        {0, 0, "0.00000, 0.00000"},
        {-3386880, 15120930, "-33.86880, 151.20930"},
        {-1, 1, "-0.00001, 0.00001"}, // the sign of a value below one degree
        {9000000, -18000000, "90.00000, -180.00000"},
        {-99999, 100000, "-0.99999, 1.00000"},
        {std::numeric_limits<qint64>::min(), 7, "-92233720368547.75808, 0.00007"}, // no overflow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CoordinateText(c.lat, c.long_), QString::fromLatin1(c.text));
    }
}

// Off: the second line is the id alone. On: id, a middle dot and the coordinates (the coordinates
// alone without an id), for record texts and texts of a row's own; views are told of the change.
TEST(CheckList, ShowsCoordinatesOnTheSecondLineOnDemand) {
    SetSystemCodePage(1252);
    TCheckList list;
    TPOIList records;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Warning);
    AddPOI(list, records, QStringLiteral("Berlin"), QStringLiteral("fav-0001"), 1340495, 5252001);
    AddPOI(list, records, QStringLiteral("Sydney"), QString(), 15120930, -3386880);
    AddPOI(list, records, QStringLiteral("Ωmega"), QStringLiteral("own"), -5, 5); // a text of its own
    auto detail = [&list](int row) { return list.data(list.index(row), TCheckList::DetailRole).toString(); };
    EXPECT_FALSE(list.ShowsCoordinates());
    EXPECT_EQ(detail(0), QStringLiteral("fav-0001"));
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    list.setShowCoordinates(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(detail(0), QStringLiteral("fav-0001 \u00B7 52.52001, 13.40495"));
    EXPECT_EQ(detail(1), QStringLiteral("-33.86880, 151.20930"));
    EXPECT_EQ(detail(2), QStringLiteral("own \u00B7 0.00005, -0.00005"));
    EXPECT_TRUE(list.data(list.index(0), Qt::AccessibleDescriptionRole).toString().contains(u"13.40495"));
    EXPECT_EQ(list.DetailAt(0), QStringLiteral("fav-0001")) << "the id itself stays as it is";
    list.setShowCoordinates(false);
    EXPECT_EQ(detail(0), QStringLiteral("fav-0001"));
}

// Finding matches the coordinate text only while it is shown; typing on narrows, and turning the
// coordinates on or off under a find text shows the rows that match then.
TEST(CheckList, FindMatchesTheShownCoordinates) {
    SetSystemCodePage(1252);
    TCheckList list;
    TPOIList records;
    AddPOI(list, records, QStringLiteral("Berlin"), QStringLiteral("fav-0001"), 1340495, 5252001);
    AddPOI(list, records, QStringLiteral("Sydney"), QStringLiteral("fav-0002"), 15120930, -3386880);
    AddPOI(list, records, QStringLiteral("Station 52"), QString(), 100, 200);
    const struct {
        const char* find;
        std::vector<int> off, on; // rows shown without and with the coordinates
    } cases[] = {
        {"52.52", {}, {0}},
        {"52", {2}, {0, 2}},           // a name, and a latitude as well
        {"-33.8", {}, {1}},            // southern latitudes
        {"2001, 13.4", {}, {0}},       // across the comma
        {"151.2093", {}, {1}},         // eastern longitudes past 100
        {"0.00200, 0.00100", {}, {2}}, // small values written in full
        {"fav", {0, 1}, {0, 1}},       // names and ids as before
        {"13.40495 ", {}, {}},         // nothing follows the longitude
        {"0001 \u00B7 52", {}, {}},    // the id and the coordinates are searched one at a time
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.find);
        for (const bool on : {false, true}) {
            list.setShowCoordinates(on);
            list.setFilter(QString::fromUtf8(c.find));
            std::vector<int> shown;
            for (int row = 0; row < list.Count(); ++row)
                if (list.ShownAt(row))
                    shown.push_back(row);
            EXPECT_EQ(shown, on ? c.on : c.off) << (on ? "on" : "off");
            list.setFilter(QString());
        }
    }
    // Switching under a find text, and narrowing by another key.
    list.setShowCoordinates(false);
    list.setFilter(QStringLiteral("5"));
    EXPECT_EQ(list.ShownCount(), 1);
    list.setShowCoordinates(true);
    EXPECT_EQ(list.ShownCount(), 3);
    list.setFilter(QStringLiteral("52"));
    EXPECT_EQ(list.ShownCount(), 2);
    list.setFilter(QStringLiteral("52.5"));
    EXPECT_EQ(list.ShownCount(), 1);
    list.setShowCoordinates(false);
    EXPECT_EQ(list.ShownCount(), 0);
}

// A place pasted from a web map fills both coordinates; anything else is left to the number box.
TEST(CoordinateText, PastedPairIsLatitudeThenLongitude) {
    const struct {
        const char* text;
        bool pair;
        double lat, long_;
    } cases[] = {
        {"52.52001, 13.40495", true, 52.52001, 13.40495},
        {"52.52001 13.40495", true, 52.52001, 13.40495},
        {"52.52001;13.40495", true, 52.52001, 13.40495},
        {" -33.8688 ; 151.2093 ", true, -33.8688, 151.2093},
        {"-0.00001,  -180", true, -0.00001, -180},
        {"90 , 0", true, 90, 0},
        {"52,5", false, 0, 0},          // a decimal comma, one number
        {"52,52001", false, 0, 0},
        {"52.52001", false, 0, 0},      // one number
        {"91.0, 13.4", false, 0, 0},    // latitude out of range
        {"52.5, 180.5", false, 0, 0},   // longitude out of range
        {"52.5, 13.4, 7", false, 0, 0}, // three numbers
        {"Berlin 52.5 13.4", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto pair = ParseCoordinatePair(QString::fromLatin1(c.text));
        ASSERT_EQ(pair.has_value(), c.pair);
        if (pair) {
            EXPECT_DOUBLE_EQ(pair->latitude, c.lat);
            EXPECT_DOUBLE_EQ(pair->longitude, c.long_);
        }
    }
}
