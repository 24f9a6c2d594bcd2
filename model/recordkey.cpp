#include "recordkey.h"

#include "codepage.h"
#include "searchkey.h"

#include <QString>
#include <algorithm>
#include <cstring>

TRecordKeyMaker::TRecordKeyMaker(int codePage) : codePage_(codePage) {
    QByteArray ascii(0x80, Qt::Uninitialized);
    for (int b = 0; b < 0x80; ++b)
        ascii[b] = char(b);
    keepsAscii_ = From8Bit(ascii, codePage) == QLatin1StringView(ascii);
    if (!SingleByteEncoding(codePage))
        return;
    // Folding goes a character at a time, so a string's key is the keys of its bytes in a row.
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QByteArray fold = SearchKey(From8Bit(QByteArrayView(&byte, 1), codePage));
        if (fold.size() > qsizetype(sizeof table_[0].bytes))
            return; // no such character in the tables known; decoding serves
        Fold& f = table_[size_t(b)];
        std::memcpy(f.bytes, fold.constData(), size_t(fold.size()));
        f.size = quint8(fold.size());
        longest_ = std::max(longest_, int(f.size));
    }
    tabled_ = true;
}

void TRecordKeyMaker::Append(QByteArray& key, QByteArrayView bytes) const {
    if (!tabled_) {
        AppendSearchKey(key, From8Bit(bytes, codePage_));
        return;
    }
    const qsizetype start = key.size();
    // Room for the longest folds, and for copying a whole Fold at the last byte.
    key.resize(start + bytes.size() * longest_ + qsizetype(sizeof(Fold)));
    char* out = key.data() + start;
    for (const char b : bytes) {
        const Fold& f = table_[static_cast<unsigned char>(b)];
        std::memcpy(out, &f, sizeof f);
        out += f.size;
    }
    key.truncate(out - key.constData());
}

bool IsAscii(QByteArrayView bytes) {
    for (const char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80)
            return false;
    return true;
}
