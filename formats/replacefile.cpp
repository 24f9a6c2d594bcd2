#include "replacefile.h"

#include "error.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& fileName, const QString& cause) {
    throw PinmarqError(QStringLiteral("Cannot write the file \"%1\": %2").arg(fileName, cause));
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes everything at `offset`; the system's error code on failure, else 0. QFileDevice reports a
// failed write as "Unknown error", which tells the user nothing.
int writeAll(int fd, QByteArrayView bytes, off_t offset) {
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, p, size_t(qMin<qsizetype>(left, 1 << 30)), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        p += n;
        left -= n;
        offset += n;
    }
    return 0;
}

} // namespace

bool ReplaceFile(const QString& fileName, const std::function<bool(TByteSink&)>& write) {
    QSaveFile file(fileName); // removes its temporary file unless committed
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(fileName, file.errorString());
    const int fd = file.handle();
    off_t end = 0;
    auto check = [&](int error) {
        if (error != 0)
            fail(fileName, systemError(error));
    };
    TByteSink sink(TByteSink::File{
        [&](const QByteArray& bytes) {
            check(writeAll(fd, bytes, end));
            // Start writing back what is complete, so that the sync at the end waits less.
            ::sync_file_range(fd, end, off_t(bytes.size()), SYNC_FILE_RANGE_WRITE);
            end += off_t(bytes.size());
        },
        [&](qint64 offset, QByteArrayView bytes) { check(writeAll(fd, bytes, off_t(offset))); },
        [&] {
            check(::ftruncate(fd, 0) == 0 ? 0 : errno);
            end = 0;
        }});
    if (!write(sink))
        return false;
    sink.Finish();
    // QSaveFile syncs too but ignores the result; a file system that reports a full disk only when
    // the data reaches it must not get the old file renamed away.
    check(::fdatasync(fd) == 0 ? 0 : errno);
    if (!file.commit())
        fail(fileName, file.errorString());
    return true;
}

void ReplaceFile(const QString& fileName, QByteArrayView bytes) {
    ReplaceFile(fileName, [bytes](TByteSink& sink) {
        sink.Bytes().append(bytes.data(), bytes.size());
        return true;
    });
}
