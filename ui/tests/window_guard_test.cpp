// The window under hostile conditions: what a handler raises is reported, never passed into Qt's
// event loop; a name that would grow without bound is shown as too long; a FIFO opens as an error at
// once instead of freezing the window.
#undef QT_NO_CAST_FROM_ASCII

#include "codepage.h"
#include "error.h"
#include "fchangename.h"
#include "fmain.h"
#include "langstore.h"
#include "nativepath.h"
#include "rename_preview_text.h"
#include "scripted_dialogs.h"
#include "side_files.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <new>
#include <sys/stat.h>

namespace {

// A list of POIs, all checked.
struct CheckedList {
    TCheckList list;
    TPOIList records;
    explicit CheckedList(const QStringList& names) {
        SetSystemCodePage(1252);
        list.BeginUpdate();
        for (const QString& name : names)
            AddPOIRecord(list, records, To8Bit(name), "", 1, 1);
        list.EndUpdate();
        for (int row = 0; row < list.Count(); ++row)
            list.setCheckedAt(row, true);
    }
};

} // namespace

// A preview that runs out of memory while the user types: the error report shows it, OK waits, and
// the next key that works brings the preview back.
TEST(ChangeName, AnErrorInThePreviewIsReportedAndTheDialogGoesOn) {
    CheckedList pois({"Bee", "Ant"});
    TLangStore lang;
    TScriptedMessages messages;
    bool fail = false;
    TChangeName dialog(pois.list, lang, nullptr, &messages,
                       [&fail](const TRenameLines& lines, const QString& pattern) {
                           if (fail)
                               throw std::bad_alloc();
                           return lines.TooLong(pattern);
                       });
    dialog.show();
    auto* pattern = dialog.findChild<QLineEdit*>("eTranslate");
    auto* preview = dialog.findChild<TRenamePreviewView*>("mErg");
    auto* ok = dialog.findChild<QPushButton*>("bOk");
    fail = true;
    pattern->setText("*x");
    EXPECT_EQ(messages.take(), QStringList{"error There is not enough memory to finish this command."});
    EXPECT_EQ(previewText(preview), "");
    EXPECT_FALSE(ok->isEnabled());
    fail = false;
    pattern->setText("*xy");
    EXPECT_EQ(messages.take(), QStringList{});
    EXPECT_EQ(previewText(preview), "Beexy\nAntxy");
    EXPECT_TRUE(ok->isEnabled());
}

// Screen readers read the preview as a read-only text of several lines, one per new name, and
// read it anew once the pattern changes.
TEST(ChangeName, PreviewIsReadableAsText) {
    CheckedList pois({"Bee", "Ant", "Cicada"});
    TLangStore lang;
    TScriptedMessages messages;
    TChangeName dialog(pois.list, lang, nullptr, &messages);
    dialog.show();
    auto* preview = dialog.findChild<TRenamePreviewView*>("mErg");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(preview);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), "New names");
    EXPECT_TRUE(a->state().readOnly);
    EXPECT_TRUE(a->state().multiLine);
    QAccessibleTextInterface* text = a->textInterface();
    ASSERT_NE(text, nullptr);
    dialog.findChild<QLineEdit*>("eTranslate")->setText("Big *");
    EXPECT_EQ(text->text(0, text->characterCount()), "Big Bee\nBig Ant\nBig Cicada");
    int start = -1, end = -1;
    EXPECT_EQ(text->textAtOffset(10, QAccessible::LineBoundary, &start, &end), "Big Ant\n");
    EXPECT_EQ(start, 8);
    EXPECT_EQ(end, 16);
    EXPECT_EQ(text->textAtOffset(text->characterCount() - 1, QAccessible::LineBoundary, &start, &end), "Big Cicada");
    EXPECT_EQ(text->text(4, 11), "Bee\nBig");
    dialog.findChild<QLineEdit*>("eTranslate")->setText("*");
    EXPECT_EQ(text->text(0, text->characterCount()), "Bee\nAnt\nCicada");
}

// 2,000 "*" make names of 6,000 characters from three-letter ones: each line says it is too long
// (never built in full), OK waits, and applying the pattern anyway changes nothing.
TEST(ChangeName, NamesOverTheBoundAreShownAsTooLong) {
    const QString stars(2000, u'*');
    const QString justFits = QString(85, u'*'); // 255 bytes from three-letter names
    const struct {
        const char* language;
        QString pattern;
        QString shown;
        bool fits;
    } cases[] = {
        {"en", stars,
         "(too long: a name holds at most 255 bytes)\n(too long: a name holds at most 255 bytes)", false},
        {"de", stars,
         "(zu lang: ein Name hat höchstens 255 Bytes)\n(zu lang: ein Name hat höchstens 255 Bytes)", false},
        {"fr", justFits + "*",
         "(trop long : un nom a au plus 255 octets)\n(trop long : un nom a au plus 255 octets)", false},
        {"en", justFits,
         QString(justFits).replace(u'*', "Bee") + u'\n' + QString(justFits).replace(u'*', "Ant"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language + std::string(" ") + std::to_string(c.pattern.size()));
        CheckedList pois({"Bee", "Ant"});
        TLangStore lang;
        lang.SelectLanguage(c.language);
        TScriptedMessages messages;
        TChangeName dialog(pois.list, lang, nullptr, &messages);
        dialog.findChild<QLineEdit*>("eTranslate")->setText(c.pattern);
        EXPECT_EQ(previewText(dialog.findChild<TRenamePreviewView*>("mErg")), c.shown);
        EXPECT_EQ(dialog.findChild<QPushButton*>("bOk")->isEnabled(), c.fits);
        EXPECT_EQ(messages.log, QStringList{});
        // The rename itself, as the window applies it to its POI list.
        TScriptedFiles files;
        TMainState state(messages, files);
        state.POI.records = std::make_unique<TPOIList>(std::move(pois.records));
        state.POI.list.Fill(state.POI.records.get());
        if (c.fits) {
            state.ChangeNames(c.pattern);
            EXPECT_EQ(state.POI.records->At(0).name.size(), 255);
        } else {
            EXPECT_THROW(state.ChangeNames(c.pattern), PinmarqError);
            EXPECT_EQ(state.POI.records->At(0).name, QByteArray("Bee"));
            EXPECT_EQ(state.POI.list.TextAt(1), "Ant");
            EXPECT_FALSE(state.History.canUndo());
        }
    }
}

// A FIFO nobody writes to, opened as "pinmarq FILE", a drop or the open dialog would: an error at
// once, and the window goes on.
TEST(MainWindow, AFifoOpensAsAnErrorAtOnce) {
    TempDir dir;
    for (const char* name : {"fifo.ov2", "fifo.gpx", "fifo.gz"}) {
        SCOPED_TRACE(name);
        const QString fifo = dir.path(QString::fromLatin1(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        TScriptedMessages messages;
        TScriptedFiles files;
        TMain main(&messages, &files);
        main.FormCreate(std::nullopt, "1.2.3");
        QElapsedTimer clock;
        clock.start();
        main.OpenDumpFile(fifo);
        const bool poiFile = !fifo.endsWith(".gz"); // the POI side opens OV2 and GPX only
        if (poiFile)
            main.OpenPOIFile(fifo);
        EXPECT_LT(clock.elapsed(), 5000);
        const QStringList log = messages.take();
        ASSERT_EQ(log.size(), poiFile ? 2 : 1) << log.join(u'\n').toStdString();
        for (const QString& line : log) {
            EXPECT_TRUE(line.startsWith("error ") && line.contains(fifo) &&
                        line.contains("not a regular file"))
                << line.toStdString();
        }
    }
}

// "pinmarq FILE" with a name that is not UTF-8 ("caf\xE9.ov2" in Latin-1): the window opens that very
// file, and an error about it shows the name with U+FFFD.
TEST(MainWindow, OpensANameThatIsNotUtf8) {
    TempDir dir;
    const QString file = writePOIFile(dir, "plain.ov2", {{"One", "", 1, 1}, {"Two", "", 2, 2}});
    const QByteArray latin = QByteArray(QFile::encodeName(dir.path("")) + "/caf\xE9.ov2");
    ASSERT_EQ(::rename(QFile::encodeName(file).constData(), latin.constData()), 0);
    TScriptedMessages messages;
    TScriptedFiles files;
    TMain main(&messages, &files);
    main.FormCreate(std::nullopt, "1.2.3");
    main.OpenDumpFile(PathFromNative(latin));
    EXPECT_EQ(messages.take(), QStringList{});
    EXPECT_EQ(main.State().Dump.list.Count(), 2);
    main.OpenDumpFile(PathFromNative(QByteArray(QFile::encodeName(dir.path("")) + "/gone\xE9.ov2")));
    const QStringList log = messages.take();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(dir.path("gone\uFFFD.ov2"))) << log[0].toStdString();
    ::unlink(latin.constData()); // QTemporaryDir cannot remove it
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
