#include "devicefinder.h"

#include "devicefiles.h"
#include "nativepath.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QtEndian>

namespace {

// ttgo.bif and currentmap.dat hold a few lines; a larger file is not theirs.
constexpr qint64 smallFileLimit = 1 << 16;

QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// The last component of a path as the device wrote it, its bytes kept.
QString lastComponent(const QByteArray& path) {
    return PathFromNative(path).section(u'/', -1, -1, QString::SectionSkipEmpty);
}

QString fromCurrentMapLine(const QByteArray& bif) {
    for (QByteArray line : bif.split('\n')) {
        line = line.trimmed();
        if (!line.toLower().startsWith("currentmap="))
            continue;
        QByteArray value = line.mid(int(qstrlen("currentmap="))).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return lastComponent(value);
    }
    return {};
}

QString fromCurrentMapDat(const QByteArray& dat) {
    if (dat.size() < 4)
        return {};
    const quint32 length = qFromLittleEndian<quint32>(dat.constData());
    if (length > quint32(dat.size() - 4))
        return {};
    return lastComponent(dat.mid(4, qsizetype(length)).replace('\0', QByteArray()));
}

// The one folder at the root holding a .pna file: with two there is no telling which is active.
QString folderWithPna(const QString& root) {
    QString found;
    for (const QString& sub : FolderEntries(root)) {
        const QString folder = root + u'/' + sub;
        if (EntryKind(folder) != TEntryKind::Folder)
            continue;
        bool pna = false;
        for (const QString& name : FolderEntries(folder))
            if (name.endsWith(u".pna", Qt::CaseInsensitive) &&
                EntryKind(folder + u'/' + name) == TEntryKind::File) {
                pna = true;
                break;
            }
        if (!pna)
            continue;
        if (!found.isEmpty())
            return {};
        found = sub;
    }
    return found;
}

// A file of the device that names the map, read if it is a regular file and noted if it is not.
QByteArray readMapFile(TDevice& device, const QString& name) {
    const QString path = device.root + u'/' + name;
    bool notRegular = false;
    const auto bytes = ReadDeviceFile(path, smallFileLimit, &notRegular);
    if (notRegular)
        device.notRegular.append(path);
    return bytes.value_or(QByteArray());
}

#ifdef Q_OS_LINUX
// A mount point as /proc/self/mounts writes it: blank, tab, newline and backslash as octal escapes.
QByteArray unescapedMountPoint(const QByteArray& field) {
    QByteArray bytes;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code < 256) {
                bytes += char(code);
                i += 3;
                continue;
            }
        }
        bytes += field[i];
    }
    return bytes;
}

bool systemVolume(const QByteArray& mountPoint, const QByteArray& type) {
    for (const char* folder : {"/proc", "/sys", "/dev"})
        if (mountPoint == folder || mountPoint.startsWith(QByteArray(QByteArray(folder) + '/')))
            return true;
    for (const char* pseudo :
         {"rootfs",    "proc",     "sysfs",   "devpts",      "devtmpfs", "cgroup",     "cgroup2",
          "mqueue",    "debugfs",  "tracefs", "securityfs",  "pstore",   "bpf",        "autofs",
          "hugetlbfs", "configfs", "fusectl", "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs"})
        if (type == pseudo)
            return true;
    return false;
}
#endif

} // namespace

QString EntryIgnoringCase(const QString& folder, const QString& name) {
    for (const QString& entry : FolderEntries(folder))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

std::optional<TDevice> DeviceAt(const QString& folder) {
    const QString root = withoutTrailingSlash(QDir::cleanPath(folder));
    const QString bif = EntryIgnoringCase(root, QStringLiteral("ttgo.bif"));
    if (bif.isEmpty() || EntryKind(root + u'/' + bif) != TEntryKind::File)
        return std::nullopt;
    TDevice device;
    device.root = root;
    QString map = fromCurrentMapLine(readMapFile(device, bif));
    if (map.isEmpty()) {
        const QString dat = EntryIgnoringCase(root, QStringLiteral("currentmap.dat"));
        if (!dat.isEmpty())
            map = fromCurrentMapDat(readMapFile(device, dat));
    }
    if (!map.isEmpty())
        map = EntryIgnoringCase(root, map); // the folder as the volume spells it, if it is there
    if (map.isEmpty())
        map = folderWithPna(root);
    if (!map.isEmpty() && EntryKind(root + u'/' + map) == TEntryKind::Folder)
        device.mapFolder = root + u'/' + map;
    device.freeBytes = FreeBytesAt(root);
    return device;
}

std::optional<TDevice> SendTargetAt(const QString& folder,
                                    const std::function<std::optional<TDevice>(const QString&)>& deviceAt) {
    if (std::optional<TDevice> device = deviceAt(folder))
        return device;
    const QString plain = withoutTrailingSlash(QDir::cleanPath(folder));
    if (EntryKind(plain) != TEntryKind::Folder)
        return std::nullopt;
    return TDevice{plain, plain, FreeBytesAt(plain), {}};
}

QStringList MountedVolumes() {
    QStringList volumes;
#ifdef Q_OS_LINUX
    // Read directly rather than through QStorageInfo, which asks every volume for its size first
    // (a network volume that hangs would hold up the list) and does not keep names as bytes.
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return volumes;
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3)
            continue;
        const QByteArray mountPoint = unescapedMountPoint(fields[1]);
        if (!systemVolume(mountPoint, fields[2]))
            volumes.append(PathFromNative(mountPoint));
    }
#else
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            volumes.append(volume.rootPath());
#endif
    volumes.removeDuplicates();
    return volumes;
}

std::vector<TDevice> FindDevices(const QStringList& folders) {
    std::vector<TDevice> devices;
    for (const QString& folder : folders.isEmpty() ? MountedVolumes() : folders)
        if (auto device = DeviceAt(folder))
            devices.push_back(*device);
    return devices;
}
