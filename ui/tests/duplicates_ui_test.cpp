// The expectations below are ASCII texts; spelling each out as QStringLiteral would hide them.
#undef QT_NO_CAST_FROM_ASCII

#include "codepage.h"
#include "duplicatesearch.h"
#include "fmain.h"
#include "scripted_dialogs.h"
#include "side_files.h"
#include "test_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A window whose POI list holds, in load order, two POIs and a duplicate of each a few metres away
// (one with its name in other case and accents), shown by name and all unchecked.
struct Window : TTestWindow {
    Window() : TTestWindow(QStringLiteral("en")) {
        EXPECT_FALSE(button()->isEnabled());
        EXPECT_FALSE(menuEntry()->isEnabled());
        files.answers = {writePOIFile(dir, "p.ov2", {{"Zoo", "", 489707, 5237803},
                                                     {"Caf\xe9 Nord", "", 100000, 100000},
                                                     {"cafe nord", "", 100003, 100002},
                                                     {"Zoo", "", 489707, 5237840}})}; // 41 m north
        QTest::mouseClick(control<QPushButton>("bPOI"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>("lSortPOIName"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>("bNonePOI"), Qt::LeftButton);
        messages.take();
    }
    QPushButton* button() { return control<QPushButton>("bDuplicates"); }
    QAction* menuEntry() { return control<QAction>("aFindDuplicates"); }
    // The POI list as shown: name, "+" when checked.
    QString shown() {
        const TCheckList& list = main.State().POI.list;
        QStringList items;
        for (int row = 0; row < list.Count(); ++row)
            items << list.TextAt(row) + (list.CheckedAt(row) ? "+" : "");
        return items.join(u' ');
    }
};

} // namespace

// The dialog counts for every distance and name option it is given, before anything is checked;
// its button checks exactly the later entry of each pair in load order. Delete then removes them,
// and undo brings them back.
TEST(DuplicatesWindow, ChecksTheDuplicatesThatDeleteThenRemoves) {
    Window w;
    EXPECT_TRUE(w.button()->isEnabled());
    EXPECT_TRUE(w.menuEntry()->isEnabled());
    EXPECT_EQ(w.button()->accessibleDescription(), "bDuplicates");
    EXPECT_EQ(w.button()->accessibleName(), "Find duplicates");
    EXPECT_EQ(w.button()->toolTip(), "Find duplicates");
    EXPECT_FALSE(w.button()->icon().isNull());
    QStringList counts;
    whenModal([&w, &counts](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "Duplicates");
        auto* found = w.control<QLabel>("lFound", dialog);
        auto* distance = w.control<QSpinBox>("eDistance", dialog);
        auto* sameName = w.control<QCheckBox>("cbSameName", dialog);
        EXPECT_EQ(distance->value(), 25);
        EXPECT_TRUE(sameName->isChecked());
        EXPECT_FALSE(distance->accessibleName().isEmpty());
        counts << found->text();
        distance->setValue(50);
        counts << found->text();
        sameName->setChecked(false);
        counts << found->text();
        distance->setValue(1);
        counts << found->text();
        distance->setValue(50);
        sameName->setChecked(true);
        // Nothing is checked before the button; the name sort shows the later "cafe nord" first.
        EXPECT_EQ(w.shown(), "cafe nord Café Nord Zoo Zoo");
        QTest::mouseClick(w.control<QPushButton>("bOk", dialog), Qt::LeftButton);
    });
    w.button()->click();
    EXPECT_EQ(counts, (QStringList{"1 duplicate found.", "2 duplicates found.", "2 duplicates found.",
                                   "No duplicates found."}));
    EXPECT_EQ(w.shown(), "cafe nord+ Café Nord Zoo Zoo+");
    EXPECT_FALSE(w.main.isWindowModified()); // checks are no change to the list

    QTest::mouseClick(w.control<QPushButton>("bDelete"), Qt::LeftButton);
    EXPECT_EQ(w.shown(), "Café Nord Zoo");
    w.control<QAction>("aUndo")->trigger();
    EXPECT_EQ(w.shown(), "cafe nord+ Café Nord Zoo Zoo+");
}

// The Edit menu's entry opens the same dialog, with the distance confirmed last; Cancel changes
// no check. The texts follow the window's language.
TEST(DuplicatesWindow, CancelFromTheMenuChangesNothing) {
    Window w;
    whenModal([&w](QWidget* dialog) {
        w.control<QSpinBox>("eDistance", dialog)->setValue(50);
        QTest::mouseClick(w.control<QPushButton>("bOk", dialog), Qt::LeftButton);
    });
    w.menuEntry()->trigger();
    QTest::mouseClick(w.control<QPushButton>("bNonePOI"), Qt::LeftButton);
    w.main.SwitchLanguage(QStringLiteral("de"));
    EXPECT_EQ(w.menuEntry()->text(), "Duplikate suchen…");
    EXPECT_EQ(w.button()->toolTip(), "Duplikate suchen");
    whenModal([&w](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Duplikate suchen");
        EXPECT_EQ(w.control<QSpinBox>("eDistance", dialog)->value(), 50);
        EXPECT_EQ(w.control<QLabel>("lFound", dialog)->text(), "2 Duplikate gefunden.");
        QTest::mouseClick(w.control<QPushButton>("bCancel", dialog), Qt::LeftButton);
    });
    w.menuEntry()->trigger();
    EXPECT_EQ(w.shown(), "cafe nord Café Nord Zoo Zoo");
}

// A long list is counted beside the dialog: it opens saying so, with its button disabled, takes an
// option meanwhile, and shows the count of what it shows once that is known.
TEST(DuplicatesWindow, ALongListIsCountedWhileTheDialogShows) {
    Window w;
    const int before = TDuplicateSearch::CountAtOnceBelow;
    TDuplicateSearch::CountAtOnceBelow = 0; // four entries count as a long list here
    w.main.SwitchLanguage(QStringLiteral("fr"));
    QStringList seen;
    whenModal([&w, &seen](QWidget* dialog) {
        auto* found = w.control<QLabel>("lFound", dialog);
        auto* ok = w.control<QPushButton>("bOk", dialog);
        seen << found->text() + (ok->isEnabled() ? " (enabled)" : "");
        w.control<QSpinBox>("eDistance", dialog)->setValue(50); // before the first count arrived
        seen << found->text() + (ok->isEnabled() ? " (enabled)" : "");
        EXPECT_TRUE(QTest::qWaitFor([ok] { return ok->isEnabled(); }, 10000));
        seen << found->text() + (ok->isEnabled() ? " (enabled)" : "");
        EXPECT_EQ(found->accessibleName(), found->text());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    w.button()->click();
    TDuplicateSearch::CountAtOnceBelow = before;
    EXPECT_EQ(seen, (QStringList{"Comptage des doublons…", "Comptage des doublons…", "2 doublons trouvés. (enabled)"}));
    EXPECT_EQ(w.shown(), "cafe nord+ Café Nord Zoo Zoo+");
}
