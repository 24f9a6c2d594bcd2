/*
 * Checks the text made from coordinates held as whole units of 1e-5 degree, on its own and inside
 * an encoded web address, then the map's texts in several languages.
 */
#include "maptexts.h"
#include "weblinks.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(WebLinks, CoordinatesAsHeldWithFiveDecimals) {
    struct Case {
        qint64 long_, lat;
        const char* text;
    } cases[] = {
        {1340495, 5252001, "52.52001, 13.40495"},
        {-7400600, 4071280, "40.71280, -74.00600"},
        {0, 0, "0.00000, 0.00000"},
        {-5, -1, "-0.00001, -0.00005"},
        {18000000, -9000000, "-90.00000, 180.00000"},
        {std::numeric_limits<qint64>::min(), 1, "0.00001, -92233720368547.75808"},
    };
    // The last row is the smallest qint64: its magnitude 9223372036854775808 splits at 100000 into
    // 92233720368547 and 75808, so arithmetic in doubles would show here. The row with -5 needs
    // its sign although its whole degrees are 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(coordinateText(c.long_, c.lat), QString::fromUtf8(c.text));
    }
}

TEST(WebLinks, OpenStreetMapAddressMarksTheEntry) {
    EXPECT_EQ(webMapUrl(1340495, 5252001).toString(QUrl::FullyEncoded),
              QStringLiteral("https://www.openstreetmap.org/?mlat=52.52001&mlon=13.40495#map=17/52.52001/13.40495"));
    EXPECT_EQ(webMapUrl(-7400600, -3386882).toString(QUrl::FullyEncoded),
              QStringLiteral("https://www.openstreetmap.org/?mlat=-33.86882&mlon=-74.00600#map=17/-33.86882/-74.00600"));
}

TEST(MapTexts, EachLanguageHasItsOwn) {
    const MapTexts en = mapTexts(QStringLiteral("en")), de = mapTexts(QStringLiteral("de")),
                   fr = mapTexts(QStringLiteral("fr"));
    EXPECT_EQ(en.openInWebMap, QStringLiteral("Open in web map"));
    EXPECT_EQ(de.copyCoordinates, QStringLiteral("Koordinaten kopieren"));
    EXPECT_EQ(fr.showOnMap, QStringLiteral("Montrer sur la carte"));
    // A language without texts of its own is expected to share the English name.
    EXPECT_EQ(mapTexts(QStringLiteral("pl")).accessibleName, en.accessibleName);
    EXPECT_NE(de.accessibleName, en.accessibleName);
    EXPECT_NE(fr.accessibleName, en.accessibleName);
}

} // namespace
