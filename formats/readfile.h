#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <memory>

class TMappedFile;

// The largest content a reader holds in memory, whatever the kind of file.
constexpr qint64 kMaxFileContent = 2147483647;

// Opens `file` (constructed with its name, see NativePath) for reading only, without waiting on a
// FIFO. Raises a PinmarqError naming the file and the cause, also for a folder, which Linux lets
// one open and then reads as empty, and for a FIFO or socket ("not a regular file").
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
// A large regular file is mapped when `mapping` allows it (see TMappedFile); the reader then calls
// CheckComplete() when it is done. Anything else is read: devices, whose size says nothing, up to the
// limit as well. FIFOs and sockets are refused (see OpenForReading).
class TFileContent {
public:
    enum TMapping { MayMap, ReadOnly };
    explicit TFileContent(const QString& fileName, qint64 limit = kMaxFileContent, TMapping mapping = MayMap);
    ~TFileContent();
    TFileContent(const TFileContent&) = delete;
    TFileContent& operator=(const TFileContent&) = delete;

    QByteArrayView View() const { return QByteArrayView(bytes_); }
    // The content without a copy, valid while this lives. A mapped file's bytes are not followed by
    // a zero byte: only sized access.
    QByteArray Bytes() const { return bytes_; }
    // Raises a PinmarqError when the file was cut short, or a page failed to read, while mapped: what
    // was read from it then ended in zero bytes and must not be used.
    void CheckComplete() const;
    // Runs `read` on the content and then CheckComplete(), also when `read` raises: an error from
    // content cut short is reported as such.
    template <class Read> auto Checked(Read&& read) const {
        try {
            auto result = read();
            CheckComplete();
            return result;
        } catch (...) {
            CheckComplete();
            throw;
        }
    }

private:
    QString fileName_;
    QByteArray bytes_;
    std::unique_ptr<TMappedFile> mapping_;
};
