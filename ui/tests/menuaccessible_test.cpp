// Menu entries as screen readers and tools find them: by name, with their id and keys.
#include "menuitemaccessible.h"
#include "test_window.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// The entries under `node` by their description (the id), depth first.
void collect(QAccessibleInterface* node, std::map<QString, QAccessibleInterface*>& found, int depth = 0) {
    if (!node || depth > 4)
        return;
    if (const QString id = node->text(QAccessible::Description); !id.isEmpty())
        found[id] = node;
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), found, depth + 1);
}

} // namespace

TEST(MenuAccessibility, EntriesCarryTheirIds) {
    QAccessible::installFactory(&TMenuItemAccessible::factory);
    TTestWindow w(QStringLiteral("en"));
    std::map<QString, QAccessibleInterface*> found;
    collect(QAccessible::queryAccessibleInterface(w.main.menuBar()), found);
    for (const char* id : {"mFileAction", "mEditAction", "mViewAction", "mLanguageAction", "mAboutAction"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(found.count(QLatin1StringView(id)));
        EXPECT_EQ(found[QLatin1StringView(id)]->role(), QAccessible::MenuItem);
    }
    EXPECT_EQ(found[QStringLiteral("mFileAction")]->text(QAccessible::Name), QStringLiteral("File"));
    // Within a menu: its entries, the recent files' menu among them, with their keys.
    found.clear();
    collect(QAccessible::queryAccessibleInterface(w.main.findChild<QMenu*>(QStringLiteral("mFile"))), found);
    for (const char* id : {"aOpenInput", "aOpenPOIFile", "aSave", "aSaveAs", "mRecentAction", "aQuit"})
        EXPECT_TRUE(found.count(QLatin1StringView(id))) << id;
    QAccessibleInterface* save = found[QStringLiteral("aSave")];
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(QAccessible::Name), QStringLiteral("Save"));
    EXPECT_EQ(save->text(QAccessible::Accelerator), QKeySequence(QStringLiteral("Ctrl+S")).toString(QKeySequence::NativeText));
    EXPECT_TRUE(save->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_TRUE(found[QStringLiteral("mRecentAction")]->state().hasPopup);
}
