/*
 * Converts file names between raw bytes and QString in both directions, keeping bytes that do not
 * decode as lone low surrogates. Decoding rests on a strict UTF-8 scanner that decides which bytes
 * are text and which are escaped. Encoding, display and the non-UTF-8 query share one test that
 * tells an escape from half of a surrogate pair.
 */
#include "nativepath.h"

namespace {

constexpr char16_t firstEscape = 0xDC80;
constexpr char16_t lastEscape = 0xDCFF;

// The length of the valid UTF-8 sequence at `p`, or 0 when the bytes there are not one (overlong
// forms and encoded surrogates included, as a strict decoder rejects them).
int sequenceLength(const unsigned char* p, qsizetype left) {
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    int length = 0;
    char32_t min = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only values past
    // U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    // Keeps the loop below from reading past the end when a sequence is cut off.
    if (left < length)
        return 0;
    // The lead's payload bits: for E2 82 AC the mask is 0x0F, leaving 2, and the loop builds
    // 0x20AC.
    char32_t c = b & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = c << 6 | (p[i] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

bool isEscape(const QString& path, qsizetype i) {
    const char16_t c = path.at(i).unicode();
    // A low surrogate after a high one is half of a pair, never an escaped byte.
    return c >= firstEscape && c <= lastEscape && !(i > 0 && path.at(i - 1).isHighSurrogate());
}

} // namespace

QString PathFromNative(QByteArrayView bytes) {
    QString path;
    path.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        qsizetype run = i;
        int length = 0;
        while (run < size && (length = sequenceLength(p + run, size - run)) > 0)
            run += length;
        path += QString::fromUtf8(bytes.sliced(i, run - i));
        if (run < size) {
            // ASCII is always a valid sequence, so this byte is at least 0x80 and the result stays
            // within the escape range. Only one byte is escaped before scanning resumes: 61 FF 62
            // becomes U+0061 U+DCFF U+0062.
            path += QChar(char16_t(0xDC00 + p[run]));
            ++run;
        }
        i = run;
    }
    return path;
}

QByteArray NativePath(const QString& path) {
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isEscape(path, i))
            continue;
        // The cut never splits a surrogate pair, as isEscape rejects a pair's low half.
        bytes += QStringView(path).sliced(start, i - start).toUtf8();
        bytes += char(path.at(i).unicode() - 0xDC00);
        start = i + 1;
    }
    bytes += QStringView(path).sliced(start).toUtf8();
    return bytes;
}

QString DisplayPath(const QString& path) {
    if (!HasNonUtf8Bytes(path))
        return path;
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (isEscape(path, i))
            shown[i] = QChar::ReplacementCharacter;
    return shown;
}

bool HasNonUtf8Bytes(const QString& path) {
    for (qsizetype i = 0; i < path.size(); ++i)
        if (isEscape(path, i))
            return true;
    return false;
}
