/*
 * Checks the finder that flags list entries lying within a given distance of an earlier entry,
 * optionally only when their names agree too. Points become entries through entriesOf, which
 * stores a folded key in place of the name, and FindDuplicates returns one flag per entry in the
 * order they were added. The distance and the name key are tested by themselves first, then small
 * hand-made lists, and last random lists whose result must equal a plain comparison of pairs. The
 * order of adding matters throughout, since an entry is only ever compared with those before it.
 */
#include "duplicates.h"

#include <QString>
#include <gtest/gtest.h>
#include <algorithm>
#include <numbers>
#include <random>

namespace {

// Longitude comes first, then latitude, both in units of 1e-5 degree, so {489707, 5237803} is
// 4.89707 east, 52.37803 north. Swapping the two compiles without complaint but moves the place.
struct Point {
    qint64 long_;
    qint64 lat;
    // Points written without a name all get the key of the empty text, so they count as equally
    // named under a rule that compares names.
    const char16_t* name = u"";
};

// Keeps the order of the points, so index i in the entries and in a result is index i in the list
// given.
TDuplicateEntries entriesOf(const std::vector<Point>& points) {
    TDuplicateEntries entries;
    for (const Point& p : points)
        entries.Add(p.long_, p.lat, DuplicateNameKey(QString::fromUtf16(p.name)));
    return entries;
}

// What the finder must give, found the slow way: every pair.
std::vector<bool> pairwise(const TDuplicateEntries& entries, const TDuplicateRule& rule) {
    std::vector<bool> duplicate(static_cast<size_t>(entries.Count()));
    // Entry j is held against each i before it until one matches; an i that is itself a duplicate
    // still counts. Entry 0 has no predecessor and stays false. The cost grows with the square of
    // the list, fine for the short lists used here.
    for (int j = 0; j < entries.Count(); ++j)
        for (int i = 0; i < j && !duplicate[size_t(j)]; ++i)
            duplicate[size_t(j)] = entries.Match(i, j, rule);
    return duplicate;
}

} // namespace

TEST(Duplicates, GreatCircleDistances) {
    // The length of one degree on a great circle, from which the expected distances follow: one
    // unit of latitude is a 100,000th of it, about 1.112 m.
    const double degree = kEarthRadiusMetres * std::numbers::pi / 180; // 111,195.08 m
    const struct {
        const char* what;
        Point a, b;
        double metres;
    } cases[] = {
        {"one degree along the equator", {0, 0}, {100000, 0}, degree},
        {"one degree along a meridian", {0, 0}, {0, 100000}, degree},
        {"equator to pole", {1234567, 0}, {0, 9000000}, 90 * degree},
        {"antipodes", {0, 0}, {18000000, 0}, 180 * degree},
        {"across the meridian", {17999999, 0}, {-17999999, 0}, 0.00002 * degree},
        {"the meridian written both ways", {18000000, 4000000}, {-18000000, 4000000}, 0},
        {"a longitude beyond one turn", {36000000 + 100000, 0}, {0, 0}, degree},
        {"over the pole", {0, 8999999}, {18000000, 8999999}, 0.00002 * degree},
        {"at the pole, any longitude", {4500000, 9000000}, {-13000000, 9000000}, 0},
        {"one unit of longitude at 60 degrees north", {0, 6000000}, {1, 6000000}, 0.00001 * degree * 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The tolerance is relative plus a fixed 1e-6 m: about 20 m for the antipodes, 20,015 km
        // apart, while the cases expecting 0 would have no room for rounding without the fixed
        // part.
        EXPECT_NEAR(GreatCircleMetres(c.a.long_, c.a.lat, c.b.long_, c.b.lat), c.metres, 1e-6 * c.metres + 1e-6);
        // Swapping the ends must not change the distance, or the result for a pair could depend on
        // load order near the limit.
        EXPECT_DOUBLE_EQ(GreatCircleMetres(c.a.long_, c.a.lat, c.b.long_, c.b.lat),
                         GreatCircleMetres(c.b.long_, c.b.lat, c.a.long_, c.a.lat));
    }
}

TEST(Duplicates, NameKeys) {
    EXPECT_EQ(DuplicateNameKey(u"  Café Zürich \t"), DuplicateNameKey(u"CAFE ZURICH"));
    EXPECT_EQ(DuplicateNameKey(u"Straße"), DuplicateNameKey(u"strasse"));
    // Ł has no Unicode decomposition into L and a mark, so stripping accents after decomposing
    // would not be enough to make this pair equal.
    EXPECT_EQ(DuplicateNameKey(u"\u00A0Łódź"), DuplicateNameKey(u"lodz"));
    EXPECT_NE(DuplicateNameKey(u"Cafe Zurich"), DuplicateNameKey(u"Cafe  Zurich")); // blanks inside count
    EXPECT_NE(DuplicateNameKey(u"Bar 1"), DuplicateNameKey(u"Bar 2"));
}

// Whether the second of two entries duplicates the first.
TEST(Duplicates, RulesTable) {
    const TDuplicateRule byName{25, true};
    const TDuplicateRule byPlace{25, false};
    // Cases sit just either side of the limit. 22 units of latitude are 22 * 1.112 = 24.5 m,
    // within 25, and 23 are 25.6 m, beyond it. At 60 degrees north a unit of longitude is half as
    // long, so 44 units are needed for the same 24.5 m. Near the south pole both points are 10
    // units (11.1 m) from it at right angles, hence 11.1 * sqrt(2) = 15.7 m.
    const struct {
        const char* what;
        Point first, second;
        TDuplicateRule rule;
        bool duplicate;
    } cases[] = {
        {"same place and name", {489707, 5237803, u"Centraal"}, {489707, 5237803, u"Centraal"}, byName, true},
        {"same place, other name", {489707, 5237803, u"Centraal"}, {489707, 5237803, u"Dam"}, byName, false},
        {"same place, other name, names off", {489707, 5237803, u"Centraal"}, {489707, 5237803, u"Dam"}, byPlace, true},
        {"name with accents, case and blanks", {200, 100, u"Café Zürich"}, {210, 95, u" CAFE ZURICH  "}, byName, true},
        {"empty names", {0, 0, u""}, {5, 5, u"  "}, byName, true},
        {"22 units of latitude (24.5 m)", {500000, 5000000, u"a"}, {500000, 5000022, u"A"}, byName, true},
        {"23 units of latitude (25.6 m)", {500000, 5000000, u"a"}, {500000, 5000023, u"a"}, byName, false},
        {"44 units of longitude at 60 degrees (24.5 m)", {0, 6000000, u"a"}, {44, 6000000, u"a"}, byName, true},
        {"46 units of longitude at 60 degrees (25.6 m)", {0, 6000000, u"a"}, {46, 6000000, u"a"}, byName, false},
        {"across the meridian (22.2 m)", {17999990, 100, u"Fiji"}, {-17999990, 100, u"fiji"}, byName, true},
        {"across the meridian, 20 m", {17999990, 100, u"Fiji"}, {-17999990, 100, u"fiji"}, {20, true}, false},
        {"the meridian written both ways, 0 m", {18000000, -1700000}, {-18000000, -1700000}, {0, false}, true},
        {"over the north pole (22.2 m)", {0, 8999990, u"x"}, {18000000, 8999990, u"x"}, byName, true},
        {"over the north pole, 20 m", {0, 8999990, u"x"}, {18000000, 8999990, u"x"}, {20, true}, false},
        {"near the south pole, far in longitude (15.7 m)", {-9000000, -8999990}, {0, -8999990}, byPlace, true},
        {"at the pole, any longitude, 0 m", {4500000, 9000000}, {-13000000, 9000000}, {0, false}, true},
        {"one unit apart, 0 m", {0, 0}, {1, 0}, {0, false}, false},
        {"a negative distance counts as 0", {7, 7}, {7, 7}, {-5, false}, true},
        {"beyond half the globe: everything", {0, 0}, {18000000, 0}, {3e7, false}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TDuplicateEntries entries = entriesOf({c.first, c.second});
        EXPECT_EQ(FindDuplicates(entries, c.rule), (std::vector<bool>{false, c.duplicate}));
        // Found from either side alike: load order only decides which one is the duplicate.
        EXPECT_EQ(FindDuplicates(entriesOf({c.second, c.first}), c.rule), (std::vector<bool>{false, c.duplicate}));
    }
}

// An entry near a duplicate is one too, even where it lies beyond the distance of the first: each
// entry is judged against every earlier one.
TEST(Duplicates, EveryEarlierEntryCounts) {
    const TDuplicateEntries entries = entriesOf({
        {0, 0, u"a"},
        {1000, 0, u"a"}, // 1.1 km on: no duplicate
        {0, 20, u"a"},   // 22 m from the first
        {0, 40, u"a"},   // 22 m from the third, 44 m from the first
        {0, 20, u"b"},   // another name
        {1000, 0, u"A"},
    });
    // The fourth entry is flagged through the third, a duplicate itself. The last matches the
    // second, as "A" and "a" share a key.
    EXPECT_EQ(FindDuplicates(entries, {25, true}), (std::vector<bool>{false, false, true, true, false, true}));
    // Without names only the fifth entry changes: it lies exactly on the third.
    EXPECT_EQ(FindDuplicates(entries, {25, false}), (std::vector<bool>{false, false, true, true, true, true}));
    EXPECT_TRUE(FindDuplicates(TDuplicateEntries{}, {}).empty());
}

// Small lists clustered where the grid has its edges (the ±180° meridian, both poles, the
// equator) against the pairwise rule, with distances from none to more than the clusters' size.
TEST(Duplicates, RandomListsMatchThePairwiseRule) {
    // The fixed seed and plain remainders give the same lists on every run and platform; the
    // standard's distributions may differ between libraries.
    std::mt19937 random(20261215);
    const Point centres[] = {{18000000, 0}, {-17999950, 4500000}, {0, 9000000}, {9000000, -8999980},
                             {0, 0},        {18000000, 8999990},  {123456, 5000000}};
    const char16_t* names[] = {u"a", u" A", u"Ä", u"b", u""};
    const double distances[] = {0, 1.2, 5, 25, 60, 300};
    int duplicates = 0, others = 0;
    for (int run = 0; run < 3000; ++run) {
        const int n = int(random() % 40);
        const int spread = 1 + int(random() % 200); // units of 1e-5 degree around a centre
        std::vector<Point> points;
        for (int k = 0; k < n; ++k) {
            const Point& c = centres[random() % std::size(centres)];
            qint64 lat = c.lat + qint64(random() % (2 * spread + 1)) - spread;
            // Around a pole the offset can pass 90 degrees, which is no latitude. Clamping puts
            // about half of the points drawn around {0, 9000000} on the pole itself.
            lat = std::clamp<qint64>(lat, -9000000, 9000000);
            qint64 long_ = c.long_ + qint64(random() % (2 * spread + 1)) - spread;
            // For example 18000005 becomes -17999995 half the time and otherwise stays beyond 180
            // degrees, so the finder must treat both as one place.
            if (long_ > 18000000 && random() % 2) // either way of writing the same longitude
                long_ -= 36000000;
            points.push_back({long_, lat, names[random() % std::size(names)]});
            // The copy may be of any point so far, including the one just added, and brings a list
            // to at most 78 entries.
            if (random() % 5 == 0) // now and then the same place again
                points.push_back(points[random() % points.size()]);
        }
        const TDuplicateEntries entries = entriesOf(points);
        const TDuplicateRule rule{distances[random() % std::size(distances)], random() % 2 == 0};
        const std::vector<bool> expected = pairwise(entries, rule);
        // Stops at the first list that differs; the run number and distance identify it.
        ASSERT_EQ(FindDuplicates(entries, rule), expected) << "run " << run << ", " << rule.metres << " m";
        for (bool d : expected)
            ++(d ? duplicates : others);
    }
    // The runs met both outcomes often enough to mean something.
    EXPECT_GT(duplicates, 5000);
    // Both counts are of entries, not lists. Were nearly all flags alike, a finder giving one
    // constant answer could almost pass.
    EXPECT_GT(others, 5000);
}
