#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

// Where a writer puts its output: it appends to Bytes() and calls Drain() now and then, which hands
// large pieces on to the file being written. A sink in memory keeps everything in Bytes().
class TByteSink {
public:
    struct File {
        std::function<void(const QByteArray& bytes)> append;
        std::function<void(qint64 offset, QByteArrayView bytes)> overwrite;
        std::function<void()> truncate; // to length zero
    };

    TByteSink() = default;
    explicit TByteSink(File file) : file_(std::move(file)), toFile_(true) {
        bytes_.reserve(chunk + chunk / 4);
    }

    QByteArray& Bytes() { return bytes_; }
    // Bytes produced so far, handed on or not.
    qint64 Size() const { return passed_ + bytes_.size(); }

    void Drain() {
        if (toFile_ && bytes_.size() >= chunk)
            pass();
    }
    // Hands on what is left.
    void Finish() {
        if (toFile_ && !bytes_.isEmpty())
            pass();
    }
    // Writes over bytes produced before, such as a header whose values are known only at the end.
    void Overwrite(qint64 offset, QByteArrayView bytes) {
        const qint64 inBuffer = offset - passed_;
        if (inBuffer >= 0) {
            bytes_.replace(qsizetype(inBuffer), bytes.size(), bytes);
            return;
        }
        const qint64 headLength = qMin<qint64>(bytes.size(), -inBuffer);
        file_.overwrite(offset, bytes.first(qsizetype(headLength)));
        if (headLength < bytes.size())
            Overwrite(offset + headLength, bytes.sliced(qsizetype(headLength)));
    }
    // Drops everything produced so far.
    void Rewind() {
        bytes_.truncate(0);
        if (toFile_ && passed_ > 0)
            file_.truncate();
        passed_ = 0;
    }

private:
    static constexpr qsizetype chunk = 1 << 20;

    void pass() {
        file_.append(bytes_);
        passed_ += bytes_.size();
        bytes_.truncate(0);
    }

    File file_;
    bool toFile_ = false;
    QByteArray bytes_;
    qint64 passed_ = 0;
};
