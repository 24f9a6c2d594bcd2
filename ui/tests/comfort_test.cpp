// The window's everyday comfort: dialogs that follow the user's choices, labels that show whole,
// a window that fits its screen.
#include "codepage.h"
#include "countlabel.h"
#include "filemenu.h"
#include "fmain.h"
#include "mainstate.h"
#include "pathlabel.h"
#include "qtdialogs.h"
#include "qttranslations.h"
#include "renamepreviewview.h"
#include "scripted_dialogs.h"
#include "side_files.h"
#include "temp_dir.h"
#include "test_window.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSplitter>
#include <QImage>
#include <QPalette>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QListView>
#include <QHeaderView>
#include <gtest/gtest.h>

namespace {

// Runs `answer` on the file dialog the chooser opens, once it shows.
void answerFileDialog(const std::function<void(QFileDialog*)>& answer) {
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

using Window = TTestWindow;

} // namespace

TEST(SaveDialog, TheChosenFileTypeGivesATypedNameItsExtension) {
    TempDir dir;
    const struct {
        int filter;      // 0 OV2, 1 GPX
        QString typed;
        QString saved;
    } cases[] = {
        {1, QStringLiteral("out2"), QStringLiteral("out2.gpx")},
        {0, QStringLiteral("out3"), QStringLiteral("out3.ov2")},
        {1, QStringLiteral("out4.ov2"), QStringLiteral("out4.ov2")}, // a typed extension decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        TQtFileChooser chooser(nullptr);
        answerFileDialog([&](QFileDialog* dialog) {
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            types->setCurrentIndex(c.filter);
            emit types->textActivated(types->currentText()); // as a user's choice does
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(c.typed);
            static_cast<QDialog*>(dialog)->accept(); // as OK does
        });
        const QString chosen = chooser.SaveFile(TMainState::POISaveDialog(), dir.path(QStringLiteral("p.ov2")));
        EXPECT_EQ(QFileInfo(chosen).fileName(), c.saved);
    }
}

TEST(SaveDialog, SuffixOfNameFilter) {
    EXPECT_EQ(SuffixOfNameFilter(QStringLiteral("Garmin POI (.gpx) (*.gpx)")), QStringLiteral("gpx"));
    EXPECT_EQ(SuffixOfNameFilter(QStringLiteral("TomTom Dump (.txt, .gz) (*.txt *.gz)")), QStringLiteral("txt"));
    EXPECT_EQ(SuffixOfNameFilter(QStringLiteral("All (*)")), QString());
    EXPECT_EQ(SuffixOfNameFilter(QStringLiteral("no masks")), QString());
}

// A count of nine digits, and the "shown / total" form, show whole beside the sort toggles, in every
// language, at the window's smallest size and at its first.
TEST(CountLabel, LargeCountsShowWholeAndRightAligned) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr")}) {
        Window w(language);
        for (const QSize size : {QSize(TMain::minimumWidth, TMain::minimumHeight), w.main.size()}) {
            w.main.resize(size);
            QApplication::processEvents();
            const std::pair<const char*, const char*> rows[] = {{"lcJSON", "bSortJSONName"},
                                                                {"lcPOI", "lSortPOIName"}};
            for (const auto& [label, toggle] : rows) {
                auto* count = w.control<TCountLabel>(label);
                ASSERT_NE(count, nullptr);
                const QRect toggleRect = w.control(toggle)->geometry();
                for (const QString& text : {QStringLiteral("1000000"), QStringLiteral("123456789"),
                                           QStringLiteral("123456789 / 987654321")}) {
                    SCOPED_TRACE(QString(language + u" " + QLatin1StringView(label) + u" " + text).toStdString());
                    count->setText(text);
                    EXPECT_FALSE(count->geometry().intersects(toggleRect));
                    EXPECT_LE(count->geometry().right(), count->parentWidget()->width());
                    // Whole, in the label's own font.
                    EXPECT_EQ(count->FittedFont(text), count->font());
                    EXPECT_LE(count->fontMetrics().horizontalAdvance(text), count->contentsRect().width());
                    EXPECT_TRUE(count->alignment() & Qt::AlignRight);
                }
            }
        }
    }
}

namespace {

// Lines that count how often they are asked for.
class CountingLines : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    mutable int asked = 0;
    QVariant data(const QModelIndex& index, int role) const override {
        ++asked;
        return QStringListModel::data(index, role);
    }
};

} // namespace

// The rename preview asks only for the lines it shows, however many there are, also after a change
// of every line and when scrolled to the end.
TEST(RenamePreviewView, AsksForTheLinesOnScreenOnly) {
    QStringList texts;
    for (int i = 0; i < 200000; ++i)
        texts << QStringLiteral("Line %1").arg(i);
    CountingLines lines(texts);
    TRenamePreviewView view;
    view.resize(300, 200);
    view.setModel(&lines);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Showing measures and draws the lines on screen a few times over; a change, once or twice.
    EXPECT_LE(lines.asked, 10 * (view.LinesShown() + 2));
    const int bound = 3 * (view.LinesShown() + 2);
    lines.asked = 0;
    emit lines.dataChanged(lines.index(0), lines.index(texts.size() - 1));
    QApplication::processEvents();
    EXPECT_GT(lines.asked, 0);
    EXPECT_LE(lines.asked, bound);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    EXPECT_EQ(view.FirstShown() + view.LinesShown(), texts.size()); // the last line is reachable
}

// A window larger than the screen, as at scale 2 on a small screen, opens within the screen's
// available area, its title bar on screen.
TEST(MainWindow, FirstShowFitsTheScreen) {
    for (const QSize asked : {QSize(4000, 3000), QSize(700, 3000), QSize(698, 520)}) {
        SCOPED_TRACE(std::to_string(asked.width()) + "x" + std::to_string(asked.height()));
        TScriptedMessages messages;
        TScriptedFiles files;
        TMain main(&messages, &files);
        main.FormCreate(QStringLiteral("en"), QStringLiteral("1.2.3"));
        main.resize(asked);
        main.move(-500, -400);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        const QRect available = main.screen()->availableGeometry();
        ASSERT_GE(available.width(), TMain::minimumWidth);
        EXPECT_TRUE(available.contains(main.frameGeometry()))
            << main.frameGeometry().x() << "," << main.frameGeometry().y() << " " << main.frameGeometry().width()
            << "x" << main.frameGeometry().height();
        EXPECT_GE(main.frameGeometry().top(), available.top());
        if (asked.width() <= available.width() && asked.height() <= available.height()) {
            EXPECT_EQ(main.size(), asked); // a window that fits keeps its size
        }
    }
}

namespace {

QPalette darkPalette() {
    QPalette p;
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Window, QColor(0x20, 0x20, 0x20)},     {QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0)},
        {QPalette::Base, QColor(0x10, 0x10, 0x10)},       {QPalette::Text, QColor(0xF0, 0xF0, 0xF0)},
        {QPalette::Button, QColor(0x30, 0x30, 0x30)},     {QPalette::ButtonText, QColor(0xF0, 0xF0, 0xF0)},
        {QPalette::Highlight, QColor(0x3A, 0x6E, 0xA5)}, {QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF)},
    };
    for (const auto& [role, colour] : roles)
        p.setColor(role, colour);
    return p;
}

// The lightness of the most opaque pixels of an icon at 18 pixels: its shape's colour.
int shapeLightness(const QIcon& icon) {
    const QImage image = icon.pixmap(QSize(18, 18)).toImage().convertToFormat(QImage::Format_ARGB32);
    int best = -1, lightness = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.alpha() > best) {
                best = c.alpha();
                lightness = c.lightness();
            }
    return lightness;
}

// The mean colour of a widget's face, as drawn.
QColor face(QWidget* w) {
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
        for (int x = 2; x < image.width() - 2; ++x, ++n) {
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

} // namespace

// The icons take the palette's text colour, at start and when the palette changes, and a pressed
// sort toggle can be told from the other in a dark palette as in a light one.
TEST(MainWindow, IconsAndPressedTogglesFollowThePalette) {
    const QPalette original = QApplication::palette();
    Window w(QStringLiteral("en"));
    EXPECT_LT(shapeLightness(w.control<QPushButton>("bAllJSON")->icon()), 100); // light palette: dark icons
    for (const QPalette& palette : {darkPalette(), original}) {
        const bool dark = palette.color(QPalette::Window).lightness() < 128;
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(palette);
        // The widgets learn of the change from posted events; the icons follow after them.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        for (const char* button : {"bAllJSON", "bNonePOI", "bOpen"}) {
            const int lightness = shapeLightness(w.control<QPushButton>(button)->icon());
            if (dark)
                EXPECT_GT(lightness, 180) << button;
            else
                EXPECT_LT(lightness, 100) << button;
        }
        auto* pressed = w.control<QPushButton>("bSortJSONOrder");
        auto* other = w.control<QPushButton>("bSortJSONName");
        for (QPushButton* toggle : {pressed, other})
            toggle->setEnabled(true);
        pressed->setChecked(true);
        other->setChecked(false);
        EXPECT_GT(distance(face(pressed), face(other)), 60)
            << face(pressed).name().toStdString() << " " << face(other).name().toStdString();
    }
    QApplication::setPalette(original);
}

// The File menu comes first; files opened on either side are listed newest first, each opening on
// its side again, at most ten, a missing one greyed with its path as tooltip; the list, the
// window's size and the splitter are kept in the settings for the next start.
TEST(FileMenu, RecentFilesAndTheWindowAreRemembered) {
    TempDir dir;
    QSettings settings(dir.path(QStringLiteral("pinmarq.ini")), QSettings::IniFormat);
    const QString input = writePOIFile(dir, QStringLiteral("input.ov2"), {{"A", "", 1, 1}});
    const QString pois = writePOIFile(dir, QStringLiteral("pois.gpx"), {{"B", "", 2, 2}});
    QSize size;
    QList<int> splitterSizes;
    {
        Window w(QStringLiteral("de"));
        w.main.UseSettings(&settings);
        QMenu* first = w.main.menuBar()->actions().first()->menu();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->objectName(), QStringLiteral("mFile"));
        EXPECT_EQ(first->title(), QStringLiteral("&Datei"));
        EXPECT_EQ(w.control<QAction>("aQuit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        w.main.OpenDumpFile(input);
        w.main.OpenPOIFile(pois);
        const std::vector<TRecentFile> expected = {{pois, true}, {input, false}};
        EXPECT_EQ(w.main.FileMenu()->Recent().Files(), expected);

        auto* recent = w.control<QMenu>("mRecent");
        emit recent->aboutToShow();
        ASSERT_EQ(recent->actions().size(), 2);
        EXPECT_EQ(recent->actions()[0]->toolTip(), pois);
        EXPECT_TRUE(recent->actions()[1]->isEnabled());
        // The input file, chosen from the list, opens on the input side again.
        w.main.State().Dump.label.clear();
        recent->actions()[1]->trigger();
        EXPECT_EQ(w.main.State().Dump.label, input);
        EXPECT_TRUE(w.main.State().POI.loaded);

        w.main.resize(760, 500);
        w.control<QSplitter>("Splitter1")->setSizes({360, 392});
        QApplication::processEvents();
        size = w.main.size();
        splitterSizes = w.control<QSplitter>("Splitter1")->sizes();
        w.main.close();
    }
    QFile::remove(input);
    {
        TScriptedMessages messages;
        TScriptedFiles files;
        TMain again(&messages, &files);
        again.FormCreate(QStringLiteral("en"), QStringLiteral("1.2.3"));
        again.UseSettings(&settings);
        again.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
        EXPECT_EQ(again.size(), size);
        EXPECT_EQ(again.findChild<QSplitter*>(QStringLiteral("Splitter1"))->sizes(), splitterSizes);
        auto* recent = again.findChild<QMenu*>(QStringLiteral("mRecent"));
        emit recent->aboutToShow();
        ASSERT_EQ(recent->actions().size(), 2);
        // The input file, opened last, first; gone now: greyed, its path in the tooltip.
        EXPECT_FALSE(recent->actions()[0]->isEnabled());
        EXPECT_EQ(recent->actions()[0]->toolTip(), input);
        EXPECT_TRUE(recent->actions()[1]->isEnabled());
    }
}

TEST(FileMenu, AtMostTenRecentFilesNewestFirst) {
    TRecentFiles recent;
    for (int i = 0; i < 12; ++i)
        recent.Add(QString::number(i), i % 2 == 1);
    recent.Add(QStringLiteral("5"), false); // again, now on the input side
    ASSERT_EQ(recent.Files().size(), size_t(TRecentFiles::kMaxFiles));
    EXPECT_EQ(recent.Files()[0], (TRecentFile{QStringLiteral("5"), false}));
    EXPECT_EQ(recent.Files()[1], (TRecentFile{QStringLiteral("11"), true}));
    EXPECT_EQ(recent.Files().back(), (TRecentFile{QStringLiteral("2"), false})); // "0" and "1" dropped
    TempDir dir;
    QSettings settings(dir.path(QStringLiteral("s.ini")), QSettings::IniFormat);
    recent.Save(settings);
    TRecentFiles loaded;
    loaded.Load(settings);
    EXPECT_EQ(loaded.Files(), recent.Files());
}

// A long path loses characters in the middle: its start and the file's name stay visible, and the
// tooltip holds it whole.
TEST(PathLabel, LongPathsKeepTheFileName) {
    TempDir dir;
    const QString deep = dir.path(QStringLiteral("a-rather-long-folder-name/and-another-one/and-a-third-one"));
    QDir().mkpath(deep);
    const QString file = writePOIFile(dir, QStringLiteral("a-rather-long-folder-name/and-another-one/"
                                                          "and-a-third-one/favourites.ov2"),
                                      {{"A", "", 1, 1}});
    Window w;
    w.main.OpenPOIFile(file);
    auto* label = w.control<TPathLabel>("lPOI");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->toolTip(), file);
    const QString shown = label->Shown();
    EXPECT_LT(shown.size(), file.size()) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("favourites.ov2"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(file.left(4))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
}

// Each side's open dialog starts in the folder of the file last chosen in it, also in a new
// chooser reading the same settings.
TEST(OpenDialogs, EachSideStartsInItsLastFolder) {
    TempDir dir;
    QDir().mkpath(dir.path(QStringLiteral("downloads")));
    QDir().mkpath(dir.path(QStringLiteral("device")));
    const QString download = dir.write(QStringLiteral("downloads/d.txt"), "{}");
    const QString pois = writePOIFile(dir, QStringLiteral("device/p.ov2"), {{"A", "", 1, 1}});
    QSettings settings(dir.path(QStringLiteral("s.ini")), QSettings::IniFormat);
    const auto pick = [](const QString& file, QString* startedIn) {
        answerFileDialog([file, startedIn](QFileDialog* dialog) {
            *startedIn = dialog->directory().absolutePath();
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept();
        });
    };
    QString started;
    {
        TQtFileChooser chooser(nullptr);
        chooser.setSettings(&settings);
        pick(download, &started);
        EXPECT_EQ(chooser.OpenFile(TMainState::DumpOpenDialog()), download);
        pick(pois, &started);
        EXPECT_EQ(chooser.OpenFile(TMainState::POIOpenDialog()), pois);
    }
    TQtFileChooser chooser(nullptr);
    chooser.setSettings(&settings);
    pick(download, &started);
    chooser.OpenFile(TMainState::DumpOpenDialog());
    EXPECT_EQ(started, QFileInfo(download).absolutePath());
    pick(pois, &started);
    chooser.OpenFile(TMainState::POIOpenDialog());
    EXPECT_EQ(started, QFileInfo(pois).absolutePath());
}

// Qt's own file dialog shows the size, type and date of a file whole, not cut to "562...tes", also
// where the widths it starts from are too narrow, and its places by their whole names.
TEST(OpenDialogs, TheFileListShowsItsColumnsWhole) {
    TempDir dir;
    QDir().mkpath(dir.path(QStringLiteral("downloads")));
    const QString download = dir.write(QStringLiteral("downloads/mydrive-account.txt"), QByteArray(562, '{'));
    QSettings settings(dir.path(QStringLiteral("s.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("folders/open-txt"), QFileInfo(download).absolutePath());
    // Qt's dialogs keep their column widths in settings of their own: none from an earlier run.
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));
    UseQtTranslations(QStringLiteral("fr")); // "Ordinateur", longer than "Computer"
    TQtFileChooser chooser(nullptr);
    chooser.setSettings(&settings);
    bool looked = false;
    answerFileDialog([&looked](QFileDialog* dialog) {
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(list, nullptr);
        // Widths Qt kept from another run, or its own first ones, may be too narrow for the font.
        for (int column = 1; column < list->header()->count(); ++column)
            list->header()->resizeSection(column, 30);
        auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
        ASSERT_NE(splitter, nullptr);
        splitter->setSizes({40, 800});
        const auto cut = [list] { // the texts of the file's columns that do not fit
            QStringList texts;
            const QModelIndex file = list->model()->index(0, 0, list->rootIndex());
            for (int column = 1; column < list->header()->count(); ++column) {
                const QString text = file.siblingAtColumn(column).data().toString();
                if (text.isEmpty() || list->fontMetrics().horizontalAdvance(text) >= list->columnWidth(column))
                    texts << text;
            }
            return texts;
        };
        // The folder is read in the background.
        for (int wait = 0; wait < 100 && (list->model()->rowCount(list->rootIndex()) == 0 || !cut().isEmpty());
             ++wait)
            QTest::qWait(20);
        ASSERT_EQ(list->model()->rowCount(list->rootIndex()), 1);
        EXPECT_EQ(cut(), QStringList());
        // The places beside the list ("Computer") show their names whole too.
        auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
        ASSERT_NE(places, nullptr);
        ASSERT_GT(places->model()->rowCount(), 0);
        for (int row = 0; row < places->model()->rowCount(); ++row) {
            const QModelIndex place = places->model()->index(row, 0);
            EXPECT_LE(places->sizeHintForIndex(place).width(), places->viewport()->width())
                << place.data().toString().toStdString();
        }
        looked = true;
        static_cast<QDialog*>(dialog)->reject();
    });
    chooser.OpenFile(TMainState::DumpOpenDialog());
    UseQtTranslations(QStringLiteral("en"));
    EXPECT_TRUE(looked);
}

// "New POI" in the Edit menu and Insert in the POI list open the edit dialog empty and append the
// POI checked; Return, F2 and a double click edit the current row; each is one step undo takes back.
TEST(MainWindow, NewPOIAndEditingARowFromTheList) {
    Window w(QStringLiteral("en"));
    const auto answer = [](const QString& name) {
        QTimer::singleShot(0, [name] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), QStringLiteral("EditPOI"));
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("eName"));
            edit->setText(name);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("bOK")), Qt::LeftButton);
        });
    };
    TSide& poi = w.main.State().POI;
    answer(QStringLiteral("First"));
    w.control<QAction>("aNewPOI")->trigger(); // no list yet: it is created
    ASSERT_TRUE(poi.records);
    ASSERT_EQ(poi.list.Count(), 1);
    EXPECT_EQ(poi.list.TextAt(0), QStringLiteral("First"));
    EXPECT_TRUE(poi.list.CheckedAt(0));

    auto* list = w.control<QAbstractItemView>("lvPOI");
    const auto focus = [&w, list] { // as after a click into the list: a key of the list is its own
        w.main.activateWindow();
        QApplication::setActiveWindow(&w.main);
        list->setFocus();
    };
    focus();
    answer(QStringLiteral("Second"));
    QTest::keyClick(list, Qt::Key_Insert);
    ASSERT_EQ(poi.list.Count(), 2);
    EXPECT_EQ(poi.list.TextAt(1), QStringLiteral("Second"));

    poi.list.UncheckAll();
    list->setCurrentIndex(list->model()->index(0, 0));
    const std::pair<int, const char*> keys[] = {{Qt::Key_Return, "Return"}, {Qt::Key_F2, "F2"}};
    for (const auto& [key, name] : keys) {
        answer(QString::fromLatin1(name));
        focus();
        QTest::keyClick(list, Qt::Key(key));
        EXPECT_EQ(poi.list.TextAt(0), QString::fromLatin1(name));
    }
    answer(QStringLiteral("Clicked"));
    emit list->doubleClicked(list->model()->index(1, 0));
    EXPECT_EQ(poi.list.TextAt(1), QStringLiteral("Clicked"));
    EXPECT_EQ(w.main.State().History.count(), 5);
    w.main.State().History.undo();
    EXPECT_EQ(poi.list.TextAt(1), QStringLiteral("Second"));
}

// The icon-only buttons have a tooltip and an accessible name in the window's language.
TEST(MainWindow, IconOnlyButtonsAreNamedInTheUsersLanguage) {
    const struct {
        const char* language;
        const char* all;
        const char* none;
    } cases[] = {{"en", "Check all", "Check none"},
                 {"de", "Alle auswählen", "Keine auswählen"},
                 {"fr", "Tout cocher", "Tout décocher"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Window w(QString::fromLatin1(c.language));
        for (const char* button : {"bAllJSON", "bAllPOI", "bNoneJSON", "bNonePOI"}) {
            const QString expected = QString::fromUtf8(QByteArrayView(button).contains("All") ? c.all : c.none);
            EXPECT_EQ(w.control(button)->accessibleName(), expected) << button;
            EXPECT_EQ(w.control(button)->toolTip(), expected) << button;
        }
    }
}

// Started with "lang=" (or a language kept from the menu) the menu ticks that language; started
// without one it ticks the system's.
TEST(LanguageMenu, TicksTheLanguageChosenAtStart) {
    for (const char* code : {"de", "fr", "en"}) {
        SCOPED_TRACE(code);
        Window w(QString::fromLatin1(code));
        for (QAction* a : w.control<QMenu>("mLanguage")->actions())
            EXPECT_EQ(a->isChecked(), a->data().toString() == QLatin1StringView(code)) << a->objectName().toStdString();
    }
    Window system;
    EXPECT_TRUE(system.control<QAction>("aLanguageSystem")->isChecked());
    EXPECT_FALSE(system.control<QAction>("aLanguageEn")->isChecked());
}

// A language chosen in the menu changes every text at once, Qt's own dialog words too, as "lang="
// does at start, and is kept.
TEST(LanguageMenu, SwitchesTheTextsAtOnce) {
    TempDir dir;
    QSettings settings(dir.path(QStringLiteral("s.ini")), QSettings::IniFormat);
    Window w(QStringLiteral("en"));
    w.main.UseSettings(&settings);
    const struct {
        const char* action;
        const char* code;
        const char* open;
        const char* file;
        const char* checkAll;
        const char* cancel; // Qt's own word in its dialogs
    } cases[] = {{"aLanguageDe", "de", "Öffnen", "&Datei", "Alle auswählen", "Abbrechen"},
                 {"aLanguageFr", "fr", "Ouvrir", "&Fichier", "Tout cocher", "Annuler"},
                 {"aLanguageEn", "en", "Open", "&File", "Check all", "Cancel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        w.control<QAction>(c.action)->trigger();
        EXPECT_EQ(w.main.MyLang.Language(), QString::fromLatin1(c.code));
        EXPECT_EQ(w.control<QPushButton>("bOpen")->text(), QString::fromUtf8(c.open));
        EXPECT_EQ(w.control<QMenu>("mFile")->title(), QString::fromUtf8(c.file));
        EXPECT_EQ(w.control<QMenu>("mAbout")->title(), w.main.MyLang.Getressource(QStringLiteral("mAbout")));
        EXPECT_EQ(w.control("bAllPOI")->accessibleName(), QString::fromUtf8(c.checkAll));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
        EXPECT_EQ(w.main.State().Language, QString::fromLatin1(c.code));
        EXPECT_TRUE(w.control<QAction>(c.action)->isChecked());
        EXPECT_EQ(settings.value(QStringLiteral("language")).toString(), QString::fromLatin1(c.code));
    }
}
