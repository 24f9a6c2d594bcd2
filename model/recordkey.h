#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>

// Makes the search keys of record strings in one code page straight from their bytes: equal to
// SearchKey(From8Bit(bytes, codePage)). In a single-byte page each byte is one character, so a table
// of each byte's folded form replaces decoding and folding; other pages decode first.
class TRecordKeyMaker {
public:
    explicit TRecordKeyMaker(int codePage);

    int CodePage() const { return codePage_; }
    // Whether the page reads every byte below 0x80 as that ASCII character: a string of such bytes
    // then has one key in all pages that do.
    bool KeepsAscii() const { return keepsAscii_; }
    void Append(QByteArray& key, QByteArrayView bytes) const;

private:
    struct Fold {
        char bytes[7];
        quint8 size;
    };
    int codePage_;
    bool keepsAscii_ = false;
    bool tabled_ = false;
    int longest_ = 0; // the longest fold in the table
    std::array<Fold, 256> table_{};
};

// Whether the bytes are all below 0x80.
bool IsAscii(QByteArrayView bytes);
