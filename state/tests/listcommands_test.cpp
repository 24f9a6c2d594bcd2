/*
 * Tests the comparison of two record lists, the deletion of checked items and the sort by name.
 * Expected results come from fixed tables, from sets of byte strings, or from slow, plain loops
 * that spell out the same rules. In the randomised comparison test, one seed builds two equal
 * pairs of lists; the fast functions work on one pair, the plain loops on the other, and a text
 * dump of both must agree. Tests whose results hang on character conversion choose a code page
 * before they build any list.
 */
#include "codepage.h"
#include "counterparts.h"
#include "listcommands.h"
#include "listorder.h"

#include <QRandomGenerator>
#include <set>
#include <gtest/gtest.h>

namespace {

// A displayed list together with its records. An item's tag is the index of its record, so rows
// may be reordered by a sort while the tags still lead to the right records.
struct Side {
    TCheckList list;
    TPOIList records;
    Side(std::initializer_list<std::pair<const char*, const char*>> pois) {
        for (const auto& [name, id] : pois)
            AddPOI(list, records, QString::fromUtf8(name), QString::fromUtf8(id), 0, 0);
    }
    Side() = default;
    // One sign per row in display order, so a list of three whose middle item alone is checked
    // gives "-+-".
    QString checks() const {
        QString s;
        for (int row = 0; row < list.Count(); ++row)
            s += list.CheckedAt(row) ? u'+' : u'-';
        return s;
    }
};

// The comparison as first written: a search through the other list for every record.
void writtenCompare(Side& poi, Side& dump) {
    // Everything starts checked and the passes only uncheck, so what is still checked at the end
    // has no counterpart on the other side.
    poi.list.CheckAll();
    dump.list.CheckAll();
    auto pass = [](Side& a, Side& b) {
        // Searches by tag because a record's index is not its row once the list has been sorted.
        auto uncheck = [](Side& s, int tag) {
            for (int row = 0; row < s.list.Count(); ++row)
                if (s.list.TagAt(row) == tag)
                    s.list.setCheckedAt(row, false);
        };
        for (int p = 0; p < a.records.Count(); ++p) {
            const TPOIData r = a.records[p];
            int found = -1;
            // Without this test two empty ids would compare equal and pair unrelated records.
            if (!r.id.isEmpty())
                for (int d = 0; d < b.records.Count() && found < 0; ++d)
                    if (b.records[d].id == r.id)
                        found = d;
            // The name is tried whenever the id found nothing, also for a record that has an id of
            // its own.
            if (found < 0)
                for (int d = 0; d < b.records.Count() && found < 0; ++d)
                    if (b.records[d].name == r.name)
                        found = d;
            if (found >= 0) {
                uncheck(b, found);
                uncheck(a, p);
            }
        }
    };
    // Both directions are needed because a pass unchecks only the first match in the other list.
    // With one A against two, the first pass unchecks the single A and the first of the two; the
    // second pass starts from the other list and reaches the remaining one.
    pass(poi, dump);
    pass(dump, poi);
}

// The delete as first written: from the last item to the first, lowering the tags one by one.
// Rebuilds the side from what is left.
void writtenDelete(Side& s) {
    std::vector<int> tags = s.list.Tags();
    std::vector<bool> checked;
    for (int row = 0; row < s.list.Count(); ++row)
        checked.push_back(s.list.CheckedAt(row));
    // The bytes are copied out because the records are cleared before they are added again.
    std::vector<std::pair<QByteArray, QByteArray>> records;
    for (const TPOIData r : s.records)
        records.emplace_back(r.name.toByteArray(), r.id.toByteArray());
    // Going backwards, erasing a row leaves the positions of the rows still to be visited
    // unchanged.
    for (int row = int(tags.size()) - 1; row >= 0; --row) {
        if (!checked[size_t(row)])
            continue;
        // The tag is valid for the records as they are now, since each erasure lowers the tags
        // above it. With tags 2, 0, 1 and the first and last rows checked, the last row erases
        // record 1 and leaves tags 1, 0; the first row then erases index 1, which was record 2,
        // and tag 0 remains.
        const int k = tags[size_t(row)];
        records.erase(records.begin() + k);
        for (int& t : tags)
            if (t > k)
                --t;
        tags.erase(tags.begin() + row);
        checked.erase(checked.begin() + row);
    }
    s.records.Clear();
    for (const auto& [name, id] : records)
        s.records.Add(name, id, 0, 0);
    s.list.Clear();
    for (size_t row = 0; row < tags.size(); ++row)
        s.list.Add(tags[row], checked[row]);
}

// The delete as the step does it.
void fastDelete(Side& s) {
    // The order of the calls is fixed: the flags are read while list and records still match, and
    // TakeWhere fills newIndex, which DeleteTagged needs along with the same flags.
    const std::vector<bool> remove = CheckedRecords(s.list, s.records);
    std::vector<int> newIndex;
    s.records.TakeWhere(remove, newIndex);
    s.list.DeleteTagged(remove, newIndex);
}

// The name comparison of the sort: ASCII letters folded, unit by unit.
int compareNames(QStringView a, QStringView b) {
    // Only a to z are folded, so é and É remain different.
    auto upper = [](char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = upper(a[i].unicode());
        const char16_t y = upper(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text is the start of the other, the shorter comes first: "b" precedes "B2". Texts
    // that differ only in ASCII case give 0.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Each row becomes name/id#tag and its check sign, such as "A/1#0+", so equal dumps mean equal row
// order, tags, record contents and checks. Latin-1 turns every byte into one character, whatever
// the code page.
QString describe(const Side& s) {
    QString out;
    for (int row = 0; row < s.list.Count(); ++row) {
        const TPOIData r = s.records[s.list.TagAt(row)];
        out += QString::fromLatin1(r.name.toByteArray()) + u'/' + QString::fromLatin1(r.id.toByteArray()) + u'#' +
               QString::number(s.list.TagAt(row)) + (s.list.CheckedAt(row) ? u'+' : u'-') + u' ';
    }
    return out;
}

void randomSide(Side& s, QRandomGenerator& random) {
    // Few values, so that repeats are common; "a" and "A" sort as equal but are different names
    // for the comparison.
    static const char* const names[] = {"a", "A", "b", "", "c"};
    static const char* const ids[] = {"", "", "1", "2", "3"};
    // Gives 0 to 6 items, so empty sides occur too.
    const int n = int(random.bounded(7));
    for (int i = 0; i < n; ++i)
        AddPOI(s.list, s.records, QString::fromLatin1(names[random.bounded(5)]),
               QString::fromLatin1(ids[random.bounded(5)]), 0, 0);
    for (int row = 0; row < n; ++row)
        s.list.setCheckedAt(row, random.bounded(2) == 0);
}

} // namespace

TEST(CompareLists, PairsByNonEmptyIdOrByExactName) {
    // A plus marks an item left without a counterpart. In the case where one side pairs, A and X
    // share id 1, C finds no id 9 and pairs by name, and B and D stay checked.
    const struct {
        const char* what;
        Side poi;
        Side dump;
        const char* poiChecks;
        const char* dumpChecks;
    } cases[] = {
        {"same id, other names", {{"Home", "x"}}, {{"House", "x"}}, "-", "-"},
        {"other ids, same name", {{"Home", "x"}}, {{"Home", "y"}}, "-", "-"},
        {"names differing in case only", {{"home", ""}}, {{"Home", ""}}, "+", "+"},
        {"empty ids never pair", {{"A", ""}}, {{"B", ""}}, "+", "+"},
        {"two POIs named like one entry", {{"A", ""}, {"A", ""}}, {{"A", ""}}, "--", "-"},
        {"one side pairs, the rest stays", {{"A", "1"}, {"B", ""}, {"C", "9"}}, {{"X", "1"}, {"C", ""}, {"D", ""}},
         "-+-", "--+"},
        {"a trailing blank makes another name", {{"A ", ""}}, {{"A", ""}}, "+", "+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Side& poi = const_cast<Side&>(c.poi);
        Side& dump = const_cast<Side&>(c.dump);
        CompareRecordLists(poi.list, &poi.records, dump.list, &dump.records);
        EXPECT_EQ(poi.checks(), QString::fromLatin1(c.poiChecks));
        EXPECT_EQ(dump.checks(), QString::fromLatin1(c.dumpChecks));
    }
}

TEST(CompareLists, AnAbsentSideChecksEverythingAndPairsNothing) {
    Side poi{{"A", ""}, {"B", "1"}};
    Side dump{{"A", ""}};
    // Cleared first, so that the plus signs expected below can only come from the call. The two A
    // items would pair if both record lists were given.
    poi.list.UncheckAll();
    dump.list.UncheckAll();
    CompareRecordLists(poi.list, &poi.records, dump.list, nullptr);
    EXPECT_EQ(poi.checks(), QStringLiteral("++"));
    EXPECT_EQ(dump.checks(), QStringLiteral("+"));
}

// The fast comparison and delete give what the written loops give, on small lists full of equal
// names, equal ids and empty ids, displayed in load order or by name.
TEST(ListCommands, FastCompareAndDeleteEqualTheWrittenRules) {
    SetSystemCodePage(1252);
    QRandomGenerator random(20261215);
    for (int round = 0; round < 3000; ++round) {
        Side poiFast, dumpFast, poiSlow, dumpSlow;
        const quint32 seed = random.generate();
        for (auto [poi, dump] : {std::pair{&poiFast, &dumpFast}, std::pair{&poiSlow, &dumpSlow}}) {
            // Restarting from the same seed for each pair makes the slow lists equal to the fast
            // ones.
            QRandomGenerator sideRandom(seed);
            randomSide(*poi, sideRandom);
            randomSide(*dump, sideRandom);
            // Odd seeds sort the lists, so the rounds cover both rows that equal their tags and
            // rows that do not.
            if (seed % 2)
                SortByName(poi->list);
        }
        // Taken before the comparison changes the checks, so a failure shows the lists it started
        // from.
        SCOPED_TRACE(describe(poiSlow).toStdString() + " | " + describe(dumpSlow).toStdString());
        CompareRecordLists(poiFast.list, &poiFast.records, dumpFast.list, &dumpFast.records);
        writtenCompare(poiSlow, dumpSlow);
        ASSERT_EQ(describe(poiFast), describe(poiSlow));
        ASSERT_EQ(describe(dumpFast), describe(dumpSlow));

        // The comparison leaves only unpaired items checked, so fresh checks from the seed's bits
        // let the deletion meet other mixtures, the same on both copies.
        for (int row = 0; row < poiFast.list.Count(); ++row) {
            const bool check = (seed >> (row % 16)) & 1;
            poiFast.list.setCheckedAt(row, check);
            poiSlow.list.setCheckedAt(row, check);
        }
        fastDelete(poiFast);
        writtenDelete(poiSlow);
        ASSERT_EQ(describe(poiFast), describe(poiSlow));
    }
}

// Lists long enough to be worked through in many pieces, with names and ids that repeat within and
// across them, give what sets of names and ids give; so does a hash under which every key of a
// length collides, where only the bytes can tell.
TEST(CompareLists, CounterpartsByPiecesAndByBytes) {
    QRandomGenerator random(20261218);
    auto randomList = [&random](int count) {
        TPOIList list;
        for (int i = 0; i < count; ++i) {
            const QByteArray name = "n" + QByteArray::number(random.bounded(6000));
            const QByteArray id = random.bounded(3) == 0 ? QByteArray() : "i" + QByteArray::number(random.bounded(9000));
            list.Add(name, id, 0, 0);
        }
        return list;
    };
    // A record is paired if either its name or its non-empty id occurs on the other side. Which of
    // the two is tried first does not alter that, so two sets are enough. Empty names do count as
    // names.
    auto expected = [](const TPOIList& records, const TPOIList& other) {
        std::set<QByteArray> names, ids;
        for (const TPOIData r : other) {
            names.insert(r.name.toByteArray());
            if (!r.id.isEmpty())
                ids.insert(r.id.toByteArray());
        }
        std::vector<bool> paired;
        for (const TPOIData r : records)
            paired.push_back(names.count(r.name.toByteArray()) || (!r.id.isEmpty() && ids.count(r.id.toByteArray())));
        return paired;
    };
    const TPOIList first = randomList(7000);
    const TPOIList second = randomList(4500);
    const std::vector<bool> firstPaired = expected(first, second);
    const std::vector<bool> secondPaired = expected(second, first);
    // Makes sure the data holds both paired and unpaired records; otherwise a result with one
    // constant answer could pass.
    ASSERT_NE(std::count(firstPaired.begin(), firstPaired.end(), true), 0);
    ASSERT_NE(std::count(firstPaired.begin(), firstPaired.end(), false), 0);
    // Names and non-empty ids here are 2 to 5 bytes long, so thousands of different keys share
    // four hash values.
    const TKeyHash lengthOnly = [](QByteArrayView key) { return quint64(key.size()) * 0x9e3779b97f4a7c15ull; };
    for (TKeyHash hash : {TKeyHash(CounterpartHash), lengthOnly}) {
        const TCounterparts found = FindCounterparts(first, second, hash);
        EXPECT_EQ(found.first, firstPaired);
        EXPECT_EQ(found.second, secondPaired);
    }
}

TEST(SortByName, AsciiCaseFoldedUnitByUnit) {
    SetSystemCodePage(1252);
    Side s{{"b", ""}, {"\xC3\x89t\xC3\xA9", ""}, {"B2", ""}, {"a", ""}, {" x", ""}, {"1", ""}, {"Ab", ""}, {"", ""}};
    // An item whose text the code page cannot hold sorts by its own text.
    AddPOI(s.list, s.records, QString::fromUtf16(u"Łódź"), QString(), 0, 0);
    SortByName(s.list);
    QStringList order;
    for (int row = 0; row < s.list.Count(); ++row)
        order << s.list.Item(row).Text();
    // The empty text comes first, then the blank, the digit and the letters by folded value. É
    // (U+00C9) lies above the ASCII letters and Ł (U+0141) above É.
    const QStringList expected{QString(),   QStringLiteral(" x"), QStringLiteral("1"),
                               QStringLiteral("a"), QStringLiteral("Ab"), QStringLiteral("b"),
                               QStringLiteral("B2"), QString::fromUtf16(u"Été"),
                               QString::fromUtf16(u"Łódź")};
    EXPECT_EQ(order, expected);
    // Items were added in record order, so tags that equal their rows show that load order is
    // back.
    SortByAppearance(s.list);
    for (int row = 0; row < s.list.Count(); ++row)
        EXPECT_EQ(s.list.TagAt(row), row);
}

// Whichever way the sort takes (byte ranks for a single-byte page, texts for items with texts of
// their own or a double-byte page), neighbours end in name order.
TEST(SortByName, EveryWayGivesNameOrder) {
    QRandomGenerator random(7);
    const char16_t alphabet[] = u"aAbB zZ09éÉ€\u0081ŁĄ";
    for (int codePage : {1252, 1250, 932}) {
        SetSystemCodePage(codePage);
        for (bool withOwnText : {false, true}) {
            SCOPED_TRACE(std::to_string(codePage) + (withOwnText ? " with own texts" : ""));
            Side s;
            for (int i = 0; i < 500; ++i) {
                QString name;
                const int length = int(random.bounded(12));
                // The array's size includes the terminating null, hence the minus one in the draw.
                // A length of 0 gives an empty name.
                for (int k = 0; k < length; ++k)
                    name += QChar(alphabet[random.bounded(int(std::size(alphabet)) - 1)]);
                // Only characters of the page, unless own texts are wanted.
                if (!withOwnText)
                    name = From8Bit(To8Bit(name));
                AddPOI(s.list, s.records, name, QString(), 0, 0);
            }
            SortByName(s.list);
            // Checking neighbours is enough because the order is transitive. Ties are allowed, as
            // names that differ only in ASCII case may stand either way round.
            for (int row = 0; row + 1 < s.list.Count(); ++row)
                ASSERT_LE(compareNames(s.list.Item(row).Text(), s.list.Item(row + 1).Text()), 0)
                    << s.list.Item(row).Text().toStdString() << " | " << s.list.Item(row + 1).Text().toStdString();
        }
    }
    // The loop ends on the double-byte page, and the setting would outlast this test.
    SetSystemCodePage(1252);
}
