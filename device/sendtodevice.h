#pragma once

#include "poidata.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// A POI file ready to go into a device's map folder as a category: the OV2 file and, with an icon,
// the BMP of the same name, and the record of which category each file holds (TCategoryFiles).
// Everything is made before anything is written, so its size is known.
struct TSendPlan {
    QString name; // the category's file name without extension (DeviceFileName, or how the folder spells it)
    QString ov2Path;
    QString bmpPath; // empty without an icon
    QByteArray ov2;
    QByteArray bmp;
    QString categoriesPath; // the record of the categories, and its new content
    QByteArray categories;
    // When the file the category's name gives holds another category: that file's name and the
    // category it holds; `name` then carries a number ("Ellada_2").
    QString takenFile;
    QString takenBy;
    qint64 NeededBytes() const; // on the device, backups and the replaced files' room included
};

// Plans sending `ov2` (an OV2 file's content) as `category` into `mapFolder`, with `icon` unless it
// is null. A file of that name in another case is the same file. An existing file is replaced only
// for the category that was sent to it (or, for a file sent by other means, the category of its own
// name); otherwise the name gets the first free number ("_2", "_3", ...). Raises a PinmarqError when
// the name leaves nothing a device can show, or names a file the device owns: PA*.ov2 files
// (capital P and A, as the device names them, so that "Parking" stays free), and any OV2 file with a
// .dct file of the same name beside it.
TSendPlan PlanSend(const QString& mapFolder, const QString& category, QByteArray ov2, const QImage& icon);
// The same for a POI list, as SaveOV2 writes it with `options`, with an area index when `index`.
TSendPlan PlanSend(const QString& mapFolder, const QString& category, const TPOIList& records, bool index,
                   const TOptions& options, const QImage& icon);

// Writes the plan when `freeBytes` (of the map folder's volume) leave room for it: an existing
// file is first kept as NAME.ov2.bak (NAME.bmp.bak), replacing an older backup, which a device
// ignores; every file is written by ReplaceFile, the record of the categories first. Raises a
// PinmarqError, before writing anything when the room is too small.
void Send(const TSendPlan& plan, qint64 freeBytes);
// The same with the free bytes the system reports.
void Send(const TSendPlan& plan);

// What the window and pinmarq-cli say afterwards, in "de", "en" or "fr" (English otherwise).
QString SentMessage(const TSendPlan& plan, const QString& language);
