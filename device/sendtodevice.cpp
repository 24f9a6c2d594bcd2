/*
 * Sends a category of POIs to a device's map folder in two stages. PlanSend settles the file names
 * and builds the contents in memory, so a name that is refused or an icon that cannot be made
 * raises its error before Send replaces a file. Send then checks the room the plan needs and
 * writes the category record, the POI file and the icon, in that order. SentMessage reads the same
 * plan to tell the user where the POIs went, and why if the plain name was taken.
 */
#include "sendtodevice.h"

#include "categoryfiles.h"
#include "devicefiles.h"
#include "devicefinder.h"
#include "deviceicon.h"
#include "devicename.h"
#include "error.h"
#include "nativepath.h"
#include "ov2index.h"
#include "ov2writer.h"
#include "owntext.h"
#include "readfile.h"
#include "replacefile.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int maxFileNameLength = 40;
constexpr int maxNumber = 999;

// Room a file takes on a FAT volume at most: whole clusters of up to 32 KiB.
qint64 onDisk(qint64 bytes) {
    constexpr qint64 cluster = 32 * 1024;
    // Rounds up to whole clusters: 1 byte takes 32768, 32768 bytes take 32768 and 32769 take
    // 65536; nothing takes nothing.
    return (bytes + cluster - 1) / cluster * cluster;
}

// Searches a listing already read, so that PlanSend can try many names without reading the folder
// for each.
QString entryIgnoringCase(const QStringList& entries, const QString& name) {
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

QString pathIgnoringCase(const QString& folder, const QString& name) {
    const QString existing = EntryIgnoringCase(folder, name);
    return folder + u'/' + (existing.isEmpty() ? name : existing);
}

// `name` with the number `n` at its end, within the length a device shows.
QString numbered(const QString& name, int n) {
    // The suffix is taken off the length first: "_2" leaves 38 characters for the name, "_999"
    // leaves 36.
    const QString suffix = u'_' + QString::number(n);
    QString base = name.left(maxFileNameLength - int(suffix.size()));
    while (!base.isEmpty() && (base.back() == u' ' || base.back() == u'.'))
        base.chop(1);
    return base + suffix;
}

// Keeps the regular file at `path`, if there is one, as `path`.bak, spelt as the folder spells it.
// Anything else there is left alone: ReplaceFile refuses to replace it.
void keepBackup(const QString& path) {
    if (EntryKind(path) != TEntryKind::File)
        return;
    const TFileContent old(path);
    old.Checked([&] {
        // "Parks.ov2" is kept as "Parks.ov2.bak"; a backup already there under that name, in
        // whatever case, is the one replaced, so only the latest is kept.
        const QFileInfo info(path);
        return ReplaceFile(pathIgnoringCase(info.path(), info.fileName() + QStringLiteral(".bak")),
                           old.View());
    });
}

// Throws on either path, so the caller never goes on with the name. The .dct reason wins when both
// apply.
void refuseDeviceFile(const QString& file, bool dct) {
    if (dct)
        throw PinmarqError(
            QStringLiteral("\"%1\" belongs to the device (a .dct file of the same name lies beside "
                           "it); choose another category name.")
                .arg(DisplayPath(file)));
    throw PinmarqError(QStringLiteral("\"%1\" is a name the device keeps for its own POI files (PA*.ov2); "
                                      "choose another category name.")
                           .arg(DisplayPath(file)));
}

} // namespace

qint64 TSendPlan::NeededBytes() const {
    qint64 needed = 0;
    for (const auto& [path, bytes] : {std::pair{ov2Path, ov2.size()}, std::pair{bmpPath, bmp.size()},
                                      std::pair{categoriesPath, categories.size()}}) {
        // An empty path marks a part that is not sent, such as the icon when none was given.
        if (path.isEmpty())
            continue;
        // The old file stays until the new one is complete, and then lives on as the backup.
        needed += onDisk(bytes) + onDisk(RegularFileSize(path));
    }
    return needed;
}

TSendPlan PlanSend(const QString& mapFolder, const QString& category, QByteArray ov2, const QImage& icon) {
    if (mapFolder.isEmpty() || EntryKind(mapFolder) != TEntryKind::Folder)
        throw PinmarqError(
            QStringLiteral("There is no map folder \"%1\" to send the POIs to.").arg(DisplayPath(mapFolder)));
    const QString wanted = DeviceFileName(category);
    if (wanted.isEmpty())
        throw PinmarqError(
            QStringLiteral("The category name \"%1\" leaves no characters that a device shows.")
                .arg(category));
    const QStringList entries = FolderEntries(mapFolder);
    const TCategoryFiles categories(mapFolder);
    TSendPlan plan;
    // Tries the plain name, then "_2", "_3" and so on up to "_999", and stops at the first that is
    // free or already holds this category. "Müller" and "Mueller" both become "Mueller": if
    // Mueller.ov2 holds a category that SameCategory tells apart from the one sent, the POIs go to
    // Mueller_2.ov2.
    for (int n = 1;; ++n) {
        if (n > maxNumber)
            throw PinmarqError(QStringLiteral("The map folder \"%1\" holds %2 other categories named \"%3\".")
                                   .arg(DisplayPath(mapFolder), QString::number(maxNumber), wanted));
        const QString candidate = n == 1 ? wanted : numbered(wanted, n);
        const QString existing = entryIgnoringCase(entries, candidate + QStringLiteral(".ov2"));
        // An existing file keeps its spelling, and the names of the .dct and .bmp files are
        // derived from that.
        const QString file = existing.isEmpty() ? candidate + QStringLiteral(".ov2") : existing;
        const QString name = QFileInfo(file).completeBaseName();
        const bool dct = !entryIgnoringCase(entries, name + QStringLiteral(".dct")).isEmpty();
        // Only the plain name is refused outright; a numbered one with a .dct file beside it is
        // passed over for the next number.
        if (n == 1 && (name.startsWith(u"PA") || dct))
            refuseDeviceFile(file, dct);
        if (dct)
            continue;
        if (!existing.isEmpty()) {
            // A file sent by other means holds the category of its own name.
            QString holds = categories.CategoryOf(existing);
            if (holds.isNull())
                holds = name;
            if (!SameCategory(holds, category)) {
                // Only the holder of the plain name is noted, since that is the name the user
                // expects; SentMessage takes a filled takenFile as the sign that the POIs went
                // elsewhere.
                if (n == 1) {
                    plan.takenFile = existing;
                    plan.takenBy = holds;
                }
                continue;
            }
        }
        plan.name = name;
        plan.ov2Path = mapFolder + u'/' + file;
        plan.categoriesPath = categories.Path();
        // The new record is only prepared here; Send writes it.
        plan.categories = categories.With(file, category, entries);
        break;
    }
    plan.ov2 = std::move(ov2);
    if (!icon.isNull()) {
        // The icon shares the base name chosen for the POI file, number included, so this has to
        // follow the loop.
        const QString bmp = entryIgnoringCase(entries, plan.name + QStringLiteral(".bmp"));
        plan.bmpPath = mapFolder + u'/' + (bmp.isEmpty() ? plan.name + QStringLiteral(".bmp") : bmp);
        plan.bmp = DeviceIconBmp(icon);
    }
    return plan;
}

TSendPlan PlanSend(const QString& mapFolder, const QString& category, const TPOIList& records, bool index,
                   const TOptions& options, const QImage& icon) {
    // Checked before the POI file is built, so an empty list never replaces the POIs a category
    // already has.
    if (records.IsEmpty())
        throw PinmarqError(QStringLiteral("There are no POIs to send."));
    QByteArray ov2 =
        index ? IndexedOV2Bytes(records, options) : OV2Bytes(records, POIBounds(records), options);
    return PlanSend(mapFolder, category, std::move(ov2), icon);
}

void Send(const TSendPlan& plan, qint64 freeBytes) {
    const qint64 needed = plan.NeededBytes();
    // A negative figure means the free room is unknown; the check is then skipped rather than the
    // sending refused.
    if (freeBytes >= 0 && needed > freeBytes)
        throw PinmarqError(
            QStringLiteral("There is not enough room on the device for \"%1\": %2 bytes are needed, "
                           "%3 are free. Nothing was written.")
                .arg(DisplayPath(plan.ov2Path), QString::number(needed), QString::number(freeBytes)));
    // The record first: should the POI file then fail, it only names a file of this category.
    if (!plan.categoriesPath.isEmpty())
        ReplaceFile(plan.categoriesPath, plan.categories);
    // Has to come before the replacement, after which the old contents could no longer be read
    // from this path.
    keepBackup(plan.ov2Path);
    ReplaceFile(plan.ov2Path, plan.ov2);
    if (!plan.bmpPath.isEmpty()) {
        keepBackup(plan.bmpPath);
        ReplaceFile(plan.bmpPath, plan.bmp);
    }
}

void Send(const TSendPlan& plan) {
    // Measured at the moment of sending, on the volume of the folder that takes the POI file, as
    // the room may have changed since the plan was made.
    Send(plan, FreeBytesAt(QFileInfo(plan.ov2Path).path()));
}

QString SentMessage(const TSendPlan& plan, const QString& language) {
    const QString where = QDir::toNativeSeparators(DisplayPath(plan.ov2Path));
    const QString eject =
        TOwnText{u"Werfen Sie das Gerät aus, bevor Sie es abziehen.",
                 u"Eject the device before unplugging it.", u"Éjectez l'appareil avant de le débrancher."}
            .In(language);
    // The three values go in with a single arg call, so a "%2" or "%3" inside a file or category
    // name stays as it is and is not filled in by a later value.
    if (!plan.takenFile.isEmpty())
        return TOwnText{u"„%1“ enthält schon die Kategorie „%2“, daher wurden die POIs nach %3 "
                        u"geschrieben. ",
                        u"\"%1\" already holds the category \"%2\", so the POIs went to %3. ",
                        u"« %1 » contient déjà la catégorie « %2 », les POI ont donc été écrits "
                        u"dans %3. "}
                   .In(language)
                   .arg(DisplayPath(plan.takenFile), plan.takenBy, where) +
               eject;
    return TOwnText{u"Die POIs wurden nach %1 geschrieben. ", u"The POIs went to %1. ",
                    u"Les POI ont été écrits dans %1. "}
               .In(language)
               .arg(where) +
           eject;
}
