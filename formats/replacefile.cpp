#include "replacefile.h"

#include "error.h"
#include "filesync.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace {

[[noreturn]] void fail(const QString& fileName, const QString& cause) {
    throw PinmarqError(QStringLiteral("Cannot write the file \"%1\": %2").arg(fileName, cause));
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Only a regular file is replaced. Anything else at the name (a device, a FIFO, a socket, or a link
// to one) would be swapped for a regular file by the rename at the end, and a folder cannot be.
// A link to a regular file stays a link: the file it points to is replaced.
void checkReplaceable(const QString& fileName) {
    const QFileInfo info(fileName); // follows links
    if (!info.exists() || info.isFile())
        return;
    fail(fileName, info.isDir() ? QStringLiteral("it is a folder; nothing was changed.")
                                : QStringLiteral("it is not a regular file (a device, FIFO or socket, or a "
                                                 "link to one); nothing was changed."));
}

} // namespace

bool ReplaceFile(const QString& fileName, const std::function<bool(TByteSink&)>& write) {
    checkReplaceable(fileName);
    QSaveFile file(fileName); // removes its temporary file unless committed
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(fileName, file.errorString());
    const int fd = file.handle();
    qint64 end = 0;
    auto check = [&](int error) {
        if (error != 0)
            fail(fileName, systemError(error));
    };
    TByteSink sink(TByteSink::File{
        [&](const QByteArray& bytes) {
            check(WriteAt(fd, bytes, end));
            // Start writing back what is complete, so that the sync at the end waits less.
            StartWriteBack(fd, end, bytes.size());
            end += bytes.size();
        },
        [&](qint64 offset, QByteArrayView bytes) { check(WriteAt(fd, bytes, offset)); },
        [&] {
            check(TruncateToZero(fd));
            end = 0;
        }});
    if (!write(sink))
        return false;
    sink.Finish();
    // QSaveFile syncs too but ignores the result; a file system that reports a full disk only when
    // the data reaches it must not get the old file renamed away.
    check(SyncData(fd));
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
