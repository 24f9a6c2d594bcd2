// The expectations below are ASCII texts; spelling each out as QStringLiteral would hide them.
#undef QT_NO_CAST_FROM_ASCII

#include "codepage.h"
#include "duplicatesearch.h"
#include "mainstate.h"
#include "scripted_dialogs.h"
#include "side_files.h"
#include "state_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

struct Window : TStateFixture {
    explicit Window(std::initializer_list<TFixturePOI> pois) {
        files.answers.push_back(writePOIFile(dir, QStringLiteral("pois.ov2"), pois));
        s.bPOIClick();
    }
    // Adds a POI as the Edit menu does, with a name typed in the dialog.
    void add(const QString& name, double longitude, double latitude) {
        s.NewPOI([&](TPOIFields& fields) {
            fields = {name, longitude, latitude, QString()};
            return true;
        });
    }
    // The shown entries in display order: name, "+" when checked, "-" when not.
    QString shown() const {
        QStringList items;
        for (int row = 0; row < s.POI.list.Count(); ++row)
            if (s.POI.list.ShownAt(row))
                items << s.POI.list.TextAt(row) + (s.POI.list.CheckedAt(row) ? u'+' : u'-');
        return items.join(u' ');
    }
};

} // namespace

static void PrintTo(const TDuplicateRule& rule, std::ostream* out) {
    *out << rule.metres << " m" << (rule.sameName ? " and the name" : "");
}

// Load order decides which of two entries is the duplicate, whatever the sort; the dialog counts
// for each rule it tries, and what it confirms is checked. Delete then removes exactly those, as a
// step that undo takes back; finding them is no step of its own.
TEST(DuplicateSearch, ChecksTheLaterEntriesAndDeleteRemovesThem) {
    Window w({{"Zoo", "", 489707, 5237803},
              {"Bakery", "", 100000, 100000},
              {"zoo", "", 489710, 5237800}, // 3.9 m from the first
              {"Bakery", "", 100000, 100040}, // 44 m from the second
              {"Museum", "", 489707, 5237803}});
    w.s.lSortPOINameClick();
    w.s.POI.list.setCheckedAt(0, false);
    const int steps = w.s.History.count();
    std::vector<std::pair<TDuplicateRule, int>> counted;
    w.s.bDuplicatesClick([&](TDuplicateRule& rule, TDuplicateSearch& search) {
        EXPECT_EQ(rule, TDuplicateRule{});
        EXPECT_EQ(search.Entries(), 5);
        EXPECT_FALSE(search.Filtered());
        for (const TDuplicateRule tried : {TDuplicateRule{25, true}, TDuplicateRule{50, true},
                                           TDuplicateRule{25, false}, TDuplicateRule{3, true}})
            counted.emplace_back(tried, search.Count(tried));
        rule = {50, true};
        return true;
    });
    EXPECT_EQ(counted, (std::vector<std::pair<TDuplicateRule, int>>{
                           {{25, true}, 1}, {{50, true}, 2}, {{25, false}, 2}, {{3, true}, 0}}));
    EXPECT_EQ(w.shown(), "Bakery- Bakery+ Museum- Zoo- zoo+");
    EXPECT_EQ(w.s.History.count(), steps);
    EXPECT_TRUE(w.s.History.isClean());
    EXPECT_EQ(w.s.DuplicateRule, (TDuplicateRule{50, true})); // offered again next time

    w.s.bDeleteClick();
    EXPECT_EQ(w.shown(), "Bakery- Museum- Zoo-");
    w.s.History.undo();
    EXPECT_EQ(w.shown(), "Bakery- Bakery+ Museum- Zoo- zoo+");
}

TEST(DuplicateSearch, CancelChangesNothing) {
    Window w({{"A", "", 0, 0}, {"A", "", 0, 0}, {"B", "", 5, 5}});
    w.s.POI.list.setCheckedAt(0, false);
    w.s.bDuplicatesClick([](TDuplicateRule& rule, TDuplicateSearch& search) {
        EXPECT_EQ(search.Count({25, false}), 2);
        rule = {25, false};
        return false;
    });
    EXPECT_EQ(w.shown(), "A- A+ B+");
    EXPECT_EQ(w.s.DuplicateRule, TDuplicateRule{});
}

// Names compare as the entries show them: a name its code page cannot hold is shown as typed, and
// its stored "?"s do not make it equal to another such name. Accents and case do not count.
TEST(DuplicateSearch, ComparesTheNamesAsShown) {
    Window w({{"Caf\xe9 Nord", "", 100000, 100000}});
    w.add(QStringLiteral("CAFE NORD"), 1.00001, 1.0);
    w.add(QStringLiteral("Αθήνα"), 1.0, 1.0);
    w.add(QStringLiteral("Σπάρτη"), 1.0, 1.0);   // also five "?" in code page 1252
    w.add(QStringLiteral("ΑΘΗΝΑ"), 1.0, 1.00001);
    // Stored as "Cafe Nord?", shown without the blank the page has no place for.
    w.add(QStringLiteral("Cafe Nord\u2003"), 1.0, 1.0);
    w.s.bDuplicatesClick([](TDuplicateRule&, TDuplicateSearch&) { return true; });
    EXPECT_EQ(w.shown(), QStringLiteral("Café Nord- CAFE NORD+ Αθήνα- Σπάρτη- ΑΘΗΝΑ+ Cafe Nord+"));
}

// Names are folded from their bytes where the code page allows; that gives what folding the
// shown text gives, for every page's letters, blanks and bytes it leaves undefined.
TEST(DuplicateSearch, NamesFoldedFromBytesAsFromTheirTexts) {
    const char alphabet[] = {'A', 'a', 'E', 'e', 's', ' ', '\t', char(0xA0), char(0xC9), char(0xE9), char(0xDF),
                             char(0xC1), char(0xE1), char(0x81), char(0x8A), char(0x9A), char(0xD3), char(0xF3)};
    Window w({{"x", "", 0, 0}});
    TPOIList& records = *w.s.POI.records;
    quint32 seed = 7;
    for (int k = 0; k < 600; ++k) {
        QByteArray name;
        for (int length = int((seed = seed * 1103515245 + 12345) >> 16) % 5; length > 0; --length)
            name += alphabet[((seed = seed * 1103515245 + 12345) >> 16) % sizeof(alphabet)];
        records.Add(name, QByteArrayView(), 0, 0);
    }
    w.s.POI.list.Fill(&records);
    for (const int page : {1252, 1250, 1253, 1251, kUtf8CodePage}) {
        SCOPED_TRACE(page);
        w.s.cbCodePagePOIChange(page);
        TDuplicateEntries byText;
        for (int row = 0; row < w.s.POI.list.Count(); ++row)
            byText.Add(0, 0, DuplicateNameKey(w.s.POI.list.TextAt(row)));
        const std::vector<bool> expected = FindDuplicates(byText, {});
        TDuplicateSearch search(w.s.POI.list);
        search.Check({});
        for (int row = 0; row < w.s.POI.list.Count(); ++row)
            ASSERT_EQ(w.s.POI.list.CheckedAt(row), expected[size_t(row)]) << w.s.POI.list.TextAt(row).toStdString();
        EXPECT_GT(search.Count({}), 100);
        EXPECT_LT(search.Count({}), 580);
    }
}

// With a find filter on, the command works on what is shown, as check all and check none do:
// hidden entries are neither compared nor changed.
TEST(DuplicateSearch, WithAFilterOnlyTheShownEntriesCount) {
    Window w({{"Station North", "", 0, 0},
              {"Park", "", 0, 0},
              {"Station North", "", 0, 0},
              {"Park", "", 0, 0},
              {"station north", "", 1, 1}});
    w.s.bNonePOIClick();
    w.s.eFindPOIChange(QStringLiteral("station"));
    w.s.bDuplicatesClick([](TDuplicateRule&, TDuplicateSearch& search) {
        EXPECT_TRUE(search.Filtered());
        EXPECT_EQ(search.Entries(), 3);
        return true;
    });
    EXPECT_EQ(w.shown(), "Station North- Station North+ station north+");
    w.s.eFindPOIChange(QString());
    EXPECT_EQ(w.shown(), "Station North- Park- Station North+ Park- station north+");
}

// Counted beside the window's thread, a count arrives through the event loop and is the count
// worked out at once; a count overtaken by a later one never arrives, and the search may end
// while one is still running. What was counted serves the checks.
TEST(DuplicateSearch, CountsBesideTheWindow) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QObject context;
    const int before = TDuplicateSearch::CountAtOnceBelow;
    TDuplicateSearch::CountAtOnceBelow = 0;
    Window w({{"A", "", 0, 0}, {"A", "", 0, 1}, {"B", "", 5, 5}, {"b", "", 5, 5}, {"C", "", 900, 900}});
    std::vector<std::pair<int, QString>> arrived;
    auto record = [&arrived](int count, const QString& error) { arrived.emplace_back(count, error); };
    auto untilArrived = [&arrived](size_t count) {
        QElapsedTimer patience;
        patience.start();
        while (arrived.size() < count && patience.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    };
    {
        TDuplicateSearch search(w.s.POI.list);
        search.CountLater({25, true}, &context, record);
        EXPECT_TRUE(arrived.empty()); // not at once
        untilArrived(1);
        ASSERT_EQ(arrived.size(), 1u);
        EXPECT_EQ(arrived[0], (std::pair<int, QString>{2, QString()}));

        search.CountLater({25, false}, &context, record); // overtaken by the next
        search.CountLater({0, false}, &context, record);
        untilArrived(2);
        QCoreApplication::processEvents(); // anything late would show now
        ASSERT_EQ(arrived.size(), 2u);
        EXPECT_EQ(arrived[1].first, 1); // at 0 m only "b" on top of "B"; the "A"s are 1.1 m apart
        search.Check({0, false});
        EXPECT_EQ(w.shown(), "A- A- B- b+ C-");

        search.CountLater({0, false}, &context, record); // known already: given at once
        EXPECT_EQ(arrived.size(), 3u);
        search.CountLater({30, false}, &context, record); // still running when the search ends
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(arrived.size(), 3u);
    TDuplicateSearch::CountAtOnceBelow = before;
}
