/*
 * Answers questions about paths on a volume through POSIX calls, each path first turned into its
 * raw bytes by NativePath. The look-ups by stat share one helper and report a failure as an
 * ordinary value: Missing, 0, -1 or an empty list. Reading a file checks its kind twice, by name
 * and then on the open descriptor, before any byte is read.
 */
#include "devicefiles.h"

#include "nativepath.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool statOf(const QString& path, struct stat& st) {
    return ::stat(NativePath(path).constData(), &st) == 0;
}

} // namespace

TEntryKind EntryKind(const QString& path) {
    struct stat st {};
    if (!statOf(path, st))
        return TEntryKind::Missing;
    if (S_ISREG(st.st_mode))
        return TEntryKind::File;
    if (S_ISDIR(st.st_mode))
        return TEntryKind::Folder;
    return TEntryKind::Other;
}

qint64 RegularFileSize(const QString& path) {
    struct stat st {};
    return statOf(path, st) && S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
}

QStringList FolderEntries(const QString& folder) {
    QStringList names;
    DIR* dir = ::opendir(NativePath(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        // The view points into readdir's own entry, which the next call may overwrite, so the name
        // is converted within this pass.
        const QByteArrayView name(entry->d_name);
        if (name != "." && name != "..")
            names.append(PathFromNative(name));
    }
    ::closedir(dir);
    return names;
}

qint64 FreeBytesAt(const QString& path) {
    struct statvfs st {};
    if (::statvfs(NativePath(path).constData(), &st) != 0)
        return -1;
    // f_bavail counts blocks of f_frsize bytes and leaves out those reserved for root: 1000 blocks
    // of 4096 give 4096000.
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

std::optional<QByteArray> ReadDeviceFile(const QString& path, qint64 limit, bool* notRegular) {
    if (notRegular)
        *notRegular = false;
    const QByteArray native = NativePath(path);
    // Checked before opening: opening some devices does something, and a FIFO waits for a writer.
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return std::nullopt;
    if (!S_ISREG(st.st_mode)) {
        if (notRegular)
            *notRegular = true;
        return std::nullopt;
    }
    // Non-blocking, and checked again once open, in case the name was replaced meanwhile.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (notRegular)
            *notRegular = true;
        ::close(fd);
        return std::nullopt;
    }
    // A longer file is cut, not refused: 100000 bytes with a limit of 65536 give the first 65536.
    QByteArray bytes(qsizetype(qMin<qint64>(limit, qMax<qint64>(st.st_size, 0))), Qt::Uninitialized);
    qsizetype used = 0;
    bool failed = false;
    while (used < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (got < 0 && errno == EINTR)
            continue;
        failed = got < 0;
        // Zero means the file ended before the size fstat gave; what was read still counts.
        if (got <= 0)
            break;
        used += qsizetype(got);
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    // Drops the tail that was never filled, as the buffer starts uninitialized.
    bytes.truncate(used);
    return bytes;
}
