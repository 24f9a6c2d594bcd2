#include "sendtodevice.h"

#include "devicefinder.h"
#include "deviceicon.h"
#include "devicename.h"
#include "error.h"
#include "ov2index.h"
#include "ov2writer.h"
#include "owntext.h"
#include "replacefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// Room a file takes on a FAT volume at most: whole clusters of up to 32 KiB.
qint64 onDisk(qint64 bytes) {
    constexpr qint64 cluster = 32 * 1024;
    return (bytes + cluster - 1) / cluster * cluster;
}

QString pathIgnoringCase(const QString& folder, const QString& name) {
    const QString existing = EntryIgnoringCase(folder, name);
    return folder + u'/' + (existing.isEmpty() ? name : existing);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw PinmarqError(QStringLiteral("Cannot read the file \"%1\": %2").arg(path, f.errorString()));
    return f.readAll();
}

// Keeps the file at `path`, if there is one, as `path`.bak, spelt as the folder spells it.
void keepBackup(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    ReplaceFile(pathIgnoringCase(info.absolutePath(), info.fileName() + QStringLiteral(".bak")),
                readAll(path));
}

} // namespace

qint64 TSendPlan::NeededBytes() const {
    qint64 needed = 0;
    for (const auto& [path, bytes] : {std::pair{ov2Path, ov2.size()}, std::pair{bmpPath, bmp.size()}}) {
        if (path.isEmpty())
            continue;
        // The old file stays until the new one is complete, and then lives on as the backup.
        const QFileInfo old(path);
        needed += onDisk(bytes) + (old.isFile() ? onDisk(old.size()) : 0);
    }
    return needed;
}

TSendPlan PlanSend(const QString& mapFolder, const QString& category, QByteArray ov2, const QImage& icon) {
    if (mapFolder.isEmpty() || !QFileInfo(mapFolder).isDir())
        throw PinmarqError(
            QStringLiteral("There is no map folder \"%1\" to send the POIs to.").arg(mapFolder));
    const QString name = DeviceFileName(category);
    if (name.isEmpty())
        throw PinmarqError(
            QStringLiteral("The category name \"%1\" leaves no characters that a device shows.")
                .arg(category));
    TSendPlan plan;
    plan.ov2Path = pathIgnoringCase(mapFolder, name + QStringLiteral(".ov2"));
    plan.name = QFileInfo(plan.ov2Path).completeBaseName();
    const QString file = QFileInfo(plan.ov2Path).fileName();
    if (plan.name.startsWith(u"PA"))
        throw PinmarqError(
            QStringLiteral("\"%1\" is a name the device keeps for its own POI files (PA*.ov2); "
                           "choose another category name.")
                .arg(file));
    if (!EntryIgnoringCase(mapFolder, plan.name + QStringLiteral(".dct")).isEmpty())
        throw PinmarqError(
            QStringLiteral("\"%1\" belongs to the device (a .dct file of the same name lies beside "
                           "it); choose another category name.")
                .arg(file));
    plan.ov2 = std::move(ov2);
    if (!icon.isNull()) {
        plan.bmpPath = pathIgnoringCase(mapFolder, plan.name + QStringLiteral(".bmp"));
        plan.bmp = DeviceIconBmp(icon);
    }
    return plan;
}

TSendPlan PlanSend(const QString& mapFolder, const QString& category, const TPOIList& records, bool index,
                   const TOptions& options, const QImage& icon) {
    if (records.IsEmpty())
        throw PinmarqError(QStringLiteral("There are no POIs to send."));
    QByteArray ov2 =
        index ? IndexedOV2Bytes(records, options) : OV2Bytes(records, POIBounds(records), options);
    return PlanSend(mapFolder, category, std::move(ov2), icon);
}

void Send(const TSendPlan& plan, qint64 freeBytes) {
    const qint64 needed = plan.NeededBytes();
    if (freeBytes >= 0 && needed > freeBytes)
        throw PinmarqError(
            QStringLiteral("There is not enough room on the device for \"%1\": %2 bytes are needed, "
                           "%3 are free. Nothing was written.")
                .arg(plan.ov2Path, QString::number(needed), QString::number(freeBytes)));
    keepBackup(plan.ov2Path);
    ReplaceFile(plan.ov2Path, plan.ov2);
    if (!plan.bmpPath.isEmpty()) {
        keepBackup(plan.bmpPath);
        ReplaceFile(plan.bmpPath, plan.bmp);
    }
}

void Send(const TSendPlan& plan) {
    Send(plan, QStorageInfo(QFileInfo(plan.ov2Path).absolutePath()).bytesAvailable());
}

QString SentMessage(const TSendPlan& plan, const QString& language) {
    const QString where = QDir::toNativeSeparators(plan.ov2Path);
    return TOwnText{u"Die POIs wurden nach %1 geschrieben. Werfen Sie das Gerät aus, bevor Sie es abziehen.",
                    u"The POIs went to %1. Eject the device before unplugging it.",
                    u"Les POI ont été écrits dans %1. Éjectez l'appareil avant de le débrancher."}
        .In(language)
        .arg(where);
}
