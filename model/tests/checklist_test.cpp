#include "checklist.h"
#include "codepage.h"
#include "listorder.h"
#include "error.h"
#include "poidata.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace {

struct Recorder {
    explicit Recorder(TCheckList& list) {
        QObject::connect(&list, &QAbstractItemModel::rowsInserted, [this] { events.push_back("insert"); });
        QObject::connect(&list, &QAbstractItemModel::rowsRemoved, [this] { events.push_back("remove"); });
        QObject::connect(&list, &QAbstractItemModel::modelReset, [this] { events.push_back("reset"); });
        QObject::connect(&list, &QAbstractItemModel::layoutChanged, [this] { events.push_back("layout"); });
        QObject::connect(&list, &QAbstractItemModel::dataChanged, [this] { events.push_back("data"); });
    }
    std::vector<std::string> events;
};

// A list showing records named by the given texts, item i showing record i.
struct Side {
    TCheckList list;
    TPOIList records;
    Side() { list.setRecords(&records); }
    TListItem add(const char* text, bool checked) {
        TListItem item = AddPOI(list, records, QString::fromLatin1(text), QString(), 0, 0);
        item.setChecked(checked);
        return item;
    }
    QString texts() {
        QString s;
        for (int i = 0; i < list.Count(); ++i)
            s += list.Item(i).Text();
        return s;
    }
};

} // namespace

TEST(CheckList, Operations) {
    Side side;
    TCheckList& list = side.list;
    EXPECT_EQ(list.FirstChecked(), -1);
    side.add("a", false);
    side.add("b", true);
    side.add("c", true);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(1).Text(), QStringLiteral("b"));
    EXPECT_EQ(list.CheckedCount(), 2);
    EXPECT_EQ(list.FirstChecked(), 1);
    list.UncheckAll();
    EXPECT_EQ(list.CheckedCount(), 0);
    EXPECT_EQ(list.FirstChecked(), -1);
    list.CheckAll();
    EXPECT_EQ(list.CheckedCount(), 3);
    EXPECT_EQ(list.FirstChecked(), 0);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(0).Tag(), 1);
    EXPECT_THROW(list.Item(2), PinmarqError);
    EXPECT_THROW(list.Delete(-1), PinmarqError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(CheckList, SortMovesRowsWithTheirMarksAndReportsTheLayout) {
    Side side;
    side.add("c", true);
    side.add("a", false);
    side.add("b", true);
    Recorder rec(side.list);
    SortByName(side.list);
    EXPECT_EQ(side.texts(), QStringLiteral("abc"));
    EXPECT_FALSE(side.list.Item(0).Checked());
    EXPECT_EQ(side.list.Item(2).Tag(), 0);
    EXPECT_EQ(rec.events, std::vector<std::string>{"layout"});
    EXPECT_EQ(side.list.data(side.list.index(0), Qt::DisplayRole).toString(), QStringLiteral("a"));
}

TEST(CheckList, UpdateBracketsNestAndNotifyOnceAtTheOutermostEnd) {
    Side side;
    Recorder rec(side.list);
    side.list.BeginUpdate();
    side.list.BeginUpdate();
    for (int i = 0; i < 100; ++i)
        side.add("x", true);
    side.list.CheckAll();
    side.list.EndUpdate();
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(side.list.Updating());
    side.list.EndUpdate();
    EXPECT_EQ(rec.events, std::vector<std::string>{"reset"});
    EXPECT_FALSE(side.list.Updating());
    side.list.EndUpdate(); // an unmatched end is harmless
    EXPECT_EQ(side.list.rowCount(), 100);
}

TEST(CheckList, ChangesOutsideABracketReachViews) {
    Side side;
    Recorder rec(side.list);
    const TListItem item = side.add("x", false); // insert, then the check mark's change
    side.list.setData(side.list.index(0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(item.Checked());
    side.list.UncheckAll();
    side.list.Delete(0);
    const std::vector<std::string> expected{"insert", "data", "data", "data", "remove"};
    EXPECT_EQ(rec.events, expected);
}

// The model's signals and indexes hold together through every bulk operation the commands use.
TEST(CheckList, PassesTheModelTester) {
    Side side;
    QAbstractItemModelTester tester(&side.list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const char* n : {"d", "b", "c", "a", "e"})
        side.add(n, true);
    SortByName(side.list);
    side.list.CheckUnpaired({true, false, true});
    EXPECT_EQ(side.list.CheckedCount(), 3); // records 1, 3 and 4
    std::vector<bool> remove{false, true, false, true, false};
    const std::vector<int> newTag = side.records.DeleteWhere(remove);
    TCheckList::TakenRows taken = side.list.DeleteTagged(remove, newTag);
    EXPECT_EQ(side.texts(), QStringLiteral("cde"));
    EXPECT_EQ(taken.positions, (std::vector<int>{0, 1}));
    side.list.Item(0).setText(QStringLiteral("own"));
    EXPECT_NE(side.list.OwnTextsAt(0), nullptr);
    side.list.Item(0).setText(QStringLiteral("c")); // the record's text again: nothing of its own
    EXPECT_EQ(side.list.OwnTextsAt(0), nullptr);
    side.list.setTagOrder(0, {2, 0, 1});
    EXPECT_EQ(side.texts(), QStringLiteral("edc"));
    side.list.Fill(&side.records, {{1, QStringLiteral("shown"), QStringLiteral("as read")}});
    EXPECT_EQ(side.texts(), QStringLiteral("dshowne"));
    EXPECT_EQ(side.list.CheckedCount(), 3);
    side.list.Clear();
}

// What a delete takes out goes back exactly: positions, tags, check marks and texts of their own.
TEST(CheckList, TakenRowsGoBackWhereTheyWere) {
    Side side;
    for (const char* n : {"d", "b", "c", "a", "e"})
        side.add(n, false);
    side.list.Item(1).setText(QStringLiteral("B!"));
    SortByName(side.list); // a, B!, c, d, e
    side.list.Item(3).setText(QStringLiteral("D!"));
    side.list.Item(1).setChecked(true);
    side.list.Item(3).setChecked(true);
    const std::vector<int> before = side.list.Tags();
    std::vector<bool> remove(5);
    remove[size_t(side.list.TagAt(1))] = remove[size_t(side.list.TagAt(3))] = true;
    const std::vector<int> newTag = side.records.DeleteWhere(remove);
    TCheckList::TakenRows taken = side.list.DeleteTagged(remove, newTag);
    EXPECT_EQ(side.texts(), QStringLiteral("ace"));
    // Undoing: the records go back to their old indexes, so the kept rows get their old tags.
    std::vector<int> oldTag;
    for (size_t i = 0; i < remove.size(); ++i)
        if (!remove[i])
            oldTag.push_back(int(i));
    for (const char* n : {"b", "d"})
        side.records.Add(QByteArrayView(n), {}, 0, 0); // stand-ins; only the tags matter here
    side.list.PutBackRows(std::move(taken), oldTag);
    EXPECT_EQ(side.list.Tags(), before);
    EXPECT_EQ(side.list.Item(1).Text(), QStringLiteral("B!"));
    EXPECT_EQ(side.list.Item(3).Text(), QStringLiteral("D!"));
    EXPECT_TRUE(side.list.Item(1).Checked());
    EXPECT_TRUE(side.list.Item(3).Checked());
    EXPECT_EQ(side.list.CheckedCount(), 2);
}

// Sorting again places the rows by the order kept from the last sort, as long as nothing it was
// worked out from has changed since: a renamed, added or removed record, another code page or a
// text of an item's own each make the next sort look at the names again.
TEST(CheckList, SortingAgainFollowsWhatChanged) {
    SetSystemCodePage(1252);
    Side side;
    for (const char* n : {"d", "b", "c", "a", "e"})
        side.add(n, false);
    auto sortAgain = [&side] {
        SortByAppearance(side.list);
        SortByName(side.list);
        return side.texts();
    };
    EXPECT_EQ(sortAgain(), QStringLiteral("abcde"));
    EXPECT_NE(side.list.KeptNameOrder(), nullptr);
    EXPECT_EQ(sortAgain(), QStringLiteral("abcde"));
    side.records.SetName(1, "f"); // was "b"
    EXPECT_EQ(sortAgain(), QStringLiteral("acdef"));
    side.add("b", false);
    EXPECT_EQ(sortAgain(), QStringLiteral("abcdef"));
    std::vector<bool> remove(size_t(side.records.Count()));
    remove[0] = true; // "d"
    side.list.DeleteTagged(remove, side.records.DeleteWhere(remove));
    EXPECT_EQ(sortAgain(), QStringLiteral("abcef"));
    // Bytes whose order the code pages reverse: superscript one before A-grave in 1252, the
    // numero sign after Cyrillic A in 1251.
    side.add("\xB9", false);
    side.add("\xC0", false);
    const QString latin = sortAgain();
    side.list.setCodePage(1251);
    const QString cyrillic = sortAgain();
    EXPECT_EQ(latin.right(2), QString::fromUtf8("\u00B9\u00C0"));
    EXPECT_EQ(cyrillic.right(2), QString::fromUtf8("\u0410\u2116"));
    side.list.setCodePage(1252);
    side.list.Item(side.list.Count() - 1).setText(QStringLiteral("0"));
    EXPECT_TRUE(sortAgain().startsWith(u'0'));
}

TEST(CheckList, SortModeFlagsAndAccessibleTexts) {
    Side side;
    side.add("x", true);
    side.list.Item(0).setDetail(QStringLiteral("id-1"));
    TCheckList& list = side.list;
    EXPECT_TRUE(list.flags(list.index(0)).testFlag(Qt::ItemIsEnabled));
    EXPECT_TRUE(list.flags(list.index(0)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_EQ(list.data(list.index(0), Qt::AccessibleTextRole).toString(), QStringLiteral("x"));
    EXPECT_EQ(list.data(list.index(0), Qt::AccessibleDescriptionRole).toString(), QStringLiteral("id-1"));
    list.setSortMode(1);
    EXPECT_EQ(list.SortMode(), 1);
}

TEST(RecordOfItem, TagOutsideTheListRaisesAReadableError) {
    TCheckList lv;
    TPOIList records;
    AddPOI(lv, records, QStringLiteral("A"), QString(), 0, 0);
    for (int tag : {-1, 1, 100}) {
        const TListItem item = lv.Add(tag, false);
        try {
            RecordOfItem(item, records);
            ADD_FAILURE() << "no error for tag " << tag;
        } catch (const PinmarqError& e) {
            EXPECT_TRUE(e.text().contains(QString::number(tag))) << e.what();
        }
    }
}

// Removing records in the middle keeps every link: the following items' tags move down.
TEST(RecordOfItem, LinksSurviveRemovalAndSorting) {
    TCheckList lv;
    TPOIList records;
    lv.setRecords(&records);
    for (const char* n : {"d", "b", "c", "a"})
        AddPOI(lv, records, QString::fromLatin1(n), QString(), 0, 0);
    SortByName(lv);
    std::vector<bool> remove{false, true, false, false}; // "b"
    lv.DeleteTagged(remove, records.DeleteWhere(remove));
    ASSERT_EQ(lv.Count(), 3);
    QStringList shown;
    for (int i = 0; i < lv.Count(); ++i) {
        const TListItem item = lv.Item(i);
        shown << item.Text();
        EXPECT_EQ(To8Bit(item.Text()), RecordOfItem(item, records).name);
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(lv.Item(0).Tag(), records.Count() - 1);
}

// What a find text matches: name or id contains it, ignoring case and accents; letters that do not
// decompose match their plain spelling.
TEST(CheckList, FilterMatchesIgnoringCaseAndAccents) {
    const struct {
        const char16_t* name;
        const char16_t* id;
        const char16_t* find;
        bool shown;
    } cases[] = {
        {u"Café", u"", u"cafe", true},
        {u"CAFÉ", u"", u"café", true},
        {u"café", u"", u"CAFE", true},
        {u"Cafe", u"", u"café", true}, // the accent of the find text counts as little
        {u"Łódź", u"", u"lodz", true},
        {u"Straße", u"", u"strasse", true},
        {u"Ærø", u"", u"aero", true},
        {u"Œuvre", u"", u"oeuvre", true},
        {u"Đakovo", u"", u"dakovo", true},
        {u"Ἀθῆναι", u"", u"αθηναι", true}, // Greek breathings and accents are marks too
        {u"Αθήνα", u"", u"ΑΘΗΝΑ", true},
        {u"Bar", u"id-77", u"D-7", true},
        {u"Bar", u"x", u"bar x", false}, // name and id are searched one at a time
        {u"Bar", u"", u"baz", false},
        {u"Cafe", u"", u"caffe", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.find).toStdString() + " in " + QString::fromUtf16(c.name).toStdString());
        TCheckList list;
        TPOIList records;
        SetSystemCodePage(1252); // names it cannot hold are shown as texts of their own, searched as well
        AddPOI(list, records, QString::fromUtf16(c.name), QString::fromUtf16(c.id), 0, 0);
        AddPOI(list, records, QStringLiteral("-"), QString(), 0, 0);
        list.setFilter(QString::fromUtf16(c.find));
        EXPECT_EQ(list.ShownAt(0), c.shown);
        EXPECT_FALSE(list.ShownAt(1));
        EXPECT_EQ(list.ShownCount(), c.shown ? 1 : 0);
        list.setFilter(QString());
        EXPECT_EQ(list.ShownCount(), 2) << "an empty text shows everything";
    }
}

// A filter maps view rows to the shown ones and holds through every change the commands make;
// check all and none change only the shown entries; a longer text searches only what is shown.
TEST(CheckList, FilteredListShowsOnlyMatchesThroughChanges) {
    Side side;
    QAbstractItemModelTester tester(&side.list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const char* n : {"xb", "a", "xa", "b", "xc"})
        side.add(n, false);
    side.list.setFilter(QStringLiteral("x"));
    EXPECT_EQ(side.list.rowCount(), 3);
    EXPECT_EQ(side.list.data(side.list.index(1), Qt::DisplayRole).toString(), QStringLiteral("xa"));
    side.list.setData(side.list.index(1), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(side.list.CheckedAt(2));
    side.list.CheckAll();
    EXPECT_EQ(side.list.CheckedCount(), 3);
    EXPECT_FALSE(side.list.CheckedAt(1) || side.list.CheckedAt(3));
    side.list.setCheckedAt(1, true); // hidden and checked
    side.list.UncheckAll();
    EXPECT_TRUE(side.list.CheckedAt(1));
    EXPECT_EQ(side.list.CheckedCount(), 0);
    SortByName(side.list);
    EXPECT_EQ(side.list.data(side.list.index(0), Qt::DisplayRole).toString(), QStringLiteral("xa"));
    side.list.setFilter(QStringLiteral("xa")); // narrows
    EXPECT_EQ(side.list.rowCount(), 1);
    side.list.setFilter(QStringLiteral("c")); // searches the whole list again
    EXPECT_EQ(side.list.rowCount(), 1);
    side.add("cc", false);
    EXPECT_EQ(side.list.rowCount(), 2);
    std::vector<bool> remove{false, false, false, false, true, false};
    const std::vector<int> newTag = side.records.DeleteWhere(remove);
    side.list.DeleteTagged(remove, newTag);
    EXPECT_EQ(side.list.rowCount(), 1);
    EXPECT_EQ(side.list.data(side.list.index(0), Qt::DisplayRole).toString(), QStringLiteral("cc"));
    side.list.Item(0).setText(QStringLiteral("own")); // a text of its own counts as soon as it is refiltered
    side.list.Refilter();
    EXPECT_EQ(side.list.rowCount(), 1);
    EXPECT_EQ(side.list.data(side.list.index(0), Qt::DisplayRole).toString(), QStringLiteral("cc"));
    side.list.setFilter(QStringLiteral("own"));
    EXPECT_EQ(side.list.rowCount(), 1);
    side.list.Delete(side.list.RowOfShown(0));
    EXPECT_EQ(side.list.rowCount(), 0);
    side.list.setFilter(QString());
    EXPECT_EQ(side.list.rowCount(), side.list.Count());
}

// A change of page while a filter is on shows what the names read as in the new page; plain ASCII
// names match in every page. Keys made in one page never answer for another.
TEST(CheckList, FilterFollowsTheCodePage) {
    SetSystemCodePage(1252);
    TCheckList list;
    TPOIList records;
    AddPOIRecord(list, records, "\xc1\xe8\xe7\xed\xe1", "", 0, 0); // "Αθηνα" in 1253
    AddPOIRecord(list, records, "Athina", "\xc1\xc8", 0, 0);
    AddPOIRecord(list, records, "Caf\xe9", "", 0, 0);
    const struct {
        int page;
        const char16_t* find;
        std::vector<bool> shown;
    } steps[] = {
        {1252, u"αθην", {false, false, false}}, {1252, u"thin", {false, true, false}},
        {1253, u"thin", {false, true, false}},  {1253, u"αθην", {true, false, false}},
        {932, u"αθην", {false, false, false}},  {1252, u"cafe", {false, false, true}},
        {1253, u"cafe", {false, false, false}}, {1253, u"αθ", {true, true, false}},
        {kUtf8CodePage, u"αθ", {false, false, false}}, {1253, u"αθ", {true, true, false}},
        {1251, u"thin", {false, true, false}},  {1251, u"бизн", {true, false, false}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(QString::fromUtf16(step.find).toStdString() + " in " + std::to_string(step.page));
        list.setFilter(QString::fromUtf16(step.find)); // the filter first, so the page change refilters
        list.setCodePage(step.page);
        list.setFilter(QString::fromUtf16(step.find));
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(list.ShownAt(row), step.shown[size_t(row)]) << row;
    }
}

// Deleting and putting back records numbers them again; each row's key goes with its record,
// also once the keys of the deleted ones are dropped from the store.
TEST(CheckList, KeysFollowTheirRecordsThroughDeleteAndPutBack) {
    SetSystemCodePage(1252);
    Side side;
    const int n = 6000; // keys enough that the store is compacted after the delete
    for (int i = 0; i < n; ++i)
        AddPOIRecord(side.list, side.records, QByteArray("n" + QByteArray::number(i) + "x Parkplatz am Ring"),
                     i % 2 ? QByteArray("\xe9") : QByteArray(), 0, 0);
    SortByName(side.list);
    side.list.setFilter(QStringLiteral("x")); // every key made
    EXPECT_EQ(side.list.ShownCount(), n);
    std::vector<bool> remove(size_t(n), true);
    for (int i = 0; i < n; i += 10)
        remove[size_t(i)] = false;
    std::vector<int> newTag;
    TPOIList::Taken taken = side.records.TakeWhere(remove, newTag);
    TCheckList::TakenRows rows = side.list.DeleteTagged(remove, newTag);
    auto findsItself = [&side](int i, int shown) {
        SCOPED_TRACE(i);
        const QString name = QStringLiteral("n%1x").arg(i);
        side.list.setFilter(name);
        ASSERT_EQ(side.list.ShownCount(), shown);
        if (shown) {
            EXPECT_TRUE(side.list.TextAt(side.list.RowOfShown(0)).startsWith(name));
        }
    };
    for (const int i : {0, 10, 5990})
        findsItself(i, 1);
    findsItself(15, 0);
    side.list.setFilter(QStringLiteral("e")); // the ids of odd numbers; none is left
    EXPECT_EQ(side.list.ShownCount(), 0);
    side.list.PutBackRows(std::move(rows), side.records.PutBack(std::move(taken)));
    for (const int i : {0, 15, 5990, 5999})
        findsItself(i, 1);
    side.list.setFilter(QStringLiteral("e"));
    EXPECT_EQ(side.list.ShownCount(), n / 2);
}
