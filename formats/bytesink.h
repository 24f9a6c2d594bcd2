#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstring>
#include <functional>
#include <stdexcept>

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

    // Whether the bytes go on to a file (see Beyond).
    bool ToFile() const { return toFile_; }
    // A sink for the part of the same file from `offset` on, which this sink never writes, so that
    // another thread may fill it while this one writes before it; its own offsets count from
    // `offset`. The file's `overwrite` must take calls from several threads, as positional writes
    // do. It cannot start over (Rewind).
    TByteSink Beyond(qint64 offset) const {
        return TByteSink(File{[overwrite = file_.overwrite, at = offset](const QByteArray& bytes) mutable {
                                  overwrite(at, bytes);
                                  at += bytes.size();
                              },
                              [overwrite = file_.overwrite, offset](qint64 at, QByteArrayView bytes) {
                                  overwrite(offset + at, bytes);
                              },
                              [] { throw std::logic_error("a part of a file cannot start over"); }});
    }

    QByteArray& Bytes() {
        close();
        return bytes_;
    }
    // Bytes produced so far, handed on or not.
    qint64 Size() const { return passed_ + (end_ ? end_ - bytes_.constData() : bytes_.size()); }

    // Room for `n` more bytes, to be written at the pointer and ended with Commit: the way of a writer
    // that appends many small records, which would otherwise resize Bytes() for each.
    char* Room(qsizetype n) {
        if (!end_ || limit_ - end_ < n)
            open(n);
        return end_;
    }
    // Ends what was written since Room at `end`, and hands large pieces on like Drain.
    void Commit(char* end) {
        end_ = end;
        if (toFile_ && end_ - bytes_.constData() >= chunk) {
            close();
            pass();
        }
    }

    void Drain() {
        close();
        if (toFile_ && bytes_.size() >= chunk)
            pass();
    }
    // Hands on what is left.
    void Finish() {
        close();
        if (toFile_ && !bytes_.isEmpty())
            pass();
    }
    // Whether the bytes from `offset` on are still here, not yet handed on to the file: writing over
    // them costs nothing then.
    bool Holds(qint64 offset) const { return offset >= passed_; }
    // Writes over bytes produced before, such as a header whose values are known only at the end.
    void Overwrite(qint64 offset, QByteArrayView bytes) {
        const qint64 inRoom = offset - passed_;
        if (end_ && inRoom >= 0 && inRoom + bytes.size() <= end_ - bytes_.constData()) {
            // Still in the open room: written in place, which leaves the room open. The buffer's
            // start is taken from end_, since data() might detach it from under the room.
            char* const start = end_ - (end_ - bytes_.constData());
            std::memcpy(start + inRoom, bytes.data(), size_t(bytes.size()));
            return;
        }
        close();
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
        close();
        bytes_.truncate(0);
        if (toFile_ && passed_ > 0)
            file_.truncate();
        passed_ = 0;
    }

private:
    static constexpr qsizetype chunk = 1 << 20;

    // Bytes() holds the room beyond end_ until it is closed.
    void open(qsizetype n) {
        close();
        const qsizetype at = bytes_.size();
        bytes_.resize(at + qMax<qsizetype>(n, 1 << 16));
        end_ = bytes_.data() + at;
        limit_ = bytes_.data() + bytes_.size();
    }
    void close() {
        if (end_) {
            bytes_.truncate(end_ - bytes_.constData());
            end_ = limit_ = nullptr;
        }
    }

    void pass() {
        file_.append(bytes_);
        passed_ += bytes_.size();
        bytes_.truncate(0);
    }

    File file_;
    bool toFile_ = false;
    QByteArray bytes_;
    qint64 passed_ = 0;
    char* end_ = nullptr; // the end of what was written in the room, while there is one
    char* limit_ = nullptr;
};
