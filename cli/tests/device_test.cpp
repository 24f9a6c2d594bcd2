/*
 * Runs the command-line program on temporary folders laid out as devices, and checks its exit
 * status, its two output streams and the files it leaves. The expected statuses are 0 for success,
 * 1 when no given folder is a device, 2 for a missing argument and 3 for a refused send. Tests
 * that could hang or need raw bytes go through boundedCli or nativeCli, which both end in
 * boundedRun and its time limit; the others call cli directly.
 */
#include "cli_run.h"
#include "native_files.h"
#include "temp_dir.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A run that would wait for ever (on a FIFO, say) is ended after this, and fails.
constexpr int runLimitMs = 20000;

// One run of pinmarq-cli through `program` with `args`, ended when it takes longer than runLimitMs;
// `shown` names it in the test's output.
CliRun boundedRun(const QString& program, const QStringList& args, const QString& shown) {
    QProcess p;
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    if (!p.waitForFinished(runLimitMs)) {
        p.kill();
        // Waits for the killed process to end, so that p is not destroyed while it still runs.
        p.waitForFinished();
        ADD_FAILURE() << "still running after " << runLimitMs << " ms: " << shown.toStdString();
        // No test here expects status -1, so the caller's own status check fails as well.
        return {-1, {}, {}};
    }
    std::printf("[ run      ] %s: %lld ms\n", shown.toUtf8().constData(), clock.elapsed());
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

CliRun boundedCli(const QStringList& args) {
    return boundedRun(QStringLiteral(PINMARQ_CLI), args, args.join(u' '));
}

// The same with arguments of any bytes: QProcess would pass UTF-8, so a shell builds them from
// octal escapes.
CliRun nativeCli(const QList<QByteArray>& args) {
    // The program's path comes in as $0, the first argument after the script. With exec the shell
    // turns into the program, so the kill in boundedRun reaches the program and not a shell in
    // front of it.
    QString script = u"exec \"$0\""_s;
    QStringList shown;
    for (const QByteArray& arg : args) {
        // Only for the label: bytes that are not UTF-8 turn into replacement characters here,
        // while the script gets the true ones.
        shown.append(QString::fromUtf8(arg));
        script += u" \"$(printf '"_s;
        // Each byte becomes a backslash and three octal digits: 0xe4 is 228, written \344, and a
        // slash is \057. The cast to uchar matters where char is signed, as 0xe4 would otherwise
        // be negative.
        for (const char c : arg)
            script += u'\\' + QString::number(uchar(c), 8).rightJustified(3, u'0');
        // The double quotes keep an argument with blanks in one piece. Command substitution drops
        // newlines at the end, so an argument that ends in one cannot be passed this way.
        script += u"')\""_s;
    }
    return boundedRun(u"/bin/sh"_s, {u"-c"_s, script, QStringLiteral(PINMARQ_CLI)}, shown.join(u' '));
}

const QByteArray twoWaypoints = "<gpx><wpt lat=\"47.1\" lon=\"11.2\"><name>A</name></wpt>"
                                "<wpt lat=\"47.2\" lon=\"11.3\"><name>B</name></wpt></gpx>";

// A folder laid out like a device whose active map is "Europe".
QString deviceWithMap(const TempDir& dir) {
    // Lower case here and upper case in ListsTheGivenFolders, so both spellings of the file name
    // are covered.
    dir.write(u"ttgo.bif"_s, "CurrentMap=Europe\n");
    QDir(dir.path({})).mkdir(u"Europe"_s);
    return QDir::cleanPath(dir.path({}));
}

} // namespace

TEST(CliDevices, ListsTheGivenFolders) {
    TempDir device, other;
    device.write(u"TTGO.BIF"_s, "CurrentMap=Europe\n");
    QDir(device.path({})).mkdir(u"Europe"_s);
    const QString root = QDir::cleanPath(device.path({}));
    // The slash added to the argument must not show in the output, as the expected root comes from
    // cleanPath.
    const CliRun found = cli({u"devices"_s, device.path({}) + u'/', other.path({})});
    EXPECT_EQ(found.status, 0);
    EXPECT_TRUE(found.out.startsWith((root + u'\t' + root + u"/Europe\t"_s).toUtf8()))
        << found.out.toStdString();
    // One line in all: the folder that is no device adds none, and does not change the status
    // while another one is found.
    EXPECT_EQ(found.out.count('\n'), 1);
    EXPECT_TRUE(cli({u"devices"_s, u"--json"_s, root}).out.startsWith("{\"root\":\""));
    EXPECT_EQ(cli({u"devices"_s, other.path({})}).status, 1);
}

// The sends share one device folder and build on each other's files, so their order counts.
TEST(CliSend, SendsIndexedWithIconAndRefusesDeviceFiles) {
    TempDir device, files;
    device.write(u"ttgo.bif"_s, "CurrentMap=Europe\n");
    QDir(device.path({})).mkdir(u"Europe"_s);
    // Old content under a mixed-case name, for the send to FUEL further down to replace.
    device.write(u"Europe/Fuel.ov2"_s, "old");
    // No category is given for this file, so its name supplies one, with Ö spelled Oe.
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

    // FUEL finds Fuel.ov2 in spite of its case, and the backup takes the spelling already in the
    // folder. Its content shows that the old bytes were kept.
    const CliRun again = cli({u"send"_s, gpx, device.path({}), u"--category"_s, u"FUEL"_s, u"--no-index"_s});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(TempDir::read(device.path(u"Europe/Fuel.ov2.bak"_s)), "old");

    const CliRun refused = cli({u"send"_s, gpx, device.path({}), u"--category"_s, u"PAx"_s});
    EXPECT_EQ(refused.status, 3);
    EXPECT_TRUE(refused.err.contains("\"PAx.ov2\"")) << refused.err.toStdString();
    // A target that does not exist is a failed send, status 3; leaving the target out, as below,
    // is a usage error, status 2.
    const CliRun nowhere = cli({u"send"_s, gpx, files.path(u"no such folder"_s)});
    EXPECT_EQ(nowhere.status, 3);
    EXPECT_TRUE(nowhere.err.contains("is neither a device nor a folder")) << nowhere.err.toStdString();
    EXPECT_EQ(cli({u"send"_s, gpx}).status, 2);
}

// A folder without a device's layout takes the POIs itself, as the window's Other folder does.
TEST(CliSend, APlainFolderTakesThePOIsItself) {
    TempDir folder, files;
    const QString gpx = files.write(u"Fuel.gpx"_s, twoWaypoints);
    const CliRun sent = cli({u"send"_s, gpx, folder.path({}) + u'/'});
    ASSERT_EQ(sent.status, 0) << sent.err.toStdString();
    EXPECT_TRUE(sent.out.startsWith("Category: Fuel\n")) << sent.out.toStdString();
    EXPECT_EQ(cli({u"check"_s, folder.path(u"Fuel.ov2"_s)}).status, 0);
}

// A FIFO where a device keeps currentmap.dat, or given as the icon, is refused at once: nothing
// waits for a writer that never comes.
TEST(CliDevices, FifosAreRefusedNotWaitedFor) {
    TempDir device, good, files;
    // Unlike deviceWithMap this names no CurrentMap, which leaves currentmap.dat to supply the
    // map.
    device.write(u"ttgo.bif"_s, "[TomTom]\n");
    ASSERT_EQ(::mkfifo(device.path(u"currentmap.dat"_s).toLocal8Bit().constData(), 0600), 0);
    const QString root = QDir::cleanPath(device.path({}));
    const QString gpx = files.write(u"Fuel.gpx"_s, twoWaypoints);
    const QByteArray warning =
        "currentmap.dat\" is not a regular file (a FIFO, socket or device); it was not read.";

    // The device is still listed, with an empty map field: the root and two tabs, hence the 2
    // added to the root's length in bytes.
    const CliRun listed = boundedCli({u"devices"_s, root});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out.left(root.toUtf8().size() + 2), root.toUtf8() + "\t\t") << listed.out.toStdString();
    EXPECT_TRUE(listed.err.contains(warning)) << listed.err.toStdString();

    // Listing can do without a map but sending cannot, so the same warning now comes with an
    // error.
    const CliRun sent = boundedCli({u"send"_s, gpx, root});
    EXPECT_EQ(sent.status, 3);
    EXPECT_TRUE(sent.err.contains(warning) && sent.err.contains("No active map folder"))
        << sent.err.toStdString();

    const QString fifo = files.path(u"icon.png"_s);
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // This device has a map folder, so the refusal can only come from the icon.
    const CliRun icon = boundedCli({u"send"_s, gpx, deviceWithMap(good), u"--icon"_s, fifo});
    EXPECT_EQ(icon.status, 3);
    EXPECT_TRUE(icon.err.contains("icon.png\": it is not a regular file")) << icon.err.toStdString();
    EXPECT_TRUE(QDir(good.path(u"Europe"_s)).isEmpty()) << "nothing is written before the icon is read";
}

// A device, a map folder and an icon named in bytes that are not UTF-8 (Latin-1 here) are found
// and written as those bytes, and listed so.
TEST(CliSend, PathsThatAreNotUtf8) {
    TempDir dir, files;
    // A \x escape takes in every hex digit after it. The characters that follow the escapes in
    // this test (t, a dot, a newline) are none, and a new name must keep to that.
    const QByteArray root = dir.path({}).toUtf8() + "/Ger\xe4t";
    const QByteArray map = root + "/Karte_\xe9";
    ASSERT_EQ(::mkdir(root.constData(), 0700), 0);
    ASSERT_EQ(::mkdir(map.constData(), 0700), 0);
    ASSERT_TRUE(writeNative(root + "/TTGO.BIF", "CurrentMap=Karte_\xe9\n"));
    // The picture is encoded in memory because QImage::save takes a file name as a QString, which
    // cannot be relied on to carry the byte 0xe9.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(&buffer, "PNG"));
    const QByteArray icon = files.path({}).toUtf8() + "/Bild_\xe9.png";
    ASSERT_TRUE(writeNative(icon, png));
    const QByteArray gpx = files.write(u"Fuel.gpx"_s, twoWaypoints).toUtf8();

    const CliRun listed = nativeCli({"devices", root});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    // Compared as bytes: a name converted to UTF-8 on the way out would not match.
    EXPECT_TRUE(listed.out.startsWith(QByteArray(root + '\t' + map + '\t'))) << listed.out.toStdString();
    const CliRun sent = nativeCli({"send", gpx, root, "--icon", icon});
    EXPECT_EQ(sent.status, 0) << sent.err.toStdString();
    EXPECT_TRUE(isNativeFile(map + "/Fuel.ov2"));
    EXPECT_TRUE(isNativeFile(map + "/Fuel.bmp"));
    std::filesystem::remove_all(root.constData()); // QTemporaryDir would not find these names
    std::filesystem::remove_all(icon.constData());
}

// An SVG drawing, with text, is an icon as any picture is: drawn at the icon's size, however large
// it says it is.
TEST(CliSend, DrawingAsIcon) {
    TempDir device, files;
    const QString root = deviceWithMap(device);
    const QString gpx = files.write(u"Fuel.gpx"_s, twoWaypoints);
    // At its stated size the drawing would have 2000000 * 1000000 pixels, far too many to hold, so
    // it has to be scaled before it is drawn.
    const QString svg = files.write(
        u"fuel.svg"_s, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000000\" height=\"1000000\" "
                       "viewBox=\"0 0 2 1\"><rect width=\"2\" height=\"1\" fill=\"#00f\"/>"
                       "<text x=\"0\" y=\"0.2\" font-size=\"0.2\">A</text></svg>");
    const CliRun sent = boundedCli({u"send"_s, gpx, root, u"--icon"_s, svg});
    ASSERT_EQ(sent.status, 0) << sent.err.toStdString();
    EXPECT_TRUE(sent.err.isEmpty()) << sent.err.toStdString();
    const QImage icon(device.path(u"Europe/Fuel.bmp"_s));
    // A file that is missing or cannot be read gives a null image of size 0x0, which stops the
    // test before any pixel is read.
    ASSERT_EQ(icon.size(), QSize(22, 22));
    // The 2:1 drawing fills 22x11 of the 22x22 icon, about rows 5 to 16 when centred. Row 11 is
    // therefore the blue rectangle, and row 2 the magenta around it. The text sits at the left
    // edge, away from column 11.
    EXPECT_EQ(icon.pixel(11, 11), qRgb(0, 0, 255));
    EXPECT_EQ(icon.pixel(11, 2), qRgb(255, 0, 255)) << "above the drawing, which is twice as wide as high";
}
