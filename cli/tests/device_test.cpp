#include "cli_run.h"
#include "temp_dir.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

} // namespace

TEST(CliDevices, ListsTheGivenFolders) {
    TempDir device, other;
    device.write(u"TTGO.BIF"_s, "CurrentMap=Europe\n");
    QDir(device.path({})).mkdir(u"Europe"_s);
    const QString root = QDir::cleanPath(device.path({}));
    const CliRun found = cli({u"devices"_s, device.path({}) + u'/', other.path({})});
    EXPECT_EQ(found.status, 0);
    EXPECT_TRUE(found.out.startsWith((root + u'\t' + root + u"/Europe\t"_s).toUtf8()))
        << found.out.toStdString();
    EXPECT_EQ(found.out.count('\n'), 1);
    EXPECT_TRUE(cli({u"devices"_s, u"--json"_s, root}).out.startsWith("{\"root\":\""));
    EXPECT_EQ(cli({u"devices"_s, other.path({})}).status, 1);
}

TEST(CliSend, SendsIndexedWithIconAndRefusesDeviceFiles) {
    TempDir device, files;
    device.write(u"ttgo.bif"_s, "CurrentMap=Europe\n");
    QDir(device.path({})).mkdir(u"Europe"_s);
    device.write(u"Europe/Fuel.ov2"_s, "old");
    const QString gpx = files.write(u"Tankstellen Österreich.gpx"_s,
                                    "<gpx><wpt lat=\"47.1\" lon=\"11.2\"><name>A</name></wpt>"
                                    "<wpt lat=\"47.2\" lon=\"11.3\"><name>B</name></wpt></gpx>");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = files.path(u"icon.png"_s);
    ASSERT_TRUE(picture.save(png));

    const CliRun sent = cli({u"send"_s, gpx, device.path({}), u"--icon"_s, png});
    ASSERT_EQ(sent.status, 0) << sent.err.toStdString();
    EXPECT_TRUE(sent.out.startsWith("Category: Tankstellen Oesterreich\n")) << sent.out.toStdString();
    EXPECT_TRUE(sent.out.contains("Eject the device before unplugging it."));
    const QString ov2 = device.path(u"Europe/Tankstellen Oesterreich.ov2"_s);
    EXPECT_EQ(cli({u"check"_s, ov2}).status, 0);
    EXPECT_TRUE(QFileInfo(device.path(u"Europe/Tankstellen Oesterreich.bmp"_s)).isFile());

    const CliRun again = cli({u"send"_s, gpx, device.path({}), u"--category"_s, u"FUEL"_s, u"--no-index"_s});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(TempDir::read(device.path(u"Europe/Fuel.ov2.bak"_s)), "old");

    const CliRun refused = cli({u"send"_s, gpx, device.path({}), u"--category"_s, u"PAx"_s});
    EXPECT_EQ(refused.status, 3);
    EXPECT_TRUE(refused.err.contains("\"PAx.ov2\"")) << refused.err.toStdString();
    EXPECT_EQ(cli({u"send"_s, gpx, files.path({})}).status, 3) << "not a device";
    EXPECT_EQ(cli({u"send"_s, gpx}).status, 2);
}
