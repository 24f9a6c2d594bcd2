/*
 * Checks a checkable list model that shows records of a TPOIList. Side adds a record and its item
 * together, so at first an item's tag equals its record's index; deleting or sorting items then
 * moves rows without renumbering tags. Recorder turns the model's signals into names in order of
 * arrival, so a test can demand exact notifications as well as the final state. The cases go from
 * single operations to sorting, nested update brackets, bulk deletion and the disabled state.
 */
#include "checklist.h"
#include "error.h"
#include "poidata.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace {

struct Recorder {
    // The lambdas hold this, so a Recorder must stay where it was built and outlive the signals it
    // listens to.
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
    // Only the item went; record 0 is still among the records, so the remaining tags are 1 and 2.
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
    side.list.Sort([](const TListItem& x, const TListItem& y) { return x.Text().compare(y.Text()); });
    EXPECT_EQ(side.texts(), QStringLiteral("abc"));
    EXPECT_FALSE(side.list.Item(0).Checked());
    // The row c was added first, as record 0, and is last after sorting, so the tag travelled with
    // it.
    EXPECT_EQ(side.list.Item(2).Tag(), 0);
    // A reset, insert or remove during the sort would show up here as an extra entry.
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
    // One bracket is still open, so 100 additions and CheckAll must have stayed silent.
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
    // The handle from add sees the mark set through the model, so it is no snapshot.
    EXPECT_TRUE(item.Checked());
    side.list.UncheckAll();
    side.list.Delete(0);
    // The three data events come from add, setData and UncheckAll in turn.
    const std::vector<std::string> expected{"insert", "data", "data", "data", "remove"};
    EXPECT_EQ(rec.events, expected);
}

// The model's signals and indexes hold together through every bulk operation the commands use.
TEST(CheckList, PassesTheModelTester) {
    Side side;
    QAbstractItemModelTester tester(&side.list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const char* n : {"d", "b", "c", "a", "e"})
        side.add(n, true);
    side.list.Sort([](const TListItem& x, const TListItem& y) { return x.Text().compare(y.Text()); });
    // Flags go by record, not by row: the rows now show records 3, 1, 2, 0, 4. Records 3 and 4 lie
    // past the flags and count as unpaired.
    side.list.CheckUnpaired({true, false, true});
    EXPECT_EQ(side.list.CheckedCount(), 3); // records 1, 3 and 4
    std::vector<bool> remove{false, true, false, true, false};
    // Records go first, because their deletion yields the mapping 0, -1, 1, -1, 2 that the
    // remaining items need as new tags. Records 1 and 3, b and a, disappear.
    const std::vector<int> newTag = side.records.DeleteWhere(remove);
    side.list.DeleteTagged(remove, newTag);
    EXPECT_EQ(side.texts(), QStringLiteral("cde"));
    side.list.Item(0).setText(QStringLiteral("own"));
    EXPECT_TRUE(side.list.Item(0).HasOwnTexts());
    side.list.Item(0).setText(QStringLiteral("c")); // the record's text again: nothing of its own
    EXPECT_FALSE(side.list.Item(0).HasOwnTexts());
    side.list.Clear();
}

TEST(CheckList, EnabledAndSortModeAndFlags) {
    Side side;
    side.add("x", true);
    TCheckList& list = side.list;
    // Starts true so that false can only come from the signal.
    bool reported = true;
    QObject::connect(&list, &TCheckList::enabledChanged, [&](bool e) { reported = e; });
    EXPECT_TRUE(list.flags(list.index(0)).testFlag(Qt::ItemIsEnabled));
    list.setEnabled(false);
    EXPECT_FALSE(reported);
    EXPECT_FALSE(list.Enabled());
    EXPECT_FALSE(list.flags(list.index(0)).testFlag(Qt::ItemIsEnabled));
    EXPECT_TRUE(list.flags(list.index(0)).testFlag(Qt::ItemIsUserCheckable));
    list.setTag(1);
    EXPECT_EQ(list.Tag(), 1);
}
