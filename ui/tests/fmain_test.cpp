// The tables below hold many ASCII texts; spelling each out as QStringLiteral would hide them.
#undef QT_NO_CAST_FROM_ASCII

#include "codepage.h"
#include "feditpoi.h"
#include "codepagenote.h"
#include "fmain.h"
#include "windowactions.h"
#include "langtemplate.h"
#include "mapdock.h"
#include "mapview.h"
#include "ov2reader.h"
#include "rename_preview_text.h"
#include "scripted_dialogs.h"
#include "side_files.h"
#include "sidepane.h"
#include "test_window.h"

#include <QAction>
#include <QFileInfo>
#include <QToolButton>
#include <QDoubleSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QApplication>
#include <QClipboard>
#include <QStandardPaths>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include "historytexts.h"
#include "shellwindows.h"

#include <QLineEdit>
#include <QSplitter>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

struct Window : TTestWindow {
    using TTestWindow::TTestWindow;
    QString text(const char* label) { return control<QLabel>(label)->text(); }
    void click(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    // A key pressed in a list, as a user does: the list has the focus, shortcuts come first.
    void key(const char* list, int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* w = control(list);
        main.activateWindow();
        QApplication::setActiveWindow(&main);
        w->setFocus();
        QTest::keyClick(w, Qt::Key(key), modifiers);
    }
};

// A window with a POI list loaded from `pois`, all of them unchecked.
struct POIWindow : Window {
    explicit POIWindow(std::initializer_list<TFixturePOI> pois, const std::optional<QString>& language = std::nullopt)
        : Window(language) {
        files.answers = {writePOIFile(dir, "p.ov2", pois)};
        click("bPOI");
        click("bNonePOI");
        messages.take();
    }
    TSide& poi() { return main.State().POI; }
    void check(int row) { poi().list.setCheckedAt(row, true); }
    QString texts() {
        QStringList t;
        for (int row = 0; row < poi().list.Count(); ++row)
            t << poi().list.Item(row).Text() + u'|' + poi().list.Item(row).Detail();
        return t.join(u' ');
    }
};

} // namespace

TEST(MainWindow, ControlsAreFoundByNameAndStartInTheirDesignState) {
    Window w;
    EXPECT_EQ(w.main.objectName(), "Main");
    EXPECT_EQ(w.main.accessibleDescription(), "Main");
    EXPECT_EQ(w.main.windowTitle(), "Pinmarq");
    EXPECT_FALSE(w.main.windowFlags() & Qt::WindowMaximizeButtonHint);
    const QStringList enabledAtStart{"bOpen", "bPOI", "lvJson", "lvPOI"};
    const QStringList disabledAtStart{"bSortJSONOrder", "bSortJSONName", "bAllJSON", "bNoneJSON", "bCompare",
                                      "bCopy", "lSortPOIOrder", "lSortPOIName", "bAllPOI", "bNonePOI",
                                      "bClearPOI", "bDelete", "bSave", "bSearch", "bEditPOI"};
    for (const QString& name : enabledAtStart + disabledAtStart) {
        QWidget* c = w.control(name.toLatin1().constData());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->accessibleDescription(), name);
        EXPECT_EQ(c->isEnabled(), enabledAtStart.contains(name)) << name.toStdString();
        if (auto* b = qobject_cast<QPushButton*>(c)) {
            EXPECT_FALSE(b->icon().isNull()) << name.toStdString();
            EXPECT_FALSE(b->text().isEmpty() && b->accessibleName().isEmpty()) << name.toStdString();
        }
    }
    EXPECT_FALSE(w.control("bSearch")->isVisible());
    EXPECT_EQ(w.control("bAllJSON")->accessibleName(), "Check all");
    EXPECT_EQ(w.control("lvPOI")->accessibleName(), "POI list");
    EXPECT_EQ(w.control<QListView>("lvPOI")->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_TRUE(w.control<QListView>("lvJson")->uniformItemSizes());
    for (const char* label : {"lOpen", "lPOI", "lSortJSON", "lSortPOI", "lcJSON", "lcPOI"})
        EXPECT_EQ(w.control(label)->accessibleDescription(), label);
    EXPECT_EQ(w.text("lcJSON"), "0");
    EXPECT_EQ(w.control<QLabel>("lOpen")->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    // The icons come from the program's resources at both scales.
    const QIcon icon = w.control<QPushButton>("bOpen")->icon();
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(18, 18), QSize(36, 36)}));
}

TEST(MainWindow, LanguageFromTheCommandLineOrEnglish) {
    const struct {
        std::optional<QString> language;
        const char* open;
    } cases[] = {
        {std::nullopt, "Open"}, // the tests run in the C locale, which names no language
        {"fr", "Ouvrir"},
        {"de", "Öffnen"},
        {"", "Open"},
        {"it", "Open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.value_or("(none)").toStdString());
        Window w(c.language);
        EXPECT_EQ(w.control<QPushButton>("bOpen")->text(), QString::fromUtf8(c.open));
        EXPECT_EQ(w.control<QMenu>("mAbout")->title(), w.main.MyLang.Getressource("mAbout"));
        EXPECT_FALSE(w.main.MyLang.Getressource("mAbout").isEmpty());
        EXPECT_EQ(w.main.findChild<QAction*>("mNewVersion")->text(), w.main.MyLang.Getressource("mCheck"));
        EXPECT_EQ(w.main.VersionString, "1.2.3");
    }
}

TEST(MainWindow, ButtonsRunTheCommandsAndTheWindowShowsTheResult) {
    Window w;
    const QString file = writePOIFile(w.dir, "a.ov2", {{"Alpha", "", 1, 1}, {"Beta", "", 2, 2}});
    w.files.answers = {file};
    w.click("bOpen");
    EXPECT_EQ(w.text("lOpen"), file);
    EXPECT_EQ(w.text("lcJSON"), "2");
    EXPECT_TRUE(w.control("bCopy")->isEnabled());
    EXPECT_FALSE(w.control("bCompare")->isEnabled());
    EXPECT_FALSE(w.control("lvPOI")->isEnabled());
    EXPECT_TRUE(w.control<QPushButton>("bSortJSONOrder")->isChecked());
    w.click("bSortJSONName");
    EXPECT_TRUE(w.control<QPushButton>("bSortJSONName")->isChecked());
    EXPECT_FALSE(w.control<QPushButton>("bSortJSONOrder")->isChecked());
    w.click("bSortJSONName"); // a pressed toggle stays pressed
    EXPECT_TRUE(w.control<QPushButton>("bSortJSONName")->isChecked());

    w.click("bCopy");
    EXPECT_EQ(w.messages.take(), (QStringList{"confirm rsCopyPOIs", "confirm rsCreatePOI"}));
    EXPECT_EQ(w.text("lcPOI"), "2");
    EXPECT_TRUE(w.control("lvPOI")->isEnabled());
    EXPECT_TRUE(w.control("bCompare")->isEnabled());
    const QAbstractItemModel* model = w.control<QListView>("lvPOI")->model();
    EXPECT_EQ(model->index(1, 0).data().toString(), "Beta");
    EXPECT_EQ(model->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable);

    // An error inside a command reaches the error report, and the window goes on.
    w.files.answers = {w.dir.path("no such folder/x.ov2")};
    w.click("bSave");
    const QStringList log = w.messages.take();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("error ") && log[0].contains("x.ov2")) << log[0].toStdString();
    EXPECT_EQ(w.text("lPOI"), w.dir.path("no such folder/x.ov2"));
    w.click("bClearPOI");
    EXPECT_EQ(w.text("lPOI"), QString());
    EXPECT_FALSE(w.control("bSave")->isEnabled());
}

TEST(MainWindow, KeysOfBothLists) {
    const struct {
        const char* list;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* expected; // what the command asked first, or "" when nothing ran
    } cases[] = {
        {"lvJson", Qt::Key_O, {}, "open Please select your mydrive backup file"},
        {"lvJson", Qt::Key_O, Qt::ShiftModifier, ""},
        {"lvJson", Qt::Key_O, Qt::AltModifier | Qt::ControlModifier, "open Please select your mydrive backup file"},
        // Ctrl+O and Ctrl+S are the window's, from the File menu, wherever the focus is.
        {"lvJson", Qt::Key_O, Qt::ControlModifier, "open Please select your poi file"},
        {"lvJson", Qt::Key_S, Qt::ControlModifier, "information rsNoPOISave"},
        {"lvPOI", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "information rsNoPOISave"},
        {"bOpen", Qt::Key_O, Qt::ControlModifier, "open Please select your poi file"},
        {"lvJson", Qt::Key_C, {}, "confirm rsCopyPOIs"},
        {"lvJson", Qt::Key_F5, {}, "confirm rsCopyPOIs"},
        {"lvJson", Qt::Key_S, {}, ""},
        {"lvJson", Qt::Key_Delete, {}, ""},
        {"lvPOI", Qt::Key_O, {}, "open Please select your poi file"},
        {"lvPOI", Qt::Key_O, Qt::ShiftModifier, ""},
        {"lvPOI", Qt::Key_S, {}, "information rsNoPOISave"},
        {"lvPOI", Qt::Key_Delete, {}, "confirm rsDeletePOIs"},
        {"lvPOI", Qt::Key_C, {}, ""},
        {"lvPOI", Qt::Key_F5, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.key) + " " + std::to_string(c.modifiers.toInt()));
        Window w;
        w.messages.answers = {false, false};
        w.key(c.list, c.key, c.modifiers);
        const QStringList asked = w.files.log + w.messages.log;
        EXPECT_EQ(asked.value(0), QString::fromLatin1(c.expected));
    }
}

// The desktop's usual keys, shown in the menus, also where the platform's theme binds none (here:
// the offscreen platform, as under a plain window manager).
TEST(MainWindow, StandardKeysInTheMenus) {
    Window w;
    const struct {
        const char* action;
        const char* key;
    } cases[] = {{"aOpenPOIFile", "Ctrl+O"}, {"aSave", "Ctrl+S"}, {"aSaveAs", "Ctrl+Shift+S"}, {"aQuit", "Ctrl+Q"},
                 {"aUndo", "Ctrl+Z"},        {"aRedo", "Ctrl+Shift+Z"}, {"aFind", "Ctrl+F"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const QList<QKeySequence> keys = w.control<QAction>(c.action)->shortcuts();
        EXPECT_TRUE(keys.contains(QKeySequence(QString::fromLatin1(c.key)))) << QKeySequence::listToString(keys).toStdString();
    }
    // Ctrl+S saves to the list's own file without asking where.
    POIWindow p({{"P", "", 1, 1}, {"Q", "", 2, 2}});
    p.check(0);
    p.key("lvPOI", Qt::Key_Delete);
    ASSERT_TRUE(p.main.isWindowModified());
    p.messages.take();
    p.files.log.clear();
    p.key("lvPOI", Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(p.files.log.isEmpty()) << p.files.log.join(u'|').toStdString();
    EXPECT_FALSE(p.main.isWindowModified());
}

// Under each list, how many of its entries are checked, kept current by commands, clicks and
// undo alike, in the window's language.
TEST(MainWindow, CheckedCountUnderEachList) {
    POIWindow w({{"P", "", 1, 1}, {"Q", "", 2, 2}, {"R", "", 3, 3}});
    const auto shown = [&w](const char* label) {
        QApplication::processEvents();
        return w.text(label);
    };
    EXPECT_EQ(shown("lcPOIChecked"), "0 checked");
    EXPECT_EQ(shown("lcJSONChecked"), "0 checked");
    auto* list = w.control<QAbstractItemView>("lvPOI");
    list->model()->setData(list->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole); // a click on its box
    EXPECT_EQ(shown("lcPOIChecked"), "1 checked");
    w.click("bAllPOI");
    EXPECT_EQ(shown("lcPOIChecked"), "3 checked");
    w.messages.answers = {true};
    w.main.State().POI.list.setCheckedAt(2, false);
    w.main.State().POI.list.setCheckedAt(1, false);
    w.click("bDelete");
    EXPECT_EQ(shown("lcPOIChecked"), "0 checked");
    w.main.State().History.undo();
    EXPECT_EQ(shown("lcPOIChecked"), "1 checked");
    w.control<QAction>("aLanguageDe")->trigger();
    EXPECT_EQ(shown("lcPOIChecked"), QString::fromUtf8("1 ausgewählt"));
    w.control<QAction>("aLanguageFr")->trigger();
    w.click("bAllPOI");
    EXPECT_EQ(shown("lcPOIChecked"), QString::fromUtf8("3 cochés"));
    EXPECT_EQ(w.control("lcPOIChecked")->accessibleDescription(), "lcPOIChecked");
}

// Every menu carries its id for screen readers and tools, as every control does.
TEST(MainWindow, MenusCarryTheirIds) {
    POIWindow w({{"P", "", 1, 1}});
    // The menus a person reaches: the menu bar's, the menus within them, and a row's menu.
    QList<QMenu*> menus;
    const std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions)
            if (QMenu* m = a->menu()) {
                menus << m;
                collect(m->actions());
            }
    };
    collect(w.main.menuBar()->actions());
    QMenu* row = w.main.RowMenu(true, 0);
    ASSERT_NE(row, nullptr);
    menus << row;
    QStringList ids;
    for (const QMenu* m : menus) {
        EXPECT_FALSE(m->objectName().isEmpty()) << m->title().toStdString();
        EXPECT_EQ(m->accessibleDescription(), m->objectName());
        ids << m->objectName();
    }
    for (const char* id : {"mFile", "mRecent", "mEdit", "mView", "mLanguage", "mAbout", "mRow"})
        EXPECT_TRUE(ids.contains(QLatin1StringView(id))) << id;
    delete row;
}

TEST(MainWindow, FormResizeKeepsTheMinimumAndThePOIPaneWidth) {
    Window w;
    w.main.resize(600, 300);
    QApplication::processEvents();
    EXPECT_EQ(w.main.size(), QSize(640, 320));
    auto* splitter = w.control<QSplitter>("Splitter1");
    const int dump = splitter->sizes()[0];
    EXPECT_EQ(splitter->sizes()[1], TMain::minimumPOIPaneWidth);
    EXPECT_LT(dump, 345); // the input pane gave up what the POI pane lacked
    w.main.resize(900, 400);
    QApplication::processEvents();
    EXPECT_EQ(splitter->sizes()[0], dump); // widening goes to the POI pane
    EXPECT_EQ(w.control("pPOI")->width(), 900 - dump - splitter->handleWidth());
    // A long path never widens the window.
    w.messages.answers = {};
    w.files.answers = {w.dir.path(QString(300, u'x') + ".csv")};
    w.click("bOpen");
    w.main.resize(640, 320);
    QApplication::processEvents();
    EXPECT_EQ(w.main.width(), 640);
    EXPECT_GE(splitter->sizes()[1], TMain::minimumPOIPaneWidth);
}

// "dump" writes the template next to the program and ends without a window, whatever follows.
TEST(Program, DumpWritesTheTemplateAndEnds) {
    const QString program = QString::fromLocal8Bit(PINMARQ_PROGRAM);
    const QString written = LanguageTemplatePath(program);
    for (const QStringList& args : {QStringList{"dump"}, QStringList{"LANG=FR", "DUMP"}, QStringList{"dump", "x"}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        QFile::remove(written);
        QProcess p;
        p.start(program, args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(TempDir::read(written), LanguageTemplate());
    }
}

TEST(EditPOI, OneCheckedPOIIsEditedInFull) {
    const struct {
        const char* what;
        const char* name; // typed; nullptr leaves the field as shown
        double longitude; // set; NaN leaves it
        const char* id;
        const char* shown;          // the item afterwards: text|detail
        qint64 long_;
        qint64 lat;
        bool changed; // an OK that stores what the record holds changes nothing
    } cases[] = {
        {"unchanged", nullptr, qQNaN(), nullptr, "Caf\u00e9|x1", 1340495, -5252001, false},
        {"out of range", nullptr, 500, nullptr, "Caf\u00e9|x1", 18000000, -5252001, true},
        {"not in the code page", "\u0141\u00f3d\u017a  ", qQNaN(), "", "?\u00f3d?|", 1340495, -5252001, true},
        {"empty", "", qQNaN(), "", "|", 1340495, -5252001, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        POIWindow w({{"Other", "", 0, 0}, {"  Caf\xe9 ", " x1 ", 1340495, -5252001}});
        w.check(1);
        whenModal([&c](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), "EditPOI");
            EXPECT_EQ(dialog->windowTitle(), "Edit");
            auto* eName = dialog->findChild<QLineEdit*>("eName");
            auto* eLong = dialog->findChild<QDoubleSpinBox*>("eLong");
            EXPECT_EQ(eName->text(), QString::fromUtf8("Caf\u00e9")); // trimmed
            EXPECT_EQ(dialog->findChild<QLineEdit*>("eID")->text(), "x1");
            EXPECT_DOUBLE_EQ(eLong->value(), 13.40495);
            EXPECT_DOUBLE_EQ(dialog->findChild<QDoubleSpinBox*>("eLat")->value(), -52.52001);
            if (c.name)
                eName->setText(QString::fromUtf8(c.name));
            if (!qIsNaN(c.longitude))
                eLong->setValue(c.longitude);
            if (c.id)
                dialog->findChild<QLineEdit*>("eID")->setText(QString::fromUtf8(c.id));
            QTest::keyClick(dialog, Qt::Key_Return); // OK is the default button
        });
        w.click("bEditPOI");
        EXPECT_EQ(w.texts(), "Other| " + QString::fromUtf8(c.shown));
        const TPOIData r = w.poi().records->At(1);
        EXPECT_EQ(From8Bit(r.name) + u'|' + From8Bit(r.id), QString::fromUtf8(c.shown));
        EXPECT_EQ(r.long_, c.long_);
        EXPECT_EQ(r.lat, c.lat);
        EXPECT_TRUE(w.poi().list.Item(1).Checked());
        EXPECT_EQ(w.main.State().POIChanged(), c.changed);
        EXPECT_EQ(w.main.isWindowModified(), c.changed);
    }
}

TEST(EditPOI, CancelChangesNothingAndTheListIsSortedAgain) {
    POIWindow w({{"b", "", 1, 1}, {"c", "", 2, 2}});
    w.click("lSortPOIName");
    w.check(0);
    whenModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("eName")->setText("zzz");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    w.click("bEditPOI");
    EXPECT_EQ(w.texts(), "b| c|");
    EXPECT_FALSE(w.main.State().POIChanged());
    whenModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("eName")->setText("zzz");
        QTest::mouseClick(dialog->findChild<QPushButton*>("bOK"), Qt::LeftButton);
    });
    w.click("bEditPOI");
    EXPECT_EQ(w.texts(), "c| zzz|"); // moved to its place by name, still checked
    EXPECT_TRUE(w.poi().list.Item(1).Checked());
    // Nothing checked: nothing opens (a modal dialog would wait here for ever).
    w.click("bNonePOI");
    w.click("bEditPOI");
    EXPECT_EQ(w.texts(), "c| zzz|");
}

// Deleting keeps the list where the user was looking.
TEST(MainWindow, DeleteKeepsTheScrollPosition) {
    Window w;
    TPOIList records;
    for (int i = 0; i < 2000; ++i)
        records.Add(QByteArray(QByteArray("POI ") + QByteArray::number(i)), "", i, i);
    const QString file = w.dir.write("many.ov2", OV2Bytes(records, POIBounds(records), TOptions{}));
    w.files.answers = {file};
    w.click("bPOI");
    w.click("bNonePOI");
    auto* list = w.control<QListView>("lvPOI");
    QApplication::processEvents();
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    const int before = list->verticalScrollBar()->value();
    ASSERT_GT(before, 0);
    w.main.State().POI.list.setCheckedAt(1500, true);
    w.messages.answers = {true};
    w.click("bDelete");
    QApplication::processEvents();
    EXPECT_EQ(w.text("lcPOI"), "1999");
    EXPECT_EQ(list->verticalScrollBar()->value(), before);
}

// After a delete from a list shown by name, an edit still changes the record of the item it shows.
TEST(EditPOI, EditsTheRightRecordAfterADelete) {
    POIWindow w({{"c", "", 3, 3}, {"a", "", 1, 1}, {"b", "", 2, 2}});
    w.click("lSortPOIName");
    w.check(0); // a, record 1
    w.key("lvPOI", Qt::Key_Delete);
    ASSERT_EQ(w.texts(), "b| c|");
    w.check(0); // b, now record 1
    whenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->findChild<QLineEdit*>("eName")->text(), "b");
        dialog->findChild<QLineEdit*>("eName")->setText("B2");
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    w.click("bEditPOI");
    EXPECT_EQ(w.poi().records->At(1).name, QByteArray("B2"));
    EXPECT_EQ(w.poi().records->At(1).long_, 2);
    EXPECT_EQ(w.poi().records->At(0).name, QByteArray("c"));
    EXPECT_EQ(w.texts(), "B2| c|");
}

TEST(ChangeName, PatternsRenameEveryCheckedPOI) {
    const struct {
        const char* pattern;
        const char* shown;   // the items afterwards, in name order
        const char* records; // their records' names, in the same order
    } cases[] = {
        {"*", "a*b|Bee|Other", "a*b|Bee|Other"},
        {"A*B*", "Aa*bBa*b|ABeeBBee|Other", "Aa*bBa*b|ABeeBBee|Other"},
        {"", "||Other", "||Other"},
        {"*-new", "a*b-new|Bee-new|Other", "a*b-new|Bee-new|Other"},
        {"  * ", "  a*b |  Bee |Other", "  a*b |  Bee |Other"},
        {"\u0141*", "Other|\u0141a*b|\u0141Bee", "Other|?a*b|?Bee"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        POIWindow w({{"Bee", "2", 1, 1}, {"Other", "", 2, 2}, {"a*b", "", 3, 3}});
        w.click("lSortPOIName");
        w.check(0);
        w.check(1);
        whenModal([&c](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), "ChangeName");
            EXPECT_EQ(dialog->windowTitle(), "Batch Name Change");
            auto* preview = dialog->findChild<TRenamePreviewView*>("mErg");
            EXPECT_EQ(previewText(preview), "a*b\nBee"); // "*" at first: the names as they are
            auto* pattern = dialog->findChild<QLineEdit*>("eTranslate");
            pattern->clear();
            const QString p = QString::fromUtf8(c.pattern);
            // Typed key by key where QTest can type the characters; a preview follows every key.
            if (QString::fromLatin1(p.toLatin1()) == p && !p.contains(QChar(0x141)))
                QTest::keyClicks(pattern, p);
            else
                pattern->insert(p);
            EXPECT_EQ(previewText(preview), QString(p).replace(u'*', "a*b") + u'\n' + QString(p).replace(u'*', "Bee"));
            dialog->resize(200, 100);
            EXPECT_EQ(dialog->size(), QSize(350, 220));
            QTest::keyClick(pattern, Qt::Key_Return);
        });
        w.click("bEditPOI");
        QStringList shown, records;
        for (int row = 0; row < w.poi().list.Count(); ++row) {
            const TListItem item = w.poi().list.Item(row);
            shown << item.Text();
            records << From8Bit(RecordOfItem(item, *w.poi().records).name);
            EXPECT_EQ(item.Checked(), item.Text() != "Other");
        }
        EXPECT_EQ(shown.join(u'|'), QString::fromUtf8(c.shown));
        EXPECT_EQ(records.join(u'|'), QString::fromUtf8(c.records));
        EXPECT_EQ(w.poi().records->At(0).id, QByteArray("2")); // only names change
    }
}

// Files dropped on a list open on that side; on the POI side after the usual question.
TEST(MainWindow, DroppedFilesOpenWhereTheyFall) {
    POIWindow w({{"P", "", 1, 1}});
    const QString file = writePOIFile(w.dir, "dropped.ov2", {{"D1", "", 1, 1}, {"D2", "", 2, 2}});
    auto drop = [&w, &file](const char* pane) { EXPECT_TRUE(w.drop(pane, {file})); };
    drop("pDump");
    EXPECT_EQ(w.text("lOpen"), file);
    EXPECT_EQ(w.text("lcJSON"), "2");
    EXPECT_TRUE(w.files.log.filter("mydrive").isEmpty()); // no file dialog
    w.messages.answers = {false};
    drop("pPOI");
    EXPECT_EQ(w.messages.take(), QStringList{"confirm rsOpenPOI"});
    EXPECT_EQ(w.text("lcPOI"), "1");
    drop("pPOI");
    EXPECT_EQ(w.messages.take(), QStringList{"confirm rsOpenPOI"});
    EXPECT_EQ(w.text("lPOI"), file);
    EXPECT_EQ(w.text("lcPOI"), "2");
}

// Closing over POIs that were not saved asks first; Cancel keeps the window, Save saves.
TEST(MainWindow, UnsavedChangesAreNotLostOnClose) {
    POIWindow w({{"P", "", 1, 1}, {"Q", "", 2, 2}});
    EXPECT_TRUE(w.main.close()); // nothing changed yet: no question
    EXPECT_TRUE(w.messages.take().isEmpty());
    w.main.show();
    w.check(0);
    w.key("lvPOI", Qt::Key_Delete);
    w.messages.take();
    w.messages.saveAnswer = TMessages::SaveAnswer::Cancel;
    EXPECT_FALSE(w.main.close());
    EXPECT_EQ(w.messages.take(), QStringList{"ask The POI list holds changes that have not been saved. Do you want "
                                             "to save them?"});
    // Save writes the list's own file, as File > Save does, without asking where.
    w.messages.saveAnswer = TMessages::SaveAnswer::Save;
    w.files.log.clear();
    EXPECT_TRUE(w.main.close());
    EXPECT_TRUE(w.files.log.isEmpty()) << w.files.log.join(u'|').toStdString();
    EXPECT_EQ(LoadOV2(w.dir.path("p.ov2")).records.Count(), 1);
    w.main.show();
    w.check(0);
    w.key("lvPOI", Qt::Key_Delete);
    w.messages.saveAnswer = TMessages::SaveAnswer::Discard;
    EXPECT_TRUE(w.main.close());
}

// A delete taken back with Ctrl+Z and done again with Ctrl+Y; the Edit menu says what each would do,
// and the title carries the file and the unsaved mark.
TEST(MainWindow, UndoAndRedoFromTheKeysAndTheEditMenu) {
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        POIWindow w({{"P", "", 1, 1}, {"Q", "", 2, 2}, {"R", "", 3, 3}}, QString::fromLatin1(language));
        auto* undo = w.main.findChild<QAction*>("aUndo");
        auto* redo = w.main.findChild<QAction*>("aRedo");
        ASSERT_TRUE(undo && redo);
        EXPECT_FALSE(undo->isEnabled());
        EXPECT_EQ(w.main.windowTitle(), QString::fromUtf16(u"p.ov2[*] \u2014 Pinmarq"));
        EXPECT_FALSE(w.main.isWindowModified());
        w.check(0);
        w.check(2);
        w.key("lvPOI", Qt::Key_Delete);
        EXPECT_EQ(w.text("lcPOI"), "1");
        EXPECT_TRUE(w.main.isWindowModified());
        EXPECT_TRUE(undo->isEnabled());
        EXPECT_EQ(undo->text(), std::string(language) == "de" ? QString::fromUtf16(u"Rückgängig: 2 POIs löschen")
                                                              : QStringLiteral("Undo Delete 2 POIs"));
        QTest::keyClick(&w.main, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(w.text("lcPOI"), "3");
        EXPECT_EQ(w.texts(), "P| Q| R|");
        EXPECT_TRUE(w.poi().list.CheckedAt(0) && w.poi().list.CheckedAt(2) && !w.poi().list.CheckedAt(1));
        EXPECT_FALSE(w.main.isWindowModified());
        EXPECT_FALSE(undo->isEnabled());
        EXPECT_TRUE(redo->isEnabled());
        QTest::keyClick(&w.main, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(w.texts(), "Q|");
        EXPECT_TRUE(w.control("bSave")->isEnabled());
        auto* edit = w.main.findChild<QMenu*>("mEdit");
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->actions().contains(undo) && edit->actions().contains(redo));
    }
}

// A list's letter key runs its command and goes no further: the type-ahead search does not move
// the current row to an entry starting with that letter.
TEST(MainWindow, ListKeysDoNotReachTheTypeAheadSearch) {
    Window w;
    w.files.answers = {writePOIFile(w.dir, "in.ov2", {{"apple", "", 1, 1}, {"cherry", "", 2, 2}})};
    w.click("bOpen");
    auto* list = w.control<QAbstractItemView>("lvJson");
    list->setCurrentIndex(list->model()->index(0, 0));
    w.messages.answers = {false};
    w.key("lvJson", Qt::Key_C);
    EXPECT_EQ(w.messages.take(), QStringList{"confirm rsCopyPOIs"});
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_EQ(list->model()->index(1, 0).data(Qt::AccessibleDescriptionRole).toString(), QString());
}

// The find fields: typing filters the list and the count, Ctrl+F comes to the field of the list
// that has the focus (the input list's otherwise), Escape empties it; in the window's language.
TEST(MainWindow, FindFieldsFilterTheirListAndEscapeEmptiesThem) {
    for (const char* language : {"de", "en", "fr"}) {
        SCOPED_TRACE(language);
        POIWindow w({{"Caf\xE9 Nord", "", 1, 1}, {"Bar", "", 2, 2}, {"Cafe Sud", "7", 3, 3}},
                    QString::fromLatin1(language));
        auto* find = w.control<QLineEdit>("eFindPOI");
        ASSERT_NE(find, nullptr);
        EXPECT_EQ(find->placeholderText(), FindText(QString::fromLatin1(language)));
        EXPECT_FALSE(find->accessibleName().isEmpty());
        EXPECT_EQ(find->accessibleDescription(), QStringLiteral("eFindPOI"));
        w.key("lvPOI", Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), find);
        QTest::keyClicks(find, QStringLiteral("CAFE"));
        EXPECT_EQ(w.text("lcPOI"), QStringLiteral("2 / 3"));
        auto* list = w.control<QAbstractItemView>("lvPOI");
        EXPECT_EQ(list->model()->rowCount(), 2);
        w.click("bAllPOI");
        EXPECT_FALSE(w.poi().list.CheckedAt(1)) << "Bar is hidden";
        QTest::keyClick(find, Qt::Key_Escape);
        EXPECT_TRUE(find->text().isEmpty());
        EXPECT_EQ(w.text("lcPOI"), QStringLiteral("3"));
        EXPECT_EQ(list->model()->rowCount(), 3);
        w.key("bPOI", Qt::Key_F, Qt::ControlModifier); // the POI pane, yet no list: the input side's
        EXPECT_EQ(QApplication::focusWidget(), w.control("eFindJSON"));
        w.key("lvJson", Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), w.control("eFindJSON"));
    }
}

// The POI list's code page drop-down: a choice reads the names in that page, as one step that the
// Edit menu names and takes back; the drop-down follows.
TEST(MainWindow, CodePageDropDownRedecodesThePOIList) {
    POIWindow w({{"\xC1\xE8\xDE\xED\xE1", "", 1, 1}});
    auto* box = w.control<QComboBox>("cbCodePagePOI");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentData().toInt(), 1252);
    EXPECT_EQ(box->accessibleDescription(), QStringLiteral("cbCodePagePOI"));
    const int greek = box->findData(1253);
    ASSERT_GE(greek, 0);
    EXPECT_EQ(box->itemText(greek), QStringLiteral("Greek (1253)"));
    EXPECT_GE(box->findData(kUtf8CodePage), 0);
    box->setCurrentIndex(greek);
    emit box->activated(greek);
    EXPECT_EQ(w.texts(), QString::fromUtf16(u"Αθήνα|"));
    auto* undo = w.main.findChild<QAction*>("aUndo");
    EXPECT_TRUE(undo->text().contains(u"1253"));
    undo->trigger();
    EXPECT_EQ(box->currentData().toInt(), 1252);
    EXPECT_EQ(w.texts(), QString::fromUtf16(u"ÁèÞíá|"));
}

// An OV2 file whose names read as Greek: a note under the drop-down offers the page, in the
// window's language, above the list; one click takes it as the drop-down's step, whose undo offers
// it again; closing the note ends the offer.
TEST(MainWindow, CodePageNoteOffersThePageTheNamesSuggest) {
    POIWindow w({{"\xC1\xE8\xDE\xED\xE1", "", 1, 1}, {"\xD0\xDC\xF4\xF1\xE1", "", 2, 2}}, QStringLiteral("de"));
    w.main.show();
    auto* note = w.control<TCodePageNote>("pCodePageNotePOI");
    auto* list = w.control<QWidget>("lvPOI");
    ASSERT_TRUE(note && list);
    ASSERT_TRUE(note->isVisible());
    EXPECT_FALSE(w.control<TCodePageNote>("pCodePageNoteJSON")->isVisible());
    EXPECT_EQ(note->accessibleName(), QStringLiteral("Die Namen sehen nach Griechisch (1253) aus"));
    EXPECT_EQ(note->UseButton()->text(), QStringLiteral("Verwenden"));
    EXPECT_GE(list->geometry().top(), note->geometry().bottom()) << "the note covers no row";
    EXPECT_EQ(w.poi().list.CodePage(), 1252) << "offered, not taken";
    EXPECT_EQ(w.control<QComboBox>("cbCodePagePOI")->nextInFocusChain(), note->UseButton());
    EXPECT_EQ(note->CloseButton()->nextInFocusChain(), list);
    note->UseButton()->click();
    EXPECT_EQ(w.texts(), QString::fromUtf16(u"Αθήνα| Πάτρα|"));
    EXPECT_EQ(w.control<QComboBox>("cbCodePagePOI")->currentData().toInt(), 1253);
    EXPECT_FALSE(note->isVisible());
    w.main.findChild<QAction*>("aUndo")->trigger();
    EXPECT_EQ(w.poi().list.CodePage(), 1252);
    EXPECT_TRUE(note->isVisible());
    note->CloseButton()->click();
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(list->geometry().top(), note->geometry().top());
    EXPECT_EQ(w.poi().list.CodePage(), 1252);
}

// The shell's windows, noted as they are asked for.
struct NotedShell : TShellWindows {
    QStringList log;
    void ShowInfo(const TShellContext&) override { log << "info"; }
    void ShowHelp(const TShellContext&) override { log << "help"; }
    void CheckForNewVersion(const TShellContext&) override { log << "version"; }
};

// Every action of the table: a text in each language, its keys, and the command it runs. Both lists
// are loaded, so that every command is enabled; each asks something or changes something. A row's
// menu entry runs on the row its menu was opened on.
TEST(MainWindow, EveryActionOfTheTableHasTextsKeysAndACommand) {
    const QStringList keys = TLangStore::SourceList();
    QUrl opened;
    const auto opener = TMain::OpenUrl;
    TMain::OpenUrl = [&opened](const QUrl& url) {
        opened = url;
        return true;
    };
    for (const TActionRow& row : ActionTable()) {
        SCOPED_TRACE(row.name);
        if (row.textKind == TActionTextKind::Design) {
            const QString design = QString::fromUtf8(row.textKey);
            EXPECT_TRUE(keys.contains(design));
            for (const char* language : {"de", "en", "fr"}) {
                TLangStore store;
                store.SelectLanguage(QString::fromLatin1(language));
                EXPECT_FALSE(store.Translate(design).isEmpty()) << language;
            }
        }
        if (QByteArrayView(row.name) == "aQuit")
            continue; // closes the test's window; the File menu's test presses it
        // A language's choice is tried in a window of another language.
        const bool french = QByteArrayView(row.textKey) == "fr" && row.textKind == TActionTextKind::Language;
        POIWindow w({{"A", "", 1, 1}, {"B", "", 2, 2}}, QStringLiteral("fr"));
        if (french)
            w.main.SwitchLanguage(QStringLiteral("de"));
        w.files.answers = {writePOIFile(w.dir, "in.ov2", {{"A", "", 1, 1}, {"C", "", 3, 3}})};
        w.click("bOpen");
        w.messages.take();
        w.files.log.clear();
        w.check(0);
        if (row.scope == TActionScope::Map)
            w.poi().list.setCheckedAt(1, false); // the map's checks have a POI to check
        NotedShell shell;
        w.main.setShellWindows(&shell);
        auto* lvPOI = w.control<QListView>("lvPOI");
        lvPOI->setCurrentIndex(lvPOI->model()->index(0, 0));
        auto* action = w.main.findChild<QAction*>(QString::fromLatin1(row.name));
        ASSERT_NE(action, nullptr);
        EXPECT_FALSE(action->text().isEmpty());
        EXPECT_EQ(action->shortcuts().isEmpty(), row.keys.empty() && row.standard == QKeySequence::UnknownKey);
        if (row.textKind == TActionTextKind::Design) { // translated like the button that shares its text
            EXPECT_EQ(action->text(), w.main.MyLang.Translate(QString::fromUtf8(row.textKey)));
        }
        if (row.button) { // the button shows the action, and a click runs it
            EXPECT_TRUE(w.control<QPushButton>(row.button)->isEnabled() || !w.control(row.button)->isVisible());
        }
        const bool history = QByteArrayView(row.name) == "aUndo" || QByteArrayView(row.name) == "aRedo";
        ASSERT_TRUE(action->isEnabled() || history); // nothing to take back yet
        const int steps = w.main.State().History.count();
        const QDateTime saved = QFileInfo(w.poi().label).lastModified();
        const QString checks = w.texts() + QString::number(w.poi().list.CheckedCount());
        const QByteArray focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toLatin1() : "";
        // What else a command may change: the language, the checks of the View and language menus,
        // the map, the clipboard, the browser, and the choices the settings keep (the map's even
        // where the screen has no room to show it).
        QSettings settings(w.dir.path(QStringLiteral("pinmarq.conf")), QSettings::IniFormat);
        w.main.UseSettings(&settings);
        const auto shown = [&w, &opened, &settings] {
            QString s = w.main.MyLang.Language() + QString::number(w.main.MapDock()->isVisible()) +
                        QGuiApplication::clipboard()->text() + opened.toString();
            for (const TActionRow& r : ActionTable())
                s += QString::number(w.main.findChild<QAction*>(QString::fromLatin1(r.name))->isChecked());
            for (const QString& key : settings.allKeys())
                s += key + settings.value(key).toString();
            return s;
        };
        QGuiApplication::clipboard()->clear();
        opened.clear();
        w.main.MapDock()->hide();
        const QString before = shown();
        std::unique_ptr<QMenu> rowMenu;
        if (row.scope == TActionScope::Rows || row.scope == TActionScope::POIRows) {
            rowMenu.reset(w.main.RowMenu(true, 1));
            ASSERT_NE(rowMenu, nullptr);
            EXPECT_TRUE(rowMenu->actions().contains(action)) << "the menu shows the table's action";
        }
        std::unique_ptr<QMenu> mapMenu;
        if (row.scope == TActionScope::Map) {
            mapMenu.reset(w.main.MapMenu(QPoint(10, 10)));
            EXPECT_TRUE(mapMenu->actions().contains(action)) << "the menu shows the table's action";
        }
        w.messages.answers = {false};
        w.files.answers = {QString()};
        bool dialog = false; // a command with a dialog of its own shows it, here closed at once
        QTimer::singleShot(0, [&dialog] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog = true;
                d->reject();
            }
        });
        if (row.button && w.control<QPushButton>(row.button)->isVisible())
            w.click(row.button);
        else
            action->trigger();
        const QStringList asked = w.files.log + w.messages.log + shell.log;
        const bool changed = w.main.State().History.count() != steps ||
                             QFileInfo(w.poi().label).lastModified() != saved ||
                             w.texts() + QString::number(w.poi().list.CheckedCount()) != checks ||
                             (QApplication::focusWidget() && QApplication::focusWidget()->objectName().toLatin1() != focus) ||
                             shown() != before;
        EXPECT_TRUE(!asked.isEmpty() || changed || dialog || history) << "the action ran no command";
        if (QByteArrayView(row.name) == "aCopyCoordinates") {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), "0.00002, 0.00002") << "the row the menu was opened on";
        }
        QApplication::processEvents();
    }
    TMain::OpenUrl = opener;
}

// Every entry of the window's menus, of a row's menu on either side, of the map's menu and of the
// window's own context menu is an action of the table, the very one the window holds under its name; and
// every row of the table that names a menu is found there. No command lives outside the table.
TEST(MainWindow, EveryMenuEntryIsAnActionOfTheTable) {
    POIWindow w({{"P", "", 1, 1}});
    w.main.OpenDumpFile(writePOIFile(w.dir, "in.ov2", {{"A", "", 1, 1}}));
    w.messages.take();
    QStringList names;
    for (const TActionRow& row : ActionTable())
        names << QString::fromLatin1(row.name);
    std::map<QString, QList<QAction*>> entries; // by menu
    const std::function<void(const QString&, const QList<QAction*>&)> collect = [&](const QString& menu,
                                                                                     const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->isSeparator())
                continue;
            if (QMenu* sub = a->menu()) {
                if (sub->objectName() != "mRecent") // its entries are the files opened last, each opening its own
                    collect(sub->objectName(), sub->actions());
                continue;
            }
            entries[menu] << a;
        }
    };
    collect(QStringLiteral("menuBar"), w.main.menuBar()->actions());
    const std::unique_ptr<QMenu> inputRow(w.main.RowMenu(false, 0)), poiRow(w.main.RowMenu(true, 0));
    const std::unique_ptr<QMenu> popup(w.main.createPopupMenu()); // the window's own, over the dock's title
    const std::unique_ptr<QMenu> map(w.main.MapMenu(QPoint(10, 10)));
    ASSERT_TRUE(inputRow && poiRow && popup && map);
    collect(QStringLiteral("mRow"), inputRow->actions());
    collect(QStringLiteral("mRow"), poiRow->actions());
    collect(QStringLiteral("mMap"), map->actions());
    collect(QStringLiteral("popup"), popup->actions());
    EXPECT_TRUE(entries.count(QStringLiteral("menuBar")) == 0) << "the menu bar holds menus only";
    int count = 0;
    for (const auto& [menu, actions] : entries) {
        for (QAction* a : actions) {
            SCOPED_TRACE(QString(menu + u' ' + a->objectName() + u' ' + a->text()).toStdString());
            EXPECT_TRUE(names.contains(a->objectName()));
            EXPECT_EQ(w.main.findChild<QAction*>(a->objectName()), a) << "a copy, not the window's action";
            ++count;
        }
    }
    EXPECT_GE(count, 20);
    for (const TActionRow& row : ActionTable()) {
        if (!row.menu)
            continue;
        SCOPED_TRACE(row.name);
        auto* a = w.main.findChild<QAction*>(QString::fromLatin1(row.name));
        EXPECT_TRUE(entries[QString::fromLatin1(row.menu)].contains(a)) << "not in " << row.menu;
    }
}

// A row's own menu: the web map's address, the coordinates on the clipboard, and deleting that row
// alone (undoable); a point clicked on the map makes its row current.
TEST(MapAndRowMenu, RowMenuAndMapClicks) {
    POIWindow w({{"P", "a", 1340495, 5252001}, {"Q", "b", -15792750, 2130000}});
    QUrl opened;
    const auto opener = TMain::OpenUrl;
    TMain::OpenUrl = [&opened](const QUrl& url) {
        opened = url;
        return true;
    };
    QMenu* menu = w.main.RowMenu(true, 0);
    ASSERT_NE(menu, nullptr);
    const auto entry = [menu](const char* name) {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1StringView(name))
                return a;
        ADD_FAILURE() << name << " is not in the row's menu";
        return new QAction(menu);
    };
    entry("aOpenWebMap")->trigger();
    EXPECT_EQ(opened.toString(), "https://www.openstreetmap.org/?mlat=52.52001&mlon=13.40495#map=17/52.52001/13.40495");
    entry("aCopyCoordinates")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "52.52001, 13.40495");
    entry("aDeleteRow")->trigger();
    EXPECT_EQ(w.messages.take(), QStringList{"confirm rsDeletePOIs"});
    EXPECT_EQ(w.texts(), "Q|b");
    w.main.State().History.undo();
    EXPECT_EQ(w.texts(), "P|a Q|b");
    delete menu;
    TMain::OpenUrl = opener;
    EXPECT_EQ(w.main.RowMenu(false, 0), nullptr); // no input list

    auto* map = w.main.findChild<QWidget*>("mapView");
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->accessibleName().isEmpty());
    emit w.main.MapDock()->Map()->pointActivated(1, 1);
    auto* poiList = w.control<QAbstractItemView>("lvPOI");
    EXPECT_EQ(poiList->currentIndex().row(), 1);
    // The clicked point's row is the highlighted one, until another row becomes current.
    EXPECT_EQ(poiList->selectionModel()->selectedIndexes(), QModelIndexList{poiList->currentIndex()});
    poiList->setFocus();
    QTest::keyClick(poiList, Qt::Key_Up);
    EXPECT_EQ(poiList->currentIndex().row(), 0);
    EXPECT_TRUE(poiList->selectionModel()->selectedIndexes().isEmpty());
}

// Hiding the map leaves the rest of the window as it is: the panes and their minimum sizes.
TEST(MapAndRowMenu, AHiddenMapChangesNothingElse) {
    Window w;
    auto* show = w.main.findChild<QAction*>("aShowMap");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->shortcut(), QKeySequence(Qt::Key_F9));
    show->setChecked(false);
    QApplication::processEvents();
    const QSize minimum = w.main.minimumSize();
    const QSize paneMinimum = w.control("pPOI")->minimumSizeHint();
    w.main.resize(700, 500);
    QApplication::processEvents();
    const QList<int> sizes = w.control<QSplitter>("Splitter1")->sizes();
    show->setChecked(true);
    show->setChecked(false);
    QApplication::processEvents();
    EXPECT_EQ(w.main.minimumSize(), minimum);
    EXPECT_EQ(w.control("pPOI")->minimumSizeHint(), paneMinimum);
    EXPECT_EQ(w.control<QSplitter>("Splitter1")->sizes(), sizes);
    EXPECT_FALSE(w.main.findChild<QWidget*>("mapView")->isVisible());
}

// The map never takes a list's room: in a narrow window it goes (its View entry unchecked), in a
// wider one it takes only what the lists leave; F9 in a narrow window first widens the window as
// far as the screen allows.
TEST(MapAndRowMenu, TheMapGivesWayToTheLists) {
    for (const int width : {640, 698, 900, 1200, 1400}) {
        SCOPED_TRACE(width);
        Window w;
        auto* show = w.main.findChild<QAction*>("aShowMap");
        if (!show->isChecked())
            show->trigger();
        w.main.resize(width, 500);
        QApplication::processEvents();
        QApplication::processEvents();
        const QWidget* dock = w.main.MapDock();
        EXPECT_EQ(show->isChecked(), dock->isVisible());
        EXPECT_GE(w.main.centralWidget()->width(), TMain::minimumWidth);
        EXPECT_GE(w.control("pPOI")->width(), TMain::minimumPOIPaneWidth);
        if (dock->isVisible()) {
            EXPECT_LE(dock->width() + w.main.centralWidget()->width(), w.main.width());
        }
        // Shown again by the user: the window grows where the screen lets it, the lists keep their room.
        if (!show->isChecked()) {
            show->trigger();
            QApplication::processEvents();
            QApplication::processEvents();
            EXPECT_GE(w.main.centralWidget()->width(), TMain::minimumWidth);
            EXPECT_EQ(show->isChecked(), dock->isVisible());
            const QRect screen = w.main.screen()->availableGeometry();
            if (screen.width() >= 1200) {
                EXPECT_TRUE(dock->isVisible());
            }
        }
    }
    // Each way the map may come to a window with little room for it: both lists keep at least their
    // minimum widths and the input pane its width unless the POI pane needs some of it, every control
    // of both panes stays whole in the window, and the map takes none of their room. (The target runs
    // this once more on a screen of 1280 x 800, at its own scale and at twice that.)
    const struct {
        const char* path;
        QSize start; // empty: the window's own first size
        bool mapAtStart;
        int narrowTo; // 0: not narrowed
        bool f9;
    } paths[] = {
        {"narrowed to the smallest width with the map", {}, true, TMain::minimumWidth, false},
        {"started at the smallest width with the map", {TMain::minimumWidth, 480}, true, 0, false},
        {"F9 a little wider", {700, 500}, false, 0, true},
        {"started as large as the screen allows, with the map", {4000, 3000}, true, 0, false},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        TScriptedMessages messages;
        TScriptedFiles files;
        TMain main(&messages, &files);
        main.FormCreate(QStringLiteral("de"), QStringLiteral("1.2.3"));
        main.MapDock()->setVisible(p.mapAtStart);
        if (!p.start.isEmpty())
            main.resize(p.start);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        const auto* splitter = main.findChild<QSplitter*>("Splitter1");
        const QList<int> before = splitter->sizes();
        if (p.narrowTo)
            main.resize(p.narrowTo, main.height());
        if (p.f9)
            main.findChild<QAction*>("aShowMap")->trigger();
        QApplication::processEvents();
        QApplication::processEvents();
        const QList<int> sizes = splitter->sizes();
        const int lists = splitter->width() - splitter->handleWidth();
        SCOPED_TRACE(
            QString("window %1, panes %2 + %3").arg(main.width()).arg(sizes[0]).arg(sizes[1]).toStdString());
        EXPECT_GE(sizes[0], TMain::minimumInputPaneWidth);
        EXPECT_GE(sizes[1], TMain::minimumPOIPaneWidth);
        EXPECT_EQ(sizes[0], std::min(TSidePane::DesignSize().width(), lists - TMain::minimumPOIPaneWidth));
        const QWidget* dock = main.MapDock();
        if (p.f9 && dock->isVisible()) {
            EXPECT_EQ(sizes, before); // what the window grew by is the map's
        }
        const QRect dockPlace = dock->isVisible() ? dock->geometry() : QRect();
        for (const char* name : {"pDump", "pPOI"}) {
            const auto* pane = main.findChild<QWidget*>(name);
            const QRect paneRect(pane->mapTo(&main, QPoint(0, 0)), pane->size());
            EXPECT_FALSE(paneRect.intersects(dockPlace)) << name;
            for (const QWidget* c : pane->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!c->isVisible())
                    continue;
                const QRect r(c->mapTo(&main, QPoint(0, 0)), c->size());
                EXPECT_TRUE(paneRect.contains(r) && main.rect().contains(r))
                    << name << " " << c->objectName().toStdString() << " at " << r.x() << "," << r.y() << " "
                    << r.width() << "x" << r.height();
            }
        }
    }
}

// Whether the map shows is kept with the rest of the window's settings, in the one settings file,
// and a new window starts as the user left it.
TEST(MapAndRowMenu, ShownStateIsKeptInTheWindowsSettings) {
    QSettings stray(QStringLiteral("pinmarq"), QStringLiteral("pinmarq"));
    stray.clear();
    stray.sync();
    TempDir dir;
    QSettings settings(dir.path(QStringLiteral("pinmarq.conf")), QSettings::IniFormat);
    for (const bool shown : {false, true, false}) {
        Window w;
        w.main.UseSettings(&settings);
        auto* show = w.main.findChild<QAction*>("aShowMap");
        if (show->isChecked() != shown)
            show->trigger(); // as a click or F9 does
        EXPECT_EQ(settings.value(QStringLiteral("map/shown")).toBool(), shown);
        Window next;
        next.main.UseSettings(&settings);
        EXPECT_EQ(next.main.findChild<QAction*>("aShowMap")->isChecked(), shown);
    }
    QSettings second(QStringLiteral("pinmarq"), QStringLiteral("pinmarq"));
    EXPECT_FALSE(second.contains(QStringLiteral("map/shown")));
}

// "Send to device…" in the File menu opens the SendDevice dialog over a POI list, and says there is
// nothing to send without one.
TEST(MainWindow, SendToDeviceFromTheFileMenu) {
    Window empty;
    auto* send = empty.main.findChild<QAction*>("aSendDevice");
    ASSERT_NE(send, nullptr);
    send->trigger();
    EXPECT_EQ(empty.messages.take(), QStringList{"information rsNoPOISave"});
    POIWindow w({{"P", "", 1, 1}});
    QString shown;
    whenModal([&shown](QWidget* dialog) {
        shown = dialog->objectName();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    w.main.findChild<QAction*>("aSendDevice")->trigger();
    EXPECT_EQ(shown, "SendDevice");
    EXPECT_TRUE(w.messages.take().isEmpty()); // cancelled: nothing said
}

// Under a find filter the map and a row's menu still mean the entry the user points at: the map
// counts every entry, the list only those shown.
TEST(MapAndRowMenu, PointingUnderAFilter) {
    POIWindow w({{"Alpha", "", 1, 1}, {"Beta", "", 2, 2}, {"Bravo", "", 3, 3}});
    w.control<QLineEdit>("eFindPOI")->setText("br");
    auto* list = w.control<QAbstractItemView>("lvPOI");
    ASSERT_EQ(list->model()->rowCount(), 1);
    emit w.main.MapDock()->Map()->pointActivated(1, 2); // Bravo, the third entry
    EXPECT_EQ(list->currentIndex().row(), 0);
    list->setCurrentIndex(QModelIndex());
    emit w.main.MapDock()->Map()->pointActivated(1, 0); // Alpha, hidden by the filter
    EXPECT_FALSE(list->currentIndex().isValid());
}
