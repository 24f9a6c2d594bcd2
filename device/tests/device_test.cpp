#include "devicefinder.h"
#include "deviceicon.h"
#include "devicename.h"
#include "error.h"
#include "sendtodevice.h"
#include "temp_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Lays out files under the scratch folder; a name ending in "/" is a folder.
void layOut(const TempDir& dir, const std::vector<std::pair<QString, QByteArray>>& entries) {
    for (const auto& [name, bytes] : entries) {
        QDir().mkpath(QFileInfo(dir.path(name)).path());
        if (!name.endsWith(u'/'))
            dir.write(name, bytes);
    }
}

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
        EXPECT_EQ(FindDevices({root, dir.path(u"Europe"_s)}).size(), 1u);
    }
}

TEST(DeviceName, Rules) {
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
        {u"東京"_s, u"__"_s},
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
    layOut(dir, {{u"PAspeed.ov2"_s, "x"}, {u"Speedcams.ov2"_s, "x"}, {u"SPEEDCAMS.dct"_s, "x"}});
    const QString folder = dir.path({});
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
    EXPECT_THROW(PlanSend(folder, u"?"_s.repeated(0), twoPOIs(), true, TOptions{}, {}), PinmarqError);
}

TEST(SendToDevice, FullVolumeWritesNothing) {
    TempDir dir;
    layOut(dir, {{u"Fuel.ov2"_s, "old"}});
    const TSendPlan plan =
        PlanSend(dir.path({}), u"fuel"_s, twoPOIs(), false, TOptions{}, QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(plan.ov2Path, dir.path(u"Fuel.ov2"_s)) << "the file of that name in another case";
    EXPECT_EQ(plan.NeededBytes(), 3 * 32 * 1024) << "new OV2, its backup and the icon";
    try {
        Send(plan, plan.NeededBytes() - 1);
        ADD_FAILURE() << "sent to a full volume";
    } catch (const PinmarqError& e) {
        EXPECT_TRUE(e.text().contains(u"not enough room")) << e.text().toStdString();
    }
    EXPECT_EQ(QDir(dir.path({})).entryList(QDir::Files), QStringList{u"Fuel.ov2"_s});
    EXPECT_EQ(TempDir::read(dir.path(u"Fuel.ov2"_s)), "old");
}

TEST(SendToDevice, KeepsOneBackup) {
    TempDir dir;
    layOut(dir, {{u"fuel.ov2"_s, "first"}});
    const QString folder = dir.path({});
    const TSendPlan plan = PlanSend(folder, u"Fuel"_s, twoPOIs(), true, TOptions{}, {});
    Send(plan, 1 << 30);
    EXPECT_EQ(TempDir::read(dir.path(u"fuel.ov2"_s)), plan.ov2);
    EXPECT_EQ(TempDir::read(dir.path(u"fuel.ov2.bak"_s)), "first");
    Send(PlanSend(folder, u"FUEL"_s, QByteArray("third"), {}), 1 << 30);
    EXPECT_EQ(TempDir::read(dir.path(u"fuel.ov2.bak"_s)), plan.ov2) << "the backup of the file before";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{u"fuel.ov2"_s, u"fuel.ov2.bak"_s}));
    EXPECT_EQ(SentMessage(plan, u"en"_s), u"The POIs went to "_s + dir.path(u"fuel.ov2"_s) +
                                              u". Eject the device before unplugging it."_s);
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
    ASSERT_GE(bmp.size(), 30);
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 18), 22);
    EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 22), 22);
    EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), 24) << "24 bits a pixel";
    const QImage written = QImage::fromData(bmp, "BMP");
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) {
            const QRgb expected = x < 3 && y < 3 ? qRgb(255, 0, 255)
                                  : x < 11       ? qRgb(255, 0, 0)
                                                 : qRgb(0, 255, 0);
            ASSERT_EQ(written.pixel(x, y), expected) << x << "," << y;
        }

    const QImage scaled = DeviceIcon(wide);
    for (int y = 0; y < 22; ++y)
        EXPECT_EQ(scaled.pixel(10, y), y >= 5 && y < 16 ? qRgb(0, 0, 255) : qRgb(255, 0, 255)) << y;
}
