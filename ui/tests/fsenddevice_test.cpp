#include "fsenddevice.h"
#include "temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TPOIList twoPOIs() {
    TPOIList list;
    list.Add("Home", {}, 100, 200);
    list.Add("Work", "w1", 300, 400);
    return list;
}

template <class W> W* child(QWidget& dialog, const char* name) {
    W* w = dialog.findChild<W*>(QLatin1StringView(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A folder laid out like a device whose active map is "Europe".
struct DeviceFolder {
    TempDir dir;
    TDevice device;
    DeviceFolder() {
        dir.write(u"ttgo.bif"_s, "CurrentMap=Europe\n");
        QDir(dir.path({})).mkdir(u"Europe"_s);
        device = *DeviceAt(dir.path({}));
    }
};

} // namespace

TEST(SendDevice, ControlsAreNamedAndSendingWrites) {
    DeviceFolder d;
    const TPOIList records = twoPOIs();
    TSendDevice dialog(records, TOptions{}, u"/home/u/Tankstellen Österreich.ov2"_s, u"de"_s, {d.device});
    for (const char* name : {"cbDevice", "eCategory", "cbIndex", "bIcon", "bOK", "bCancel"}) {
        QWidget* w = child<QWidget>(dialog, name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->accessibleDescription(), QLatin1StringView(name));
        EXPECT_FALSE(w->accessibleName().isEmpty()) << name;
    }
    auto* eCategory = child<QLineEdit>(dialog, "eCategory");
    EXPECT_EQ(eCategory->text(), u"Tankstellen Österreich"_s);
    EXPECT_EQ(child<QLabel>(dialog, "lFileName")->text(), u"Datei: Tankstellen Oesterreich.ov2"_s);
    EXPECT_TRUE(child<QCheckBox>(dialog, "cbIndex")->isChecked());
    EXPECT_TRUE(child<QComboBox>(dialog, "cbDevice")->currentText().startsWith(d.device.mapFolder));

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
    QImage red(30, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = pictures.path(u"red.png"_s);
    ASSERT_TRUE(red.save(png));
    const TPOIList records = twoPOIs();
    TSendDevice dialog(records, TOptions{}, u"x.gpx"_s, u"en"_s, {});
    dialog.SetChoosers([&] { return d.dir.path({}); }, [&] { return png; });
    auto* cbDevice = child<QComboBox>(dialog, "cbDevice");
    ASSERT_EQ(cbDevice->count(), 1);
    EXPECT_EQ(cbDevice->itemText(0), u"Other folder…"_s);
    cbDevice->activated(0);
    ASSERT_EQ(cbDevice->count(), 2);
    EXPECT_EQ(cbDevice->currentIndex(), 0);
    EXPECT_TRUE(cbDevice->currentText().startsWith(d.device.mapFolder));

    QTest::mouseClick(child<QPushButton>(dialog, "bIcon"), Qt::LeftButton);
    EXPECT_FALSE(child<QPushButton>(dialog, "bIcon")->icon().isNull());
    child<QCheckBox>(dialog, "cbIndex")->setChecked(false);
    QTest::mouseClick(child<QPushButton>(dialog, "bOK"), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << child<QLabel>(dialog, "lError")->text().toStdString();
    EXPECT_EQ(QImage(d.device.mapFolder + u"/x.bmp"_s).pixel(11, 11), qRgb(255, 0, 0));
}

int main(int argc, char** argv) {
    // Before QApplication, so that test discovery works without a display too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
