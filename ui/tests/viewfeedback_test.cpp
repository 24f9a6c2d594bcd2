// What the window shows on request and while it works: coordinates on the rows, names whole in
// tooltips, buttons that keep apart in French, the busy cursor and the progress of a long save.
#include "codepage.h"
#include "error.h"
#include "fmain.h"
#include "mainstate.h"
#include "saveprogress.h"
#include "scripted_dialogs.h"
#include "showcoordinates.h"
#include "side_files.h"
#include "temp_dir.h"
#include "test_window.h"
#include "writeprogress.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

struct Window : TTestWindow {
    using TTestWindow::TTestWindow;
    QString detail(const char* list, int row) {
        const QAbstractItemModel* model = control<QAbstractItemView>(list)->model();
        return model->data(model->index(row, 0), TCheckList::DetailRole).toString();
    }
};

Qt::CursorShape overrideShape() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BitmapCursor; // no override: a shape we never set
}

} // namespace

// Off at first; on, both lists show each POI's coordinates after its id and the find fields match
// them; the choice is kept for the next start. The entry is named in the window's language.
TEST(ShowCoordinates, BothListsShowAndFindThemAndTheChoiceIsKept) {
    TempDir settingsDir;
    QSettings settings(settingsDir.path(QStringLiteral("pinmarq.ini")), QSettings::IniFormat);
    {
        Window w(QStringLiteral("de"));
        w.main.UseSettings(&settings);
        auto* show = w.control<QAction>("aShowCoordinates");
        ASSERT_NE(show, nullptr);
        EXPECT_TRUE(show->isCheckable());
        EXPECT_FALSE(show->isChecked());
        EXPECT_EQ(show->text(), ShowCoordinatesText(QStringLiteral("de")));
        EXPECT_TRUE(w.control<QMenu>("mView")->actions().contains(show));
        w.main.OpenDumpFile(
            writePOIFile(w.dir, QStringLiteral("in.ov2"), {{"Berlin", "fav-0001", 1340495, 5252001}}));
        w.main.OpenPOIFile(writePOIFile(w.dir, QStringLiteral("p.ov2"),
                                        {{"Paris", "", 235222, 4885661}, {"Rom 52", "", 1249637, 4190278}}));
        EXPECT_EQ(w.detail("lvJson", 0), QStringLiteral("fav-0001"));
        QTest::keyClicks(w.control<QLineEdit>("eFindPOI"), QStringLiteral("48.85"));
        EXPECT_EQ(w.control<QLabel>("lcPOI")->text(), QStringLiteral("0 / 2"));
        show->trigger();
        EXPECT_EQ(w.detail("lvJson", 0), QStringLiteral("fav-0001 \u00B7 52.52001, 13.40495"));
        EXPECT_EQ(w.control<QLabel>("lcPOI")->text(), QStringLiteral("1 / 2")) << "the count follows";
        EXPECT_EQ(w.detail("lvPOI", 0), QStringLiteral("48.85661, 2.35222"));
        w.control<QLineEdit>("eFindPOI")->clear();
        QTest::keyClicks(w.control<QLineEdit>("eFindJSON"), QStringLiteral("52.52"));
        EXPECT_EQ(w.control<QLabel>("lcJSON")->text(), QStringLiteral("1 / 1"));
        for (const QString& language : {QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr")}) {
            w.main.SwitchLanguage(language);
            EXPECT_EQ(show->text(), ShowCoordinatesText(language));
            QList<QKeySequence> mnemonics; // each entry of the View menu has a letter of its own
            for (const QAction* a : w.control<QMenu>("mView")->actions())
                if (!a->isSeparator()) {
                    const QKeySequence m = QKeySequence::mnemonic(a->text());
                    EXPECT_FALSE(m.isEmpty() || mnemonics.contains(m)) << a->text().toStdString();
                    mnemonics << m;
                }
        }
    }
    {
        Window again;
        again.main.UseSettings(&settings);
        EXPECT_TRUE(again.control<QAction>("aShowCoordinates")->isChecked());
        EXPECT_TRUE(again.main.State().POI.list.ShowsCoordinates());
        EXPECT_TRUE(again.main.State().Dump.list.ShowsCoordinates());
        again.control<QAction>("aShowCoordinates")->trigger();
    }
    Window third;
    third.main.UseSettings(&settings);
    EXPECT_FALSE(third.main.State().POI.list.ShowsCoordinates());
    const QString texts[] = {ShowCoordinatesText(QStringLiteral("de")),
                             ShowCoordinatesText(QStringLiteral("en")),
                             ShowCoordinatesText(QStringLiteral("fr"))};
    EXPECT_NE(texts[0], texts[1]);
    EXPECT_NE(texts[1], texts[2]);
}

// A name cut off by the list shows whole in the row's tooltip, with the code-page warning after it
// where there is one; a name that fits shows the model's tooltip alone, or none.
TEST(RowTooltip, ANameCutOffShowsWhole) {
    Window w;
    const QString longName =
        QStringLiteral("Parkplatz am s\u00FCdlichen Ende der Uferpromenade <gegen\u00FCber> dem "
                       "Hafenmeisterb\u00FCro und der Tankstelle");
    w.main.OpenPOIFile(
        writePOIFile(w.dir, QStringLiteral("p.ov2"),
                     {{"Bar", "", 1, 1}, {To8Bit(longName).constData(), "", 2, 2}, {"Caf\xE9", "", 3, 3}}));
    TSide& poi = w.main.State().POI;
    poi.list.setOwnTextsAt(2, TCheckList::OwnTexts{QStringLiteral("\u03A9"), QString()}); // lost in 1252
    auto* list = w.control<QAbstractItemView>("lvPOI");
    auto tooltipAt = [list](int row) {
        QToolTip::hideText(); // which takes a moment
        for (int i = 0; i < 100 && QToolTip::isVisible(); ++i)
            QTest::qWait(10);
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QHelpEvent event(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QString cut = tooltipAt(1);
    EXPECT_TRUE(cut.contains(longName.toHtmlEscaped())) << cut.toStdString();
    EXPECT_EQ(tooltipAt(0), QString());
    const QString lossText = list->model()->data(list->model()->index(2, 0), Qt::ToolTipRole).toString();
    ASSERT_FALSE(lossText.isEmpty());
    EXPECT_EQ(tooltipAt(2), lossText);
    // Narrowed until the warning's row is cut too: both, the name first.
    w.main.resize(w.main.minimumSize());
    poi.list.setOwnTextsAt(2, TCheckList::OwnTexts{QStringLiteral("\u03A9 ") + longName, QString()});
    QApplication::processEvents();
    const QString both = tooltipAt(2);
    EXPECT_TRUE(both.contains(longName.toHtmlEscaped()));
    EXPECT_GT(both.indexOf(lossText.toHtmlEscaped()), both.indexOf(longName.toHtmlEscaped()));
    QToolTip::hideText();
}

// At the window's smallest size no two visible buttons overlap or touch: in French, the language of
// the longest texts, and in the others.
TEST(MinimumSize, NoTwoButtonsTouchInFrench) {
    for (const QString& language : {QStringLiteral("fr"), QStringLiteral("de"), QStringLiteral("en")}) {
        SCOPED_TRACE(language.toStdString());
        Window w(language);
        w.main.resize(w.main.minimumSize());
        QApplication::processEvents();
        ASSERT_EQ(w.main.size(), w.main.minimumSize());
        std::vector<std::pair<QString, QRect>> buttons;
        for (QAbstractButton* b : w.main.findChildren<QAbstractButton*>())
            if (b->isVisibleTo(&w.main) && b->window() == &w.main)
                buttons.emplace_back(b->objectName(), QRect(b->mapTo(&w.main, QPoint(0, 0)), b->size()));
        ASSERT_GE(buttons.size(), 16u);
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(buttons[i].second.adjusted(-1, -1, 1, 1).intersects(buttons[j].second))
                    << buttons[i].first.toStdString() << " and " << buttons[j].first.toStdString();
    }
}

// The wait cursor stands while a command runs and is gone when an error ends it, before the error
// is reported; a dialog of the command shows the arrow; the buttons' commands run under it.
TEST(BusyCursor, WhileACommandRunsAndGoneAfterAnError) {
    Window w;
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Qt::CursorShape during = Qt::BitmapCursor;
    w.main.RunCommand([&during] {
        during = overrideShape();
        throw PinmarqError(QStringLiteral("it broke"));
    });
    EXPECT_EQ(during, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(w.messages.take(), QStringList{QStringLiteral("error it broke")});

    Qt::CursorShape inDialog = Qt::BitmapCursor, afterDialog = Qt::BitmapCursor;
    w.main.RunCommand([&] {
        QDialog dialog(&w.main);
        QTimer::singleShot(0, &dialog, [&] {
            inDialog = overrideShape();
            dialog.accept();
        });
        dialog.exec();
        afterDialog = overrideShape();
        w.main.RunCommand([] {}); // nested: the outer command's cursor stays
        EXPECT_EQ(overrideShape(), Qt::WaitCursor);
    });
    EXPECT_EQ(inDialog, Qt::ArrowCursor);
    EXPECT_EQ(afterDialog, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    w.main.OpenPOIFile(writePOIFile(w.dir, QStringLiteral("p.ov2"), {{"A", "", 1, 1}, {"B", "", 2, 2}}));
    Qt::CursorShape compare = Qt::BitmapCursor;
    QObject::connect(&w.main.State().POI.list, &QAbstractItemModel::dataChanged, &w.main,
                     [&compare] { compare = overrideShape(); });
    QTest::mouseClick(w.control<QAbstractButton>("bNonePOI"), Qt::LeftButton);
    EXPECT_EQ(compare, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The window's saves report to a progress dialog in the window's language; its Cancel gives the
// save up, leaving the old file, and the dialog goes with the save.
TEST(SaveProgress, TheDialogsCancelGivesTheSaveUp) {
    Window w(QStringLiteral("fr"));
    const QString file = writePOIFile(w.dir, QStringLiteral("p.ov2"), {{"A", "", 1, 1}});
    w.main.OpenPOIFile(file);
    TMainState& s = w.main.State();
    ASSERT_TRUE(s.SaveProgress);
    {
        const std::function<void(int, int)> listener = s.SaveProgress();
        listener(kWriteProgressStep, 10 * kWriteProgressStep);
        auto* dialog = w.main.findChild<QProgressDialog*>(QStringLiteral("SaveProgress"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_EQ(dialog->minimumDuration(), 1000);
        EXPECT_EQ(dialog->labelText(), SavingText(QStringLiteral("fr")));
        EXPECT_EQ(dialog->maximum(), 10 * kWriteProgressStep);
        EXPECT_FALSE(dialog->isVisible()) << "not before a second";
        QTest::qSleep(1100);
        listener(2 * kWriteProgressStep, 10 * kWriteProgressStep);
        EXPECT_EQ(dialog->value(), 2 * kWriteProgressStep);
        EXPECT_TRUE(dialog->isVisible()) << "a save that has run a second and goes on";
        auto* cancel = dialog->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), CancelSavingText(QStringLiteral("fr")));
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_THROW(listener(3 * kWriteProgressStep, 10 * kWriteProgressStep), TSaveCancelled);
    }
    EXPECT_EQ(w.main.findChild<QProgressDialog*>(QStringLiteral("SaveProgress")), nullptr);

    // Through the window's own save: Cancel pressed at the dialog's first report.
    TPOIList records;
    for (int i = 0; i < 2 * kWriteProgressStep; ++i)
        records.Add(QByteArrayView("POI"), QByteArrayView(), i, i);
    const QString big =
        w.dir.write(QStringLiteral("big.ov2"), OV2Bytes(records, POIBounds(records), TOptions{}));
    w.main.OpenPOIFile(big);
    ASSERT_EQ(s.POI.list.Count(), 2 * kWriteProgressStep);
    s.NewPOI([](TPOIFields& f) {
        f.name = QStringLiteral("N");
        return true;
    });
    s.SaveProgress = [&w, made = s.SaveProgress] {
        return [&w, dialog = made()](int written, int total) {
            dialog(written, total);                                                       // makes the dialog
            w.main.findChild<QProgressDialog*>(QStringLiteral("SaveProgress"))->cancel(); // as a click does
            dialog(written, total);
        };
    };
    const QByteArray old = TempDir::read(big);
    w.main.RunCommand([&s] { s.SaveToCurrentFile(); });
    EXPECT_EQ(TempDir::read(big), old);
    EXPECT_TRUE(s.POIChanged());
    EXPECT_TRUE(w.messages.take().filter(QStringLiteral("error")).isEmpty());
}
