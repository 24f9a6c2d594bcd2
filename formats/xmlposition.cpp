#include "xmlposition.h"

namespace {

// The length in UTF-16 code units of UTF-8 text, as QString::fromUtf8 would make it, decoded a
// piece at a time: the text before an error may be most of a large file. Pieces end before a byte
// that starts a sequence, where decoding starts afresh in any case.
qsizetype utf16Length(QByteArrayView utf8) {
    constexpr qsizetype piece = 1 << 20;
    qsizetype length = 0;
    for (qsizetype at = 0; at < utf8.size();) {
        qsizetype end = qMin(at + piece, utf8.size());
        while (end < utf8.size() && end > at + 1 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        length += QString::fromUtf8(utf8.sliced(at, end - at)).size();
        at = end;
    }
    return length;
}

} // namespace

QString XmlPosition(QByteArrayView text, qsizetype offset) {
    offset = qBound<qsizetype>(0, offset, text.size());
    const QByteArrayView before = text.first(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const qsizetype line = before.count('\n') + 1;
    const qsizetype column = utf16Length(before.sliced(lineStart)) + 1;
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

QString XmlLine(QByteArrayView text, qsizetype offset) {
    offset = qBound<qsizetype>(0, offset, text.size());
    return QStringLiteral("line %1").arg(text.first(offset).count('\n') + 1);
}
