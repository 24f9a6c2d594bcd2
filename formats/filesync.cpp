/*
 * Puts the Windows and POSIX calls for writing at an offset, truncating, starting write-back and
 * syncing behind common functions, and bundles the first three for a TByteSink. The bundled
 * functions share one end position: appending advances it, truncation resets it, and writing at a
 * given offset leaves it alone.
 */
#include "filesync.h"

#include <cerrno>
#include <memory>
#include <fcntl.h>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

int WriteAt(int fd, QByteArrayView bytes, qint64 offset) {
    const char* p = bytes.data();
    qsizetype left = bytes.size();
#ifdef Q_OS_WIN
    // _write moves the file position on by itself, so one seek before the loop is enough; pwrite
    // is given the advancing offset instead.
    if (_lseeki64(fd, offset, SEEK_SET) < 0)
        return errno;
#endif
    while (left > 0) {
        // _write returns its count as an int, so a request has to stay below 2 GiB; 3 GiB take at
        // least three rounds.
        const unsigned chunk = unsigned(qMin<qsizetype>(left, 1 << 30));
#ifdef Q_OS_WIN
        const auto n = ::_write(fd, p, chunk);
#else
        const ssize_t n = ::pwrite(fd, p, chunk, off_t(offset));
#endif
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // Without this, a call that writes nothing would repeat forever; errno is not set then,
        // hence a code of our own.
        if (n == 0)
            return EIO;
        p += n;
        left -= n;
        offset += n;
    }
    return 0;
}

int TruncateToZero(int fd) {
#ifdef Q_OS_WIN
    // _chsize_s returns the error code itself, ftruncate leaves it in errno.
    return ::_chsize_s(fd, 0);
#else
    return ::ftruncate(fd, 0) == 0 ? 0 : errno;
#endif
}

void StartWriteBack(int fd, qint64 offset, qint64 length) {
#ifdef Q_OS_LINUX
    ::sync_file_range(fd, off_t(offset), off_t(length), SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(fd);
    Q_UNUSED(offset);
    Q_UNUSED(length);
#endif
}

int SyncData(int fd) {
#if defined(Q_OS_WIN)
    return ::_commit(fd) == 0 ? 0 : errno;
#elif defined(Q_OS_LINUX) || (defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0)
    return ::fdatasync(fd) == 0 ? 0 : errno;
#else
    return ::fsync(fd) == 0 ? 0 : errno;
#endif
}

TByteSink::File PositionalFile(int fd, std::function<void(int error)> failed, bool writeBack) {
    const auto check = [failed = std::move(failed)](int error) {
        if (error != 0)
            failed(error);
    };
    auto end = std::make_shared<qint64>(0); // where appending goes on; shared with the truncation
    return {[=](const QByteArray& bytes) {
                // `failed` raises, so after an error the end stays before the piece.
                check(WriteAt(fd, bytes, *end));
                if (writeBack)
                    StartWriteBack(fd, *end, bytes.size());
                *end += bytes.size();
            },
            [=](qint64 offset, QByteArrayView bytes) {
                check(WriteAt(fd, bytes, offset));
                // A large piece is part of the file written from elsewhere (TByteSink::Beyond),
                // complete like an appended one; small ones are headers filled in, which the sync
                // takes along.
                if (writeBack && bytes.size() >= 1 << 16)
                    StartWriteBack(fd, offset, bytes.size());
            },
            [=] {
                check(TruncateToZero(fd));
                *end = 0;
            }};
}
