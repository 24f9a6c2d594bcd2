/*
 * Drives the send dialog the way a user would and checks what the user sees and what lands on
 * disk. Widgets are looked up by object name, while temporary folders play the device and a search
 * object limits which folders are looked at. A test builds the dialog, runs the event loop until
 * the search has filled the list, then clicks or types and reads labels, the result and the
 * written files. Choosers set by a test answer in place of the folder and picture dialogs.
 */
#include "../../device/tests/fifo_trap.h"
#include "fsenddevice.h"
#include "nativepath.h"
#include "temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <future>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TPOIList twoPOIs() {
    TPOIList list;
    list.Add("Home", {}, 100, 200);
    list.Add("Work", "w1", 300, 400);
    return list;
}

// Uses EXPECT because the ASSERT macros of GoogleTest only work in functions returning void. A
// missing widget is therefore recorded as a failure with its name and null is returned.
template <class W> W* child(QWidget& dialog, const char* name) {
    W* w = dialog.findChild<W*>(QLatin1StringView(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A folder laid out like a device whose active map is "Europe".
struct DeviceFolder {
    TempDir dir;
    TDevice device;
    // The order matters: the marker file and the map folder must be on disk before DeviceAt looks
    // at the folder, since its result is dereferenced at once.
    DeviceFolder() {
        dir.write(u"ttgo.bif"_s, "CurrentMap=Europe\n");
        QDir(dir.path({})).mkdir(u"Europe"_s);
        device = *DeviceAt(dir.path({}));
    }
    // Lists just this folder, so devices attached to the machine running the test do not get into
    // the count.
    TSendDeviceSearch search() const { return {{dir.path({})}}; }
};

// Waits, the events running, until the dialog's searches found `count` devices.
void waitForDevices(QWidget& dialog, int count) {
    auto* cbDevice = child<QComboBox>(dialog, "cbDevice");
    // The extra one is the "Other folder…" entry, which is in the list even when no device was
    // found: one device gives a count of 2.
    QTRY_COMPARE_WITH_TIMEOUT(cbDevice->count(), count + 1, 10000);
}

} // namespace

TEST(SendDevice, ControlsAreNamedAndSendingWrites) {
    DeviceFolder d;
    const TPOIList records = twoPOIs();
    TSendDevice dialog(records, TOptions{}, u"/home/u/Tankstellen Österreich.ov2"_s, u"de"_s, d.search());
    waitForDevices(dialog, 1);
    for (const char* name : {"cbDevice", "eCategory", "cbIndex", "bIcon", "bOK", "bCancel"}) {
        QWidget* w = child<QWidget>(dialog, name);
        ASSERT_NE(w, nullptr);
        // The description carries the object name unchanged, while the accessible name is only
        // required not to be empty.
        EXPECT_EQ(w->accessibleDescription(), QLatin1StringView(name));
        EXPECT_FALSE(w->accessibleName().isEmpty()) << name;
    }
    auto* eCategory = child<QLineEdit>(dialog, "eCategory");
    // The category keeps the umlaut of the source file's name, while the file name derived from it
    // spells it out: "Österreich" becomes "Oesterreich".
    EXPECT_EQ(eCategory->text(), u"Tankstellen Österreich"_s);
    EXPECT_EQ(child<QLabel>(dialog, "lFileName")->text(), u"Datei: Tankstellen Oesterreich.ov2"_s);
    EXPECT_TRUE(child<QCheckBox>(dialog, "cbIndex")->isChecked());
    EXPECT_TRUE(child<QComboBox>(dialog, "cbDevice")->currentText().startsWith(d.device.mapFolder));

    // This name is refused. The error names the file and the dialog is not accepted, so the same
    // dialog can be used for the second try below.
    eCategory->setText(u"PAspeed"_s);
    QTest::mouseClick(child<QPushButton>(dialog, "bOK"), Qt::LeftButton);
    EXPECT_TRUE(child<QLabel>(dialog, "lError")->text().contains(u"PAspeed.ov2"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    eCategory->setText(u"Fuel"_s);
    QTest::mouseClick(child<QPushButton>(dialog, "bOK"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo(d.device.mapFolder + u"/Fuel.ov2"_s).isFile());
    EXPECT_TRUE(dialog.Message().contains(u"Werfen Sie das Gerät aus"));
}

TEST(SendDevice, OtherFolderAndIcon) {
    DeviceFolder d;
    TempDir pictures;
    // With a picture of a single colour, one pixel of the written icon is enough to check it,
    // however the picture was scaled.
    QImage red(30, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = pictures.path(u"red.png"_s);
    ASSERT_TRUE(red.save(png));
    const TPOIList records = twoPOIs();
    // An empty folder to search, so that the list holds nothing but "Other folder…".
    TempDir nothing;
    TSendDevice dialog(records, TOptions{}, u"x.gpx"_s, u"en"_s, {{nothing.path({})}});
    dialog.SetChoosers([&] { return d.dir.path({}); }, [&] { return png; });
    auto* cbDevice = child<QComboBox>(dialog, "cbDevice");
    // The count is 1 both before and after a search that finds nothing, so the emptied search
    // label is what tells that it has ended.
    QTRY_VERIFY(child<QLabel>(dialog, "lSearch")->text().isEmpty());
    ASSERT_EQ(cbDevice->count(), 1);
    EXPECT_EQ(cbDevice->itemText(0), u"Other folder…"_s);
    // Emitted by hand because Qt sends this signal for a user's choice, not when a program sets
    // the index.
    cbDevice->activated(0);
    waitForDevices(dialog, 1);
    // The chosen folder is put in front of "Other folder…" and selected, so index 0 now means the
    // device.
    EXPECT_EQ(cbDevice->currentIndex(), 0);
    EXPECT_TRUE(cbDevice->currentText().startsWith(d.device.mapFolder));

    QTest::mouseClick(child<QPushButton>(dialog, "bIcon"), Qt::LeftButton);
    EXPECT_FALSE(child<QPushButton>(dialog, "bIcon")->icon().isNull());
    child<QCheckBox>(dialog, "cbIndex")->setChecked(false);
    QTest::mouseClick(child<QPushButton>(dialog, "bOK"), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << child<QLabel>(dialog, "lError")->text().toStdString();
    EXPECT_EQ(QImage(d.device.mapFolder + u"/x.bmp"_s).pixel(11, 11), qRgb(255, 0, 0));
}

// The dialog opens at once and fills in what the search finds: a device whose currentmap.dat is a
// FIFO is listed without waiting on it, and the FIFO is noted; a volume that does not answer is given
// up after the deadline, and what was found before stays.
TEST(SendDevice, SearchesWithoutHoldingUpTheWindow) {
    DeviceFolder d;
    TempDir fifoDevice;
    // No CurrentMap line here and no map folder either, which is why the entry is expected to read
    // "(no map folder)".
    fifoDevice.write(u"ttgo.bif"_s, "[TomTom]\n");
    const QString dat = fifoDevice.path(u"currentmap.dat"_s);
    const TFifoTrap trap(NativePath(dat));
    // The lookup of the stuck folder blocks on this promise. The future is shared because a lambda
    // holding a plain one could not be copied.
    std::promise<void> answer;
    const std::shared_future<void> answered = answer.get_future().share();
    const QString stuck = u"/stuck"_s;
    // The stuck folder comes last, so both others are found before the 300 milliseconds run out,
    // shown to the user as 0.3 seconds.
    const TSendDeviceSearch search{{d.dir.path({}), fifoDevice.path({}), stuck},
                                   [answered, stuck](const QString& folder) {
                                       if (folder == stuck)
                                           answered.wait();
                                       return DeviceAt(folder);
                                   },
                                   300};
    const TPOIList records = twoPOIs();
    TSendDevice dialog(records, TOptions{}, u"x.gpx"_s, u"en"_s, search);
    auto* lSearch = child<QLabel>(dialog, "lSearch");
    // No events have run since the constructor, so this is the text the dialog opens with.
    EXPECT_EQ(lSearch->text(), u"Searching for devices…"_s);
    QTRY_VERIFY(lSearch->text().contains(u"did not answer"));
    // Releases the blocked lookup before the ASSERT below, which could leave the test early.
    answer.set_value();
    EXPECT_EQ(lSearch->text(),
              u"\"%1\" is not a regular file (a FIFO, socket or device) and was not read.\n"
              u"\"/stuck\" did not answer within 0.3 seconds; the search stopped there."_s.arg(dat));
    auto* cbDevice = child<QComboBox>(dialog, "cbDevice");
    // Two devices and "Other folder…"; the stuck folder gets no entry.
    ASSERT_EQ(cbDevice->count(), 3);
    EXPECT_TRUE(cbDevice->itemText(0).startsWith(d.device.mapFolder));
    EXPECT_TRUE(
        cbDevice->itemText(1).startsWith(QDir::cleanPath(fifoDevice.path({})) + u" (no map folder)"_s));
    EXPECT_EQ(cbDevice->currentIndex(), 0);
    EXPECT_FALSE(trap.Sprung());
}

// A folder chosen by "Other folder…" is looked at without waiting on its FIFO either.
TEST(SendDevice, OtherFolderHoldingAFifo) {
    TempDir fifoDevice, nothing;
    fifoDevice.write(u"ttgo.bif"_s, "[TomTom]\n");
    const TFifoTrap trap(NativePath(fifoDevice.path(u"currentmap.dat"_s)));
    const TPOIList records = twoPOIs();
    TSendDevice dialog(records, TOptions{}, u"x.gpx"_s, u"en"_s, {{nothing.path({})}});
    dialog.SetChoosers([&] { return fifoDevice.path({}); }, {});
    auto* cbDevice = child<QComboBox>(dialog, "cbDevice");
    // Chosen without first waiting for the search started by the dialog, which may still be
    // running.
    cbDevice->activated(0);
    waitForDevices(dialog, 1);
    EXPECT_FALSE(trap.Sprung()) << "the window waited on the FIFO";
    EXPECT_TRUE(cbDevice->currentText().startsWith(QDir::cleanPath(fifoDevice.path({}))));
}

// The free room reads in KB, MB or GB with one decimal, as the window's language writes numbers.
TEST(SendDevice, FreeRoomWithItsUnit) {
    TempDir device;
    // Units are powers of 1000 and are picked after rounding: 999,960,000 bytes would round to
    // 1000.0 MB, so 1.0 GB is shown. 999 bytes still read as 1.0 KB, and GB is the largest unit,
    // hence 12400.0 GB.
    const struct {
        qint64 bytes;
        const char* language;
        const char16_t* shown;
    } cases[] = {
        {60'000, "en", u"60.0 KB free"},        {999, "en", u"1.0 KB free"},
        {1'260'000, "en", u"1.3 MB free"},      {999'960'000, "en", u"1.0 GB free"},
        {3'460'000'000, "de", u"3,5 GB frei"},  {60'000, "fr", u"60,0 Ko libres"},
        {12'400'000'000'000, "en", u"12400.0 GB free"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The lookup reports the row's byte count instead of asking the disk, so the text is the
        // same on every machine.
        const TSendDeviceSearch search{{device.path({})}, [&](const QString& folder) {
                                           return std::optional(TDevice{folder, folder + u"/Map"_s, c.bytes, {}});
                                       }};
        const TPOIList records = twoPOIs();
        TSendDevice dialog(records, TOptions{}, u"x.gpx"_s, QString::fromLatin1(c.language), search);
        waitForDevices(dialog, 1);
        EXPECT_TRUE(child<QComboBox>(dialog, "cbDevice")->itemText(0).endsWith(u", "_s + QString::fromUtf16(c.shown)))
            << child<QComboBox>(dialog, "cbDevice")->itemText(0).toStdString();
    }
}

// "Other folder…" also takes a plain folder, as pinmarq-cli does: the POIs go into the folder itself,
// and the list says how much room it has.
TEST(SendDevice, OtherFolderThatIsPlain) {
    TempDir plain, nothing;
    const TPOIList records = twoPOIs();
    TSendDevice dialog(records, TOptions{}, u"x.gpx"_s, u"en"_s, {{nothing.path({})}});
    dialog.SetChoosers([&] { return plain.path({}); }, {});
    auto* cbDevice = child<QComboBox>(dialog, "cbDevice");
    QTRY_VERIFY(child<QLabel>(dialog, "lSearch")->text().isEmpty());
    cbDevice->activated(0);
    waitForDevices(dialog, 1);
    const QString folder = QDir::cleanPath(plain.path({}));
    EXPECT_EQ(cbDevice->currentIndex(), 0);
    EXPECT_TRUE(cbDevice->currentText().startsWith(folder + u", "_s)) << cbDevice->currentText().toStdString();
    // Only the ending is compared, as the amount depends on the disk the temporary folder is on.
    EXPECT_TRUE(cbDevice->currentText().endsWith(u" free"_s)) << cbDevice->currentText().toStdString();
    QTest::mouseClick(child<QPushButton>(dialog, "bOK"), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << child<QLabel>(dialog, "lError")->text().toStdString();
    EXPECT_TRUE(QFileInfo(folder + u"/x.ov2"_s).isFile());
}

// The picture's file dialog is titled as the button reads, without its mnemonic.
TEST(SendDevice, IconDialogTitle) {
    TempDir nothing;
    const TPOIList records = twoPOIs();
    for (const auto& [language, title] : {std::pair{"en", u"Icon…"}, std::pair{"de", u"Symbol…"}}) {
        // No choosers are set here, so the button opens the dialog's own file dialog.
        TSendDevice dialog(records, TOptions{}, u"x.gpx"_s, QString::fromLatin1(language), {{nothing.path({})}});
        QString shown;
        // Must be queued before the click: the click does not return while the modal dialog is
        // open, and it is that dialog's event loop that runs the timer. Rejecting the dialog lets
        // the click return.
        QTimer::singleShot(0, [&shown] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            shown = modal->windowTitle();
            static_cast<QDialog*>(modal)->reject();
        });
        QTest::mouseClick(child<QPushButton>(dialog, "bIcon"), Qt::LeftButton);
        EXPECT_EQ(shown, QString::fromUtf16(title)) << shown.toStdString();
    }
}

// An icon is read as pinmarq-cli reads it: a FIFO is refused without waiting, and a drawing is drawn
// at the icon's size, however large it says it is.
TEST(SendDevice, IconPictures) {
    DeviceFolder d;
    TempDir pictures;
    const QString fifo = pictures.path(u"icon.png"_s);
    const TFifoTrap trap(NativePath(fifo));
    // The drawing claims a huge size but is simply twice as wide as high. Its letter sits at the
    // top left, away from the pixels checked below.
    const QString svg = pictures.write(
        u"huge.svg"_s, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000000\" height=\"1000000\" "
                       "viewBox=\"0 0 2 1\"><rect width=\"2\" height=\"1\" fill=\"#00f\"/>"
                       "<text x=\"0\" y=\"0.2\" font-size=\"0.2\">A</text></svg>");
    QString picture = fifo;
    const TPOIList records = twoPOIs();
    TSendDevice dialog(records, TOptions{}, u"x.gpx"_s, u"en"_s, d.search());
    // The lambda captures the variable by reference, so assigning another path changes what the
    // next click picks.
    dialog.SetChoosers({}, [&] { return picture; });
    waitForDevices(dialog, 1);
    auto* bIcon = child<QPushButton>(dialog, "bIcon");
    QTest::mouseClick(bIcon, Qt::LeftButton);
    EXPECT_FALSE(trap.Sprung()) << "the window waited on the FIFO";
    EXPECT_EQ(child<QLabel>(dialog, "lError")->text(), u"The picture \"%1\" cannot be read."_s.arg(fifo));
    EXPECT_TRUE(bIcon->icon().isNull());

    picture = svg;
    QTest::mouseClick(bIcon, Qt::LeftButton);
    EXPECT_FALSE(bIcon->icon().isNull()) << child<QLabel>(dialog, "lError")->text().toStdString();
    QTest::mouseClick(child<QPushButton>(dialog, "bOK"), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << child<QLabel>(dialog, "lError")->text().toStdString();
    const QImage icon(d.device.mapFolder + u"/x.bmp"_s);
    // The drawing keeps its proportions: its blue covers the middle of the icon, while row 2 lies
    // in the strip left free above it, which is filled with magenta.
    EXPECT_EQ(icon.pixel(11, 11), qRgb(0, 0, 255));
    EXPECT_EQ(icon.pixel(11, 2), qRgb(255, 0, 255));
}

// The tests need their own main because widgets can only be created while a QApplication exists;
// it lives here until the last test has run.
int main(int argc, char** argv) {
    // Before QApplication, so that test discovery works without a display too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
