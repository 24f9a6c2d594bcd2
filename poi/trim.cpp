/*
 * Moves an index in from each end past units up to 0x20 and returns what lies between.
 */
#include "trim.h"

QString Trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    // For a text of blanks alone, begin has already reached end, and this loop does not run.
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return (begin == 0 && end == text.size()) ? text : text.mid(begin, end - begin);
}

QByteArray Trimmed(const QByteArray& bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    // Unsigned, so that bytes from 0x80 up do not compare as negative.
    while (begin < end && static_cast<unsigned char>(bytes.at(begin)) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(bytes.at(end - 1)) <= 0x20)
        --end;
    return (begin == 0 && end == bytes.size()) ? bytes : bytes.mid(begin, end - begin);
}
