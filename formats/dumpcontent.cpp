#include "dump.h"
#include "error.h"
#include "readfile.h"

#include <QFile>
#include <zlib.h>

namespace {

// Deflate turns no more than 1032 bytes out of each compressed byte.
constexpr qint64 maxDeflateRatio = 1032;

// A gzip file ends with the length of its content modulo 2^32: a good first size for the buffer when
// it is true. Anyone can write it, though, and a file cut short ends with other bytes, so it counts
// only up to what the compressed size can yield. Devices have no end to look at.
qint64 expectedSize(QFile& file) {
    if (file.isSequential())
        return 0;
    const qint64 size = file.size();
    qint64 guess = size * 4;
    unsigned char trailer[4];
    if (size >= 18 && file.seek(size - 4) && file.read(reinterpret_cast<char*>(trailer), 4) == 4) {
        const qint64 isize = trailer[0] | trailer[1] << 8 | trailer[2] << 16 | qint64(trailer[3]) << 24;
        if (isize >= size / 2)
            guess = isize + 1;
    }
    file.seek(0);
    return qMin(guess, size * maxDeflateRatio + 1);
}

// Window bits 47: a 32 KiB window and automatic recognition of a gzip or a zlib header. The
// content ends with the first compressed stream; a file that ends early yields what it held.
QByteArray inflateFile(const QString& fileName, qint64 limit) {
    QFile file(fileName);
    OpenForReading(file);
    z_stream z{};
    if (inflateInit2(&z, 47) != Z_OK)
        FailReading(fileName, QStringLiteral("the decompressor could not be started."));
    struct End {
        z_stream* z;
        ~End() { inflateEnd(z); }
    } end{&z};

    QByteArray input(1 << 16, Qt::Uninitialized);
    QByteArray content;
    growBuffer(content, qsizetype(qMin<qint64>(limit + 1, qMax<qint64>(expectedSize(file), 1 << 16))));
    qsizetype used = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        const qint64 got = file.read(input.data(), input.size());
        if (got < 0)
            FailReading(fileName, file.errorString());
        if (got == 0)
            break;
        z.next_in = reinterpret_cast<Bytef*>(input.data());
        z.avail_in = static_cast<uInt>(got);
        status = Z_OK;
        // A full buffer may leave output inside the decompressor even when all input is used up.
        bool full = false;
        while ((z.avail_in > 0 || full) && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            if (used == content.size())
                growBuffer(content, GrownBufferSize(content.size(), limit));
            z.next_out = reinterpret_cast<Bytef*>(content.data() + used);
            z.avail_out = static_cast<uInt>(qMin<qint64>(content.size() - used, 1 << 30));
            status = inflate(&z, Z_NO_FLUSH);
            full = z.avail_out == 0;
            used = reinterpret_cast<char*>(z.next_out) - content.data();
            if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR ||
                status == Z_STREAM_ERROR)
                FailReading(fileName, QStringLiteral("the compressed data is damaged (%1).")
                                          .arg(QString::fromLatin1(z.msg ? z.msg : "unknown error")));
            if (used > limit)
                FailReading(fileName, ContentTooLong(limit));
        }
    }
    content.truncate(used);
    if (content.capacity() - used > used / 8 + (1 << 16))
        content.squeeze();
    return content;
}

} // namespace

QByteArray ReadDumpContent(const QString& fileName, qint64 limit) {
    if (HasExtension(fileName, ".gz"))
        return inflateFile(fileName, limit);
    return TFileContent(fileName, limit, TFileContent::ReadOnly).Bytes(); // outlives the reader
}
