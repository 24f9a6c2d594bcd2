#pragma once

#include <QByteArray>
#include <QString>

// Removes leading and trailing code units up to U+0020: blanks and every control character.
// Unlike QString::trimmed, no-break spaces and other Unicode spaces stay.
QString Trimmed(const QString& text);
// The same for 8-bit text: bytes up to 0x20.
QByteArray Trimmed(const QByteArray& bytes);
