#include "checklist.h"
#include "error.h"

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

TListItem* add(TCheckList& list, const char* text, bool checked) {
    TListItem* item = list.Add();
    item->setText(QString::fromLatin1(text));
    item->setChecked(checked);
    return item;
}

} // namespace

TEST(CheckList, Operations) {
    TCheckList list;
    EXPECT_EQ(list.FirstChecked(), -1);
    TListItem* a = add(list, "a", false);
    TListItem* b = add(list, "b", true);
    add(list, "c", true);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(1), b);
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
    EXPECT_EQ(list.Item(0), b);
    EXPECT_EQ(b->Index(), 0);
    EXPECT_THROW(list.Item(2), PinmarqError);
    EXPECT_THROW(list.Delete(-1), PinmarqError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    (void)a;
}

TEST(CheckList, SortKeepsItemsAndReportsTheLayout) {
    TCheckList list;
    TListItem* c = add(list, "c", true);
    TListItem* a = add(list, "a", false);
    TListItem* b = add(list, "b", true);
    Recorder rec(list);
    list.Sort([](const TListItem& x, const TListItem& y) { return x.Text().compare(y.Text()); });
    EXPECT_EQ(list.Item(0), a);
    EXPECT_EQ(list.Item(1), b);
    EXPECT_EQ(list.Item(2), c);
    EXPECT_EQ(c->Index(), 2);
    EXPECT_FALSE(a->Checked());
    EXPECT_EQ(rec.events, std::vector<std::string>{"layout"});
    EXPECT_EQ(list.data(list.index(0), Qt::DisplayRole).toString(), QStringLiteral("a"));
}

TEST(CheckList, UpdateBracketsNestAndNotifyOnceAtTheOutermostEnd) {
    TCheckList list;
    Recorder rec(list);
    list.BeginUpdate();
    list.BeginUpdate();
    for (int i = 0; i < 100; ++i)
        add(list, "x", true);
    list.CheckAll();
    list.EndUpdate();
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(list.Updating());
    list.EndUpdate();
    EXPECT_EQ(rec.events, std::vector<std::string>{"reset"});
    EXPECT_FALSE(list.Updating());
    list.EndUpdate(); // an unmatched end is harmless
    EXPECT_EQ(list.rowCount(), 100);
}

TEST(CheckList, ChangesOutsideABracketReachViews) {
    TCheckList list;
    Recorder rec(list);
    TListItem* item = add(list, "x", false);
    list.setData(list.index(0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(item->Checked());
    list.UncheckAll();
    list.Delete(0);
    const std::vector<std::string> expected{"insert", "data", "data", "data", "remove"};
    EXPECT_EQ(rec.events, expected);
}

TEST(CheckList, EnabledAndSortModeAndFlags) {
    TCheckList list;
    add(list, "x", true);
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
