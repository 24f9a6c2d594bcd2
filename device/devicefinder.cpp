#include "devicefinder.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QtEndian>

namespace {

QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QByteArray readSmallFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(1 << 16); // these files hold a few lines; a larger one is not theirs
}

QString fromCurrentMapLine(const QByteArray& bif) {
    for (QByteArray line : bif.split('\n')) {
        line = line.trimmed();
        if (!line.toLower().startsWith("currentmap="))
            continue;
        QByteArray value = line.mid(int(qstrlen("currentmap="))).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return QString::fromUtf8(value).section(u'/', -1, -1, QString::SectionSkipEmpty);
    }
    return {};
}

QString fromCurrentMapDat(const QByteArray& dat) {
    if (dat.size() < 4)
        return {};
    const quint32 length = qFromLittleEndian<quint32>(dat.constData());
    if (length > quint32(dat.size() - 4))
        return {};
    const QString path = QString::fromUtf8(dat.mid(4, qsizetype(length))).remove(QChar(0));
    return path.section(u'/', -1, -1, QString::SectionSkipEmpty);
}

// The one folder at the root holding a .pna file: with two there is no telling which is active.
QString folderWithPna(const QString& root) {
    QString found;
    for (const QString& sub : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QStringList pna = QDir(root + u'/' + sub).entryList({QStringLiteral("*.pna")}, QDir::Files);
        if (pna.isEmpty())
            continue;
        if (!found.isEmpty())
            return {};
        found = sub;
    }
    return found;
}

} // namespace

QString EntryIgnoringCase(const QString& folder, const QString& name) {
    for (const QString& entry :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

std::optional<TDevice> DeviceAt(const QString& folder) {
    const QString root = withoutTrailingSlash(QDir::cleanPath(folder));
    const QString bif = EntryIgnoringCase(root, QStringLiteral("ttgo.bif"));
    if (bif.isEmpty() || !QFileInfo(root + u'/' + bif).isFile())
        return std::nullopt;
    TDevice device;
    device.root = root;
    QString map = fromCurrentMapLine(readSmallFile(root + u'/' + bif));
    if (map.isEmpty()) {
        const QString dat = EntryIgnoringCase(root, QStringLiteral("currentmap.dat"));
        if (!dat.isEmpty())
            map = fromCurrentMapDat(readSmallFile(root + u'/' + dat));
    }
    if (!map.isEmpty())
        map = EntryIgnoringCase(root, map); // the folder as the volume spells it, if it is there
    if (map.isEmpty())
        map = folderWithPna(root);
    if (!map.isEmpty() && QFileInfo(root + u'/' + map).isDir())
        device.mapFolder = root + u'/' + map;
    device.freeBytes = QStorageInfo(root).bytesAvailable();
    return device;
}

std::vector<TDevice> FindDevices(const QStringList& folders) {
    QStringList candidates = folders;
    if (candidates.isEmpty())
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
            if (volume.isValid() && volume.isReady())
                candidates.append(volume.rootPath());
    std::vector<TDevice> devices;
    for (const QString& folder : candidates)
        if (auto device = DeviceAt(folder))
            devices.push_back(*device);
    return devices;
}
