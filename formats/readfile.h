#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

// The largest content a reader holds in memory, whatever the kind of file.
constexpr qint64 kMaxFileContent = 2147483647;

// Opens a file for reading only. Raises a PinmarqError naming the file and the cause, also for a
// folder, which Linux lets one open and then reads as empty.
void OpenForReading(QFile& file);
[[noreturn]] void FailReading(const QString& fileName, const QString& cause);
// The cause for content over `limit` bytes.
QString ContentTooLong(qint64 limit);

// The next size of a buffer that filled up while reading content of unknown length: half as much
// again, never past limit + 1 (one byte over the limit is enough to tell that it is too long).
// Growing by half rather than doubling keeps the spare room small for large content.
qsizetype GrownBufferSize(qsizetype size, qint64 limit);
// Makes the buffer that size, with room for exactly that much.
void growBuffer(QByteArray& buffer, qsizetype size);

// The whole content of a file, for the readers that parse from memory. Raises a PinmarqError naming
// the file and the cause when it cannot be read or holds more than `limit` bytes.
//
// The file is read, not mapped: a mapped file that another program cuts short meanwhile ends the
// process with SIGBUS, and mapping saved little. Devices and FIFOs, whose size says nothing, are read
// up to the limit as well.
class TFileContent {
public:
    explicit TFileContent(const QString& fileName, qint64 limit = kMaxFileContent);
    TFileContent(const TFileContent&) = delete;
    TFileContent& operator=(const TFileContent&) = delete;

    QByteArrayView View() const { return QByteArrayView(bytes_); }
    // The content without a copy.
    QByteArray Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};
