#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

// Opens a file for reading only. Raises a PinmarqError naming the file and the cause, also for a
// folder, which Linux lets one open and then reads as empty.
void OpenForReading(QFile& file);
[[noreturn]] void FailReading(const QString& fileName, const QString& cause);

// The whole content of a file, for the readers that parse from memory. Raises a PinmarqError naming
// the file and the cause when it cannot be read.
//
// With `map`, a regular file is mapped read-only rather than read: no copy and no fresh memory,
// which matters for files of many megabytes. But a file that another program cuts short meanwhile
// ends the process with SIGBUS, so only the command-line converter maps; the window, which holds
// the user's unsaved lists, reads.
class TFileContent {
public:
    explicit TFileContent(const QString& fileName, bool map = false);
    ~TFileContent();
    TFileContent(const TFileContent&) = delete;
    TFileContent& operator=(const TFileContent&) = delete;

    QByteArrayView View() const { return map_ ? QByteArrayView(map_, size_) : QByteArrayView(read_); }
    // The content without a copy; valid while this object lives.
    QByteArray Bytes() const { return map_ ? QByteArray::fromRawData(map_, size_) : read_; }

private:
    QFile file_;
    const char* map_ = nullptr;
    qsizetype size_ = 0;
    QByteArray read_;
};
