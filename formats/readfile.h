#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

// The whole content of a file, for the readers that parse from memory. A regular file is mapped
// read-only rather than read: that costs no copy and no fresh memory, which matters for files of
// many megabytes. Raises a PinmarqError naming the file and the cause when it cannot be read.
class TFileContent {
public:
    explicit TFileContent(const QString& fileName);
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
