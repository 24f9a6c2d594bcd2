#pragma once

#include <QByteArrayView>
#include <cstring>
#include <string_view>

// The lines of a text file held in memory, ended by LF or CR LF, numbered from 1; a UTF-8 byte order
// mark at the start is passed over and remembered, as the line formats take it to mean UTF-8.
class TTextLines {
public:
    explicit TTextLines(QByteArrayView data) : p_(data.data()), end_(p_ + data.size()) {
        utf8_ = data.startsWith("\xEF\xBB\xBF");
        if (utf8_)
            p_ += 3;
    }
    bool Utf8() const { return utf8_; }
    qint64 Number() const { return number_; } // of the line Next gave last
    // The next line without its end; false after the last.
    bool Next(std::string_view& line) {
        if (p_ >= end_)
            return false;
        ++number_;
        const char* newline = static_cast<const char*>(std::memchr(p_, '\n', size_t(end_ - p_)));
        const char* lineEnd = newline ? newline : end_;
        line = std::string_view(p_, size_t(lineEnd - p_));
        p_ = newline ? newline + 1 : end_;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return true;
    }

private:
    const char* p_;
    const char* end_;
    bool utf8_ = false;
    qint64 number_ = 0;
};
