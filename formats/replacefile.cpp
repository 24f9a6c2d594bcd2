#include "replacefile.h"

#include "error.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& fileName, const QString& cause) {
    throw PinmarqError(QStringLiteral("Cannot write the file \"%1\": %2").arg(fileName, cause));
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes everything to the descriptor; the system's error code on failure, else 0. QFileDevice
// reports a failed write as "Unknown error", which tells the user nothing.
int writeAll(int fd, QByteArrayView bytes) {
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(qMin<qsizetype>(left, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        p += n;
        left -= n;
    }
    return 0;
}

} // namespace

void ReplaceFile(const QString& fileName, QByteArrayView bytes) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(fileName, file.errorString());
    int error = writeAll(file.handle(), bytes);
    // QSaveFile syncs too but ignores the result; a file system that reports a full disk only when
    // the data reaches it must not get the old file renamed away.
    if (error == 0 && ::fsync(file.handle()) != 0)
        error = errno;
    if (error != 0) {
        file.cancelWriting();
        file.commit(); // after cancelWriting this only removes the temporary file
        fail(fileName, systemError(error));
    }
    if (!file.commit())
        fail(fileName, file.errorString());
}
