#include "readfile.h"

#include "error.h"
#include "mappedfile.h"
#include "nativepath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void FailReading(const QString& fileName, const QString& cause) {
    throw PinmarqError(QStringLiteral("Cannot read the file \"%1\": %2").arg(DisplayPath(fileName), cause));
}

QString ContentTooLong(qint64 limit) {
    return QStringLiteral("its content is longer than %1 bytes.").arg(limit);
}

qsizetype GrownBufferSize(qsizetype size, qint64 limit) {
    return qsizetype(qMin<qint64>(limit + 1, qint64(size) + size / 2 + (1 << 16)));
}

void growBuffer(QByteArray& buffer, qsizetype size) {
    // resize() alone would let Qt choose the capacity, doubling it, and past the limit.
    buffer.reserve(size);
    buffer.resize(size);
}

void OpenForReading(QFile& file) {
    const QString fileName = file.fileName();
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none comes; the check
    // below then refuses it before anything is read.
    const int fd = ::open(NativePath(fileName).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        FailReading(fileName, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    QString refused;
    if (::fstat(fd, &st) != 0)
        refused = QString::fromLocal8Bit(std::strerror(errno));
    else if (S_ISDIR(st.st_mode))
        refused = QStringLiteral("it is a folder.");
    else if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        // A FIFO's writer may never close it, and a read would wait as long.
        refused = QStringLiteral("it is not a regular file (a FIFO or socket).");
    // A device reads as before, blocking, up to the content limit.
    else if (const int flags = ::fcntl(fd, F_GETFL);
             flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        refused = QString::fromLocal8Bit(std::strerror(errno));
    if (!refused.isEmpty()) {
        ::close(fd);
        FailReading(fileName, refused);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        FailReading(fileName, file.errorString());
    }
}

TFileContent::TFileContent(const QString& fileName, qint64 limit, TMapping mapping) : fileName_(fileName) {
    QFile file(fileName);
    OpenForReading(file);
    // A device reports the size 0 and may never end; only what is read counts.
    const qint64 expected = file.isSequential() ? 0 : file.size();
    if (expected > limit)
        FailReading(fileName, ContentTooLong(limit)); // measured first, so not read in vain
    // Small files are read at once; mapping pays from about a megabyte on.
    if (mapping == MayMap && expected >= (qint64(1) << 20)) {
        mapping_ = std::make_unique<TMappedFile>(file.handle(), expected);
        if (mapping_->IsMapped()) {
            const QByteArrayView view = mapping_->View();
            bytes_ = QByteArray::fromRawData(view.data(), view.size());
            return;
        }
        mapping_.reset();
    }
    // One byte more than expected, so that the end is seen without growing the buffer.
    growBuffer(bytes_, qsizetype(qMin<qint64>(limit + 1, qMax<qint64>(expected + 1, 1 << 16))));
    qsizetype used = 0;
    for (;;) {
        if (used == bytes_.size())
            growBuffer(bytes_, GrownBufferSize(used, limit));
        const qint64 got = file.read(bytes_.data() + used, bytes_.size() - used);
        if (got < 0)
            FailReading(fileName, file.errorString());
        if (got == 0)
            break;
        used += qsizetype(got);
        if (used > limit)
            FailReading(fileName, ContentTooLong(limit));
    }
    bytes_.truncate(used);
    if (bytes_.capacity() - used > used / 8 + (1 << 16))
        bytes_.squeeze();
}

TFileContent::~TFileContent() = default;

void TFileContent::CheckComplete() const {
    if (mapping_ && mapping_->WasCut())
        FailReading(fileName_, QStringLiteral("part of it could not be read; it was cut short or a read failed meanwhile."));
}
