/*
 * Follows POIs from finding a device to the files written on it, using real files in scratch
 * folders. DeviceAt, FindDevices and SendTargetAt are checked for the folder they choose; PlanSend
 * then works out names and contents without writing, and Send carries the plan out. A plan rests
 * on the files and the record of categories already in the folder, so tests that send repeatedly
 * make each plan after the previous send. Except in one test, Send gets the free room as a number,
 * so results do not depend on the disk.
 */
#include "devicefinder.h"
#include "deviceicon.h"
#include "devicename.h"
#include "error.h"
#include "fifo_trap.h"
#include "nativepath.h"
#include "qt_printers.h"
#include "sendtodevice.h"
#include "native_files.h"
#include "temp_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Lays out files under the scratch folder; a name ending in "/" is a folder.
void layOut(const TempDir& dir, const std::vector<std::pair<QString, QByteArray>>& entries) {
    for (const auto& [name, bytes] : entries) {
        // For "Europe/" the path part is the folder itself, for "Benelux/map.PNA" it is Benelux,
        // so this one call makes both plain folders and the parents of files.
        QDir().mkpath(QFileInfo(dir.path(name)).path());
        if (!name.endsWith(u'/'))
            dir.write(name, bytes);
    }
}

// The path follows its length in bytes, a 32-bit little-endian number, with no terminator:
// "/mnt/Karte_\xe9" is 12 bytes long, so the content starts with 0C 00 00 00.
QByteArray currentMapDat(const QByteArray& path) {
    QByteArray length(4, '\0');
    qToLittleEndian(quint32(path.size()), length.data());
    return length + path;
}

TPOIList twoPOIs() {
    TPOIList list;
    list.Add("Home", {}, 100, 200);
    list.Add("Work", "w1", 300, 400);
    return list;
}

} // namespace

TEST(DeviceFinder, FindsTheMapFolderEachWay) {
    // The cases go down the order of the sources: CurrentMap= in ttgo.bif wins even over another
    // folder with a .pna file, then currentmap.dat, of whose path only the last folder counts,
    // then a .pna file. Two folders with .pna files leave the choice open, so none is taken; the
    // device is still found.
    const struct {
        const char* what;
        std::vector<std::pair<QString, QByteArray>> layout;
        bool device;
        QString mapFolder; // relative to the root; empty: none found
    } cases[] = {
        {"CurrentMap= in ttgo.bif",
         {{u"ttgo.bif"_s, "[TomTom]\r\nCurrentMap=Europe\r\n"}, {u"Europe/"_s, {}}},
         true,
         u"Europe"_s},
        {"upper-case TTGO.BIF, map named in another case",
         {{u"TTGO.BIF"_s, "CurrentMap=europe\n"}, {u"Europe/"_s, {}}, {u"Other/x.pna"_s, {}}},
         true,
         u"Europe"_s},
        {"currentmap.dat",
         {{u"ttgo.bif"_s, "x=1\n"},
          {u"CurrentMap.dat"_s, currentMapDat("/mnt/sdcard/Western_Europe/")},
          {u"Western_Europe/"_s, {}}},
         true,
         u"Western_Europe"_s},
        {"the one folder with a .pna file",
         {{u"ttgo.bif"_s, {}}, {u"Maps/"_s, {}}, {u"Benelux/map.PNA"_s, {}}},
         true,
         u"Benelux"_s},
        {"two folders with .pna files",
         {{u"ttgo.bif"_s, {}}, {u"A/a.pna"_s, {}}, {u"B/b.pna"_s, {}}},
         true,
         {}},
        {"named map folder missing", {{u"ttgo.bif"_s, "CurrentMap=Gone\n"}}, true, {}},
        {"no device", {{u"ttgo.txt"_s, {}}, {u"Europe/x.pna"_s, {}}}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        layOut(dir, c.layout);
        const QString root = dir.path({});
        const auto device = DeviceAt(root + u'/');
        ASSERT_EQ(device.has_value(), c.device);
        if (!device)
            continue;
        EXPECT_EQ(device->root, QDir::cleanPath(root)) << "no trailing slash";
        EXPECT_EQ(device->mapFolder, c.mapFolder.isEmpty() ? QString() : device->root + u'/' + c.mapFolder);
        EXPECT_GT(device->freeBytes, 0);
        // The second path is either missing or a map folder without a ttgo.bif of its own, so it
        // must not add a device.
        EXPECT_EQ(FindDevices({root, dir.path(u"Europe"_s)}).size(), 1u);
    }
}

// Where sent POIs go: a device's active map folder (none found: none), else any existing folder
// itself; a path that is no folder takes nothing.
TEST(DeviceFinder, SendTargetIsADevicesMapFolderOrAPlainFolder) {
    // Choosing Europe itself makes it both root and map folder: the ttgo.bif in its parent is not
    // looked for.
    const struct {
        const char* what;
        std::vector<std::pair<QString, QByteArray>> layout;
        QString given;     // relative to the scratch folder
        bool target;
        QString root;      // relative to the scratch folder
        QString mapFolder; // relative to the scratch folder; empty: none found
    } cases[] = {
        {"a device", {{u"ttgo.bif"_s, "CurrentMap=Europe\n"}, {u"Europe/"_s, {}}}, {}, true, {}, u"Europe"_s},
        {"a device without a map folder", {{u"ttgo.bif"_s, "CurrentMap=Gone\n"}}, {}, true, {}, {}},
        {"a plain folder", {{u"POI/"_s, {}}}, u"POI/"_s, true, u"POI"_s, u"POI"_s},
        {"a map folder chosen itself", {{u"ttgo.bif"_s, "CurrentMap=Europe\n"}, {u"Europe/"_s, {}}},
         u"Europe"_s, true, u"Europe"_s, u"Europe"_s},
        {"a missing folder", {}, u"gone"_s, false, {}, {}},
        {"a file", {{u"list.ov2"_s, "x"}}, u"list.ov2"_s, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        layOut(dir, c.layout);
        const QString base = QDir::cleanPath(dir.path({}));
        const auto target = SendTargetAt(dir.path(c.given));
        ASSERT_EQ(target.has_value(), c.target);
        if (!target)
            continue;
        // An empty root stands for the scratch folder, but an empty mapFolder means none was
        // found, so the map folder is tested for emptiness before this is called.
        const auto at = [&base](const QString& relative) { return relative.isEmpty() ? base : base + u'/' + relative; };
        EXPECT_EQ(target->root, at(c.root));
        EXPECT_EQ(target->mapFolder, c.mapFolder.isEmpty() ? QString() : at(c.mapFolder));
        EXPECT_GT(target->freeBytes, 0);
    }
}

// A volume may hold a FIFO where a device keeps a file; it is neither opened nor waited for, and
// what else tells the map folder still does.
TEST(DeviceFinder, FifosAreNotWaitedFor) {
    TempDir dir;
    // This ttgo.bif names no map, which sends the search on to currentmap.dat, the FIFO, and from
    // there to the folder with the .pna file.
    layOut(dir, {{u"ttgo.bif"_s, "[TomTom]\n"}, {u"Benelux/map.pna"_s, {}}});
    const QString dat = dir.path(u"currentmap.dat"_s);
    {
        const TFifoTrap trap(NativePath(dat));
        // Without a FIFO in place, an unsprung trap would prove nothing.
        ASSERT_TRUE(trap.Made());
        const auto device = DeviceAt(dir.path({}));
        EXPECT_FALSE(trap.Sprung()) << "DeviceAt waited on the FIFO currentmap.dat";
        ASSERT_TRUE(device.has_value());
        EXPECT_EQ(device->mapFolder, device->root + u"/Benelux"_s);
        EXPECT_EQ(device->notRegular, QStringList{QDir::cleanPath(dat)});
    }
    {
        const TFifoTrap trap(NativePath(dir.path(u"Benelux/.pinmarq-categories"_s)));
        // A plan needs the record of categories to tell whose file is whose, so a FIFO in its
        // place raises an error instead of counting as an empty record.
        EXPECT_THROW(PlanSend(dir.path(u"Benelux"_s), u"Fuel"_s, QByteArray("x"), {}), PinmarqError);
        EXPECT_FALSE(trap.Sprung());
    }
}

// A device whose folders are named in bytes that are not UTF-8 (Latin-1 here) is found and written
// to under those bytes.
TEST(DeviceFinder, NamesThatAreNotUtf8) {
    TempDir dir;
    // The hex escape ends at e4 because "t" is no hex digit; the bytes are joined to the native
    // path directly, without passing through a QString.
    const QByteArray root = NativePath(dir.path({})) + "/Ger\xe4t";
    const QByteArray map = "Karte_\xe9";
    // The first round names the map in ttgo.bif, the second only in currentmap.dat, so both
    // readers must keep the bytes as they are.
    for (const auto& [bif, dat] :
         {std::pair<QByteArray, QByteArray>{"CurrentMap=" + map + "\n", {}},
          std::pair<QByteArray, QByteArray>{"x=1\n", currentMapDat("/mnt/" + map)}}) {
        SCOPED_TRACE(dat.isEmpty() ? "ttgo.bif" : "currentmap.dat");
        std::filesystem::remove_all(root.constData()); // QDir would not find these names
        // This fails if the folder of the round before is still there, hence the removal first.
        ASSERT_EQ(::mkdir(root.constData(), 0700), 0);
        ASSERT_EQ(::mkdir(QByteArray(root + '/' + map).constData(), 0700), 0);
        ASSERT_TRUE(writeNative(root + "/ttgo.bif", bif));
        if (!dat.isEmpty()) {
            ASSERT_TRUE(writeNative(root + "/currentmap.dat", dat));
        }
        const std::vector<TDevice> devices = FindDevices({PathFromNative(root)});
        ASSERT_EQ(devices.size(), 1u);
        // Comparing native bytes shows that the name survived the way into a QString and back.
        EXPECT_EQ(NativePath(devices[0].mapFolder), root + '/' + map);
        EXPECT_GT(devices[0].freeBytes, 0);
        // Send without a number asks the system for the free room, so that query must work under
        // these bytes too.
        Send(PlanSend(devices[0].mapFolder, u"Fuel"_s, twoPOIs(), false, TOptions{},
                      QImage(2, 2, QImage::Format_RGB32)));
        EXPECT_TRUE(isNativeFile(root + '/' + map + "/Fuel.ov2"));
        EXPECT_TRUE(isNativeFile(root + '/' + map + "/Fuel.bmp"));
    }
    std::filesystem::remove_all(root.constData());
}

TEST(DeviceName, Rules) {
    // Letters are replaced before the name is cut to 40 characters: "Ü" becomes "Ue", so a
    // category of 40 characters grows to 41 and loses its last "0". Blanks and dots at the ends
    // go, which leaves " . " empty, while characters such as ":" or a tab become "_".
    const struct {
        QString category;
        QString name;
    } cases[] = {
        {u"Blitzer Österreich"_s, u"Blitzer Oesterreich"_s},
        {u"Straße/Weg"_s, u"Strasse_Weg"_s},
        {u"ÄÖÜäöü"_s, u"AeOeUeaeoeue"_s},
        {u"Café Crème à Noël"_s, u"Cafe Creme a Noel"_s},
        {u"Łódź Œuvre"_s, u"Lodz OEuvre"_s},
        {u"a\\b/c:d*e?f\"g<h>i|j"_s, u"a_b_c_d_e_f_g_h_i_j"_s},
        {u"tab\there\x7f"_s, u"tab_here_"_s},
        {u"Ελλάδα"_s, u"Ellada"_s},
        {u"Россия"_s, u"Rossia"_s},
        {u"Србија"_s, u"Srbija"_s},
        {u"東京"_s, u"dong jing"_s},
        {u"Ёлка: ъ"_s, u"Elka_ _"_s},
        {u"  Fuel.. "_s, u"Fuel"_s},
        {u"1234567890123456789012345678901234567890XYZ"_s, u"1234567890123456789012345678901234567890"_s},
        {u"Ü234567890123456789012345678901234567890"_s, u"Ue23456789012345678901234567890123456789"_s},
        {u" . "_s, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceFileName(c.category), c.name) << c.category.toStdString();
}

TEST(SendToDevice, RefusesFilesTheDeviceOwns) {
    TempDir dir;
    // The .dct file is spelled in another case than its OV2 file and must still mark it as the
    // device's own.
    layOut(dir, {{u"PAspeed.ov2"_s, "x"}, {u"Speedcams.ov2"_s, "x"}, {u"SPEEDCAMS.dct"_s, "x"}});
    const QString folder = dir.path({});
    // PAnew is refused though no such file exists, as the prefix alone decides; "speedcams" is
    // reported as the folder spells the file.
    const struct {
        QString category;
        const char* named;
    } cases[] = {{u"PAspeed"_s, "\"PAspeed.ov2\""},
                 {u"PAnew"_s, "\"PAnew.ov2\""},
                 {u"speedcams"_s, "\"Speedcams.ov2\""}};
    for (const auto& c : cases) {
        try {
            PlanSend(folder, c.category, twoPOIs(), true, TOptions{}, {});
            ADD_FAILURE() << "sent as " << c.category.toStdString();
        } catch (const PinmarqError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1StringView(c.named))) << e.text().toStdString();
        }
    }
    EXPECT_NO_THROW(PlanSend(folder, u"Parking"_s, twoPOIs(), true, TOptions{}, {}));
    // Repeating zero times gives an empty category, which leaves no file name.
    EXPECT_THROW(PlanSend(folder, u"?"_s.repeated(0), twoPOIs(), true, TOptions{}, {}), PinmarqError);
}

TEST(SendToDevice, FullVolumeWritesNothing) {
    TempDir dir;
    layOut(dir, {{u"Fuel.ov2"_s, "old"}});
    const TSendPlan plan =
        PlanSend(dir.path({}), u"fuel"_s, twoPOIs(), false, TOptions{}, QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(plan.ov2Path, dir.path(u"Fuel.ov2"_s)) << "the file of that name in another case";
    // Each of the four files counts as 32 KiB however small it is, 131072 bytes together; the old
    // OV2 holds just three bytes.
    EXPECT_EQ(plan.NeededBytes(), 4 * 32 * 1024)
        << "new OV2, its backup, the icon and the record of categories";
    try {
        // One byte below the need is the tightest case that must be refused.
        Send(plan, plan.NeededBytes() - 1);
        ADD_FAILURE() << "sent to a full volume";
    } catch (const PinmarqError& e) {
        EXPECT_TRUE(e.text().contains(u"not enough room")) << e.text().toStdString();
    }
    // Neither a backup nor the icon may appear, so the check for room has to come before the first
    // step of writing.
    EXPECT_EQ(QDir(dir.path({})).entryList(QDir::Files), QStringList{u"Fuel.ov2"_s});
    EXPECT_EQ(TempDir::read(dir.path(u"Fuel.ov2"_s)), "old");
}

TEST(SendToDevice, KeepsOneBackup) {
    TempDir dir;
    layOut(dir, {{u"fuel.ov2"_s, "first"}});
    const QString folder = dir.path({});
    const TSendPlan plan = PlanSend(folder, u"Fuel"_s, twoPOIs(), true, TOptions{}, {});
    // 1 << 30 is 1 GiB, ample room whatever the real disk has left.
    Send(plan, 1 << 30);
    EXPECT_EQ(TempDir::read(dir.path(u"fuel.ov2"_s)), plan.ov2);
    EXPECT_EQ(TempDir::read(dir.path(u"fuel.ov2.bak"_s)), "first");
    // "FUEL" is the same category in another case, so it replaces fuel.ov2. The backup now holds
    // the first plan's content, and "first" is gone.
    Send(PlanSend(folder, u"FUEL"_s, QByteArray("third"), {}), 1 << 30);
    EXPECT_EQ(TempDir::read(dir.path(u"fuel.ov2.bak"_s)), plan.ov2) << "the backup of the file before";
    // QDir::Files without QDir::Hidden passes over names starting with a dot, such as the record
    // of categories.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{u"fuel.ov2"_s, u"fuel.ov2.bak"_s}));
    EXPECT_EQ(SentMessage(plan, u"en"_s), u"The POIs went to "_s + dir.path(u"fuel.ov2"_s) +
                                              u". Eject the device before unplugging it."_s);
}

// Category names that give the same file name keep a file each: a file is replaced only for the
// category that was sent to it, and the message says where the POIs went instead.
TEST(SendToDevice, EachCategoryKeepsItsFile) {
    TempDir dir;
    layOut(dir, {{u"Rossia.ov2"_s, "by hand"}});
    const QString folder = dir.path({});
    const QString forty = u"x"_s.repeated(40);
    // The order matters, as each send builds on the record left by those before. Case and outer
    // blanks do not tell categories apart, but an accent does: "Ελλαδα" finds Ellada and Ellada_2
    // held by others and gets _3. The last name is cut to 38 characters so that "_2" still fits
    // into 40.
    const struct {
        QString category;
        QString file;
        QString takenBy;
    } sends[] = {
        {u"Ελλάδα"_s, u"Ellada.ov2"_s, {}},
        {u"Ellada"_s, u"Ellada_2.ov2"_s, u"Ελλάδα"_s},
        {u" ELLADA"_s, u"Ellada_2.ov2"_s, u"Ελλάδα"_s}, // the same category: case and blanks aside
        {u"Ελλαδα"_s, u"Ellada_3.ov2"_s, u"Ελλάδα"_s},
        {u"Ελλάδα"_s, u"Ellada.ov2"_s, {}},            // again into its own file
        {u"Россия"_s, u"Rossia_2.ov2"_s, u"Rossia"_s}, // a file put there by hand holds its own name
        {u"rossia"_s, u"Rossia.ov2"_s, {}},
        {forty, forty + u".ov2"_s, {}},
        {forty + u"y"_s, u"x"_s.repeated(38) + u"_2.ov2"_s, forty},
    };
    TSendPlan second;
    for (const auto& s : sends) {
        SCOPED_TRACE(s.category.toStdString());
        // The category itself serves as the file's content, so the files later show which send
        // wrote them.
        const TSendPlan plan = PlanSend(folder, s.category, s.category.toUtf8(), {});
        EXPECT_EQ(QFileInfo(plan.ov2Path).fileName(), s.file);
        EXPECT_EQ(plan.takenBy, s.takenBy);
        Send(plan, 1 << 30);
        // Keeps the first plan that had to move to a numbered name, "Ellada" into Ellada_2.ov2,
        // for the messages below.
        if (second.name.isEmpty() && !plan.takenBy.isEmpty())
            second = plan;
    }
    const struct {
        const char16_t* file;
        QString content;
    } files[] = {
        {u"Ellada.ov2", u"Ελλάδα"_s},       {u"Ellada.ov2.bak", u"Ελλάδα"_s}, {u"Ellada_2.ov2", u" ELLADA"_s},
        {u"Ellada_2.ov2.bak", u"Ellada"_s}, {u"Ellada_3.ov2", u"Ελλαδα"_s},   {u"Rossia.ov2", u"rossia"_s},
        {u"Rossia.ov2.bak", u"by hand"_s},  {u"Rossia_2.ov2", u"Россия"_s},
    };
    for (const auto& f : files)
        EXPECT_EQ(QString::fromUtf8(TempDir::read(dir.path(QString::fromUtf16(f.file)))), f.content)
            << QString::fromUtf16(f.file).toStdString();
    EXPECT_EQ(SentMessage(second, u"en"_s),
              u"\"Ellada.ov2\" already holds the category \"Ελλάδα\", so the POIs went to "_s +
                  dir.path(u"Ellada_2.ov2"_s) + u". Eject the device before unplugging it."_s);
    // An unknown language falls back to English, so the missing "Eject" shows that a translation
    // was used; its wording is left open.
    for (const QString& language : {u"de"_s, u"fr"_s}) {
        const QString message = SentMessage(second, language);
        EXPECT_TRUE(message.contains(u"Ellada_2.ov2") && message.contains(u"Ελλάδα") &&
                    !message.contains(u"Eject"))
            << message.toStdString();
    }
}

TEST(SendToDevice, IconPixels) {
    // 22 x 22 as it is: opaque red and green halves, a transparent corner; and a wide blue picture
    // scaled to 22 x 11, centred between magenta rows.
    QImage exact(22, 22, QImage::Format_ARGB32);
    exact.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 22; ++y)
        for (int x = 11; x < 22; ++x)
            exact.setPixel(x, y, qRgb(0, 255, 0));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            exact.setPixel(x, y, qRgba(0, 0, 0, 0));
    QImage wide(44, 22, QImage::Format_ARGB32);
    wide.fill(qRgb(0, 0, 255));

    TempDir dir;
    const TSendPlan plan = PlanSend(dir.path({}), u"Icons"_s, twoPOIs(), true, TOptions{}, exact);
    Send(plan, 1 << 30);
    const QByteArray bmp = TempDir::read(dir.path(u"Icons.bmp"_s));
    // The last field read below takes two bytes at offset 28, so 30 bytes are the least needed.
    ASSERT_GE(bmp.size(), 30);
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 18), 22);
    EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 22), 22);
    EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), 24) << "24 bits a pixel";
    const QImage written = QImage::fromData(bmp, "BMP");
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) {
            // A BMP of 24 bits has no alpha, so the transparent corner must arrive as magenta; the
            // other pixels stay exact because a picture of 22 x 22 needs no scaling.
            const QRgb expected = x < 3 && y < 3 ? qRgb(255, 0, 255)
                                  : x < 11       ? qRgb(255, 0, 0)
                                                 : qRgb(0, 255, 0);
            ASSERT_EQ(written.pixel(x, y), expected) << x << "," << y;
        }

    const QImage scaled = DeviceIcon(wide);
    // Of the 22 - 11 = 11 spare rows, five go above and six below, so blue fills rows 5 to 15. One
    // column is enough, as the picture spans the full width.
    for (int y = 0; y < 22; ++y)
        EXPECT_EQ(scaled.pixel(10, y), y >= 5 && y < 16 ? qRgb(0, 0, 255) : qRgb(255, 0, 255)) << y;
}

// A drawing is drawn at the icon's size, however large it says it is; a FIFO is refused unopened.
TEST(SendToDevice, IconPictures) {
    TempDir dir;
    // Drawn at its stated size this would take 2 * 10^12 pixels; only the ratio of 2 to 1 may
    // count, which gives 22 x 11.
    const QString svg =
        dir.write(u"huge.svg"_s, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000000\" "
                                 "height=\"1000000\" viewBox=\"0 0 2 1\">"
                                 "<rect width=\"2\" height=\"1\" fill=\"#00f\"/></svg>");
    EXPECT_TRUE(IconPictureFormats().contains("svg")) << "Qt's SVG plugin (libqt6svg6)";
    const QImage picture = ReadIconPicture(svg);
    EXPECT_EQ(picture.size(), QSize(22, 11));
    EXPECT_EQ(DeviceIcon(picture).pixel(11, 11), qRgb(0, 0, 255));

    const QString fifo = dir.path(u"icon.png"_s);
    const TFifoTrap trap(NativePath(fifo));
    try {
        ReadIconPicture(fifo);
        ADD_FAILURE() << "read a FIFO";
    } catch (const PinmarqError& e) {
        EXPECT_TRUE(e.text().contains(u"not a regular file")) << e.text().toStdString();
    }
    // Checked after the error, since a reader that waited would be let go by the trap and could
    // still fail with the right text.
    EXPECT_FALSE(trap.Sprung());
}
