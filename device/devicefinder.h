#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// A navigation device mounted as a drive: a volume with a ttgo.bif file at its root.
struct TDevice {
    QString root;      // without a trailing slash
    QString mapFolder; // the active map's folder, where POI files go; empty when none was found
    qint64 freeBytes = -1;
    // Files that would have told the map folder but are no regular files (a FIFO, socket or device),
    // and so were not read.
    QStringList notRegular;
};

// The device whose root is `folder`, if it is one. File names are compared without regard to case,
// as FAT does. The map folder is the one `CurrentMap=NAME` in ttgo.bif names; else the last
// component of the path in currentmap.dat (a 4-byte little-endian length, then the path); else the
// only folder at the root that holds a .pna file. Paths are as NativePath takes them; only regular
// files are read, and none of them blocks.
std::optional<TDevice> DeviceAt(const QString& folder);

// Where POIs sent to `folder` go, as the window's Send to device and pinmarq-cli send both take
// it: a folder laid out like a device (one `deviceAt` finds there) is that device, and the POIs go
// to its active map folder (empty when none was found); any other existing folder takes them
// itself, as the map folder of a device of its own. Nothing for a path that is no folder.
std::optional<TDevice> SendTargetAt(
    const QString& folder, const std::function<std::optional<TDevice>(const QString&)>& deviceAt = &DeviceAt);

// The mount points of the mounted volumes, less the system's own (/proc, /sys, /dev and the like).
QStringList MountedVolumes();

// The devices among `folders`, in their order; the mounted volumes when `folders` is empty.
std::vector<TDevice> FindDevices(const QStringList& folders = {});

// The entry of `folder` named `name` without regard to case: its actual name, or an empty string.
QString EntryIgnoringCase(const QString& folder, const QString& name);
