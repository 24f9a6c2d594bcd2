#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

// Removes leading and trailing code units up to U+0020: blanks and every control character.
// Unlike QString::trimmed, no-break spaces and other Unicode spaces stay.
QString Trimmed(const QString& text);
// The same for 8-bit text: bytes up to 0x20.
QByteArray Trimmed(const QByteArray& bytes);
// Only spaces and tabs taken away, as the text formats' fields are padded.
inline std::string_view TrimmedBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}
