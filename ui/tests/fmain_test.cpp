// The tables below hold many ASCII texts; spelling each out as QStringLiteral would hide them.
#undef QT_NO_CAST_FROM_ASCII

#include "codepage.h"
#include "fmain.h"
#include "langtemplate.h"
#include "scripted_dialogs.h"
#include "side_files.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Window {
    TScriptedMessages messages;
    TScriptedFiles files;
    TMain main{&messages, &files};
    TempDir dir;

    explicit Window(const std::optional<QString>& language = std::nullopt) {
        SetSystemCodePage(1252);
        main.FormCreate(language, QStringLiteral("1.2.3"));
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
    template <class W = QWidget> W* control(const char* name) {
        W* w = main.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* label) { return control<QLabel>(label)->text(); }
    void click(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    void key(const char* list, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* w = control(list);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(w, &press);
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
        const char* text;
        Qt::KeyboardModifiers modifiers;
        const char* expected; // what the command asked first, or "" when nothing ran
    } cases[] = {
        {"lvJson", Qt::Key_O, "o", {}, "open Please select your mydrive backup file"},
        {"lvJson", Qt::Key_O, "O", Qt::ShiftModifier, ""},
        {"lvJson", Qt::Key_O, "\x0f", Qt::ControlModifier, "open Please select your mydrive backup file"},
        {"lvJson", Qt::Key_C, "c", {}, "confirm rsCopyPOIs"},
        {"lvJson", Qt::Key_F5, "", {}, "confirm rsCopyPOIs"},
        {"lvJson", Qt::Key_S, "s", {}, ""},
        {"lvJson", Qt::Key_Delete, "", {}, ""},
        {"lvPOI", Qt::Key_O, "o", {}, "open Please select your poi file"},
        {"lvPOI", Qt::Key_O, "O", Qt::ShiftModifier, ""},
        {"lvPOI", Qt::Key_S, "s", {}, "information rsNoPOISave"},
        {"lvPOI", Qt::Key_Delete, "", {}, "confirm rsDeletePOIs"},
        {"lvPOI", Qt::Key_C, "c", {}, ""},
        {"lvPOI", Qt::Key_F5, "", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.text + " " + std::to_string(c.key));
        Window w;
        w.messages.answers = {false, false};
        w.key(c.list, c.key, QString::fromLatin1(c.text), c.modifiers);
        const QStringList asked = w.files.log + w.messages.log;
        EXPECT_EQ(asked.value(0), QString::fromLatin1(c.expected));
    }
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

int main(int argc, char** argv) {
    // Before QApplication, so that test discovery works without a display too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
