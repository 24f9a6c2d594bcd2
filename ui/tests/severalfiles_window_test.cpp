// The tables below hold many ASCII texts; spelling each out as QStringLiteral would hide them.
#undef QT_NO_CAST_FROM_ASCII

#include "codepage.h"
#include "fmain.h"
#include "qtdialogs.h"
#include "scripted_dialogs.h"
#include "side_files.h"
#include "test_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

struct Window : TTestWindow {
    Window() : TTestWindow(QStringLiteral("en")) {}
    QLabel* label(const char* name) { return main.findChild<QLabel*>(QString::fromLatin1(name)); }
    // The tooltip the POI list shows over `row`, as a user hovering there sees it.
    QString rowToolTip(int row) {
        auto* list = main.findChild<QListView*>("lvPOI");
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        const QString text = QToolTip::text();
        QToolTip::hideText();
        return text;
    }
};

} // namespace

// The label names the first file and counts the others, its tooltip all of them; a hovered entry
// names its file; the title names no file; all of it in the window's language.
TEST(SeveralFilesWindow, LabelAndEntriesNameTheFiles) {
    Window w;
    const QString a = writePOIFile(w.dir, "a.ov2", {{"A1", "", 1, 1}});
    const QString b = writePOIFile(w.dir, "b.gpx", {{"B1", "", 2, 2}, {"B2", "", 3, 3}});
    const QString c = writePOIFile(w.dir, "c.ov2", {{"C1", "", 4, 4}});
    w.files.severalAnswers = {{a, b, c}};
    QTest::mouseClick(w.main.findChild<QPushButton*>("bPOI"), Qt::LeftButton);
    EXPECT_EQ(w.label("lPOI")->text(), "a.ov2 + 2 more");
    EXPECT_EQ(w.label("lPOI")->toolTip(), a + '\n' + b + '\n' + c);
    EXPECT_EQ(w.label("lcPOI")->text(), "4");
    EXPECT_EQ(w.rowToolTip(2), "From the file \"" + b + "\"");
    EXPECT_EQ(w.rowToolTip(3), "From the file \"" + c + "\"");
    const QAbstractItemModel* rows = w.main.findChild<QListView*>("lvPOI")->model();
    EXPECT_EQ(rows->index(3, 0).data(Qt::AccessibleDescriptionRole).toString(),
              "From the file \"" + c + "\"")
        << "a screen reader hears the file too";
    EXPECT_EQ(w.main.windowTitle(), "Pinmarq");
    w.main.SwitchLanguage("de");
    EXPECT_EQ(w.label("lPOI")->text(), "a.ov2 + 2 weitere");
    EXPECT_EQ(w.rowToolTip(0), QString::fromUtf16(u"Aus der Datei „") + a + QString::fromUtf16(u"“"));
}

// Several files dropped on a side are read there as one list, in the order the drag gives them.
TEST(SeveralFilesWindow, ADropOfTwoFilesOpensBoth) {
    Window w;
    const QString a = writePOIFile(w.dir, "a.ov2", {{"A1", "", 1, 1}});
    const QString b = writePOIFile(w.dir, "b.ov2", {{"B1", "", 2, 2}, {"B2", "", 3, 3}});
    for (const char* pane : {"pDump", "pPOI"}) {
        SCOPED_TRACE(pane);
        EXPECT_TRUE(w.drop(pane, {b, a}));
    }
    EXPECT_EQ(w.label("lOpen")->text(), "b.ov2 + 1 more");
    EXPECT_EQ(w.label("lcJSON")->text(), "3");
    EXPECT_EQ(w.label("lPOI")->text(), "b.ov2 + 1 more");
    const TSide& poi = w.main.State().POI;
    QStringList names;
    for (int row = 0; row < poi.list.Count(); ++row)
        names << poi.list.TextAt(row);
    EXPECT_EQ(names, QStringList({"B1", "B2", "A1"}));
    EXPECT_EQ(w.messages.take(), QStringList()); // no POI list before: nothing to ask
    EXPECT_TRUE(w.files.log.isEmpty());          // no file dialog
}

// The open dialog takes several files, in the order typed; the single-file chooser stays single.
TEST(SeveralFilesWindow, TheOpenDialogTakesSeveralFiles) {
    TempDir dir;
    const QString a = writePOIFile(dir, "a.ov2", {{"A1", "", 1, 1}});
    const QString b = writePOIFile(dir, "b.ov2", {{"B1", "", 2, 2}});
    TQtFileChooser chooser(nullptr);
    for (bool several : {true, false}) {
        SCOPED_TRACE(several ? "several" : "one");
        QTimer::singleShot(0, [&dir, several] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->fileMode(), several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
            dialog->setDirectory(dir.path(""));
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(several ? "\"b.ov2\" \"a.ov2\"" : "b.ov2");
            static_cast<QDialog*>(dialog)->accept();
        });
        const QStringList chosen = several ? chooser.OpenFiles(TMainState::POIOpenDialog())
                                           : QStringList{chooser.OpenFile(TMainState::POIOpenDialog())};
        EXPECT_EQ(chosen, several ? QStringList({b, a}) : QStringList{b});
    }
}
