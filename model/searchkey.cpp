/*
 * Folds text into UTF-8 search keys and tests whether a key could occur in coordinate text.
 * AppendSearchKey writes ASCII directly and hands other characters to appendFolded, which tries
 * plain spellings, canonical decomposition, mark removal and case folding in that order. No state
 * carries over between characters, which the per-byte table in TRecordKeyMaker depends on.
 */
#include "searchkey.h"

#include <QString>

namespace {

// Letters whose accent or stroke is part of the letter for Unicode, so decomposition keeps it; a
// reader searching for them types the plain letters.
const char* spelling(char32_t c) {
    // Both cases are listed because this lookup runs before case folding.
    switch (c) {
    case U'Ł': case U'ł': return "l";
    case U'Ø': case U'ø': return "o";
    case U'Đ': case U'đ': case U'Ð': case U'ð': return "d";
    case U'ß': case U'ẞ': return "ss";
    case U'Æ': case U'æ': return "ae";
    case U'Œ': case U'œ': return "oe";
    case U'Þ': case U'þ': return "th";
    case U'Ħ': case U'ħ': return "h";
    case U'Ŧ': case U'ŧ': return "t";
    case U'ı': return "i";
    default: return nullptr;
    }
}

void appendUtf8(QByteArray& key, char32_t c) {
    if (c < 0x80) {
        key += char(c);
    } else if (c < 0x800) {
        // For example, U+03B1 gives 0xCE 0xB1.
        key += char(0xC0 | (c >> 6));
        key += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        key += char(0xE0 | (c >> 12));
        key += char(0x80 | ((c >> 6) & 0x3F));
        key += char(0x80 | (c & 0x3F));
    } else {
        key += char(0xF0 | (c >> 18));
        key += char(0x80 | ((c >> 12) & 0x3F));
        key += char(0x80 | ((c >> 6) & 0x3F));
        key += char(0x80 | (c & 0x3F));
    }
}

void appendFolded(QByteArray& key, char32_t c, int depth = 0) {
    // Checked again for decomposed parts: U+01FE splits into Ø and an acute accent, so it ends as
    // "o".
    if (const char* s = spelling(c)) {
        key += s;
        return;
    }
    if (depth < 4 && QChar::decompositionTag(c) == QChar::Canonical) {
        const QString parts = QChar::decomposition(c);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            char32_t part = parts[i].unicode();
            if (parts[i].isHighSurrogate() && i + 1 < parts.size())
                part = QChar::surrogateToUcs4(parts[i], parts[i + 1]), ++i;
            appendFolded(key, part, depth + 1);
        }
        return;
    }
    // Drops marks typed separately as well as decomposed ones, so "e" followed by U+0301 gets the
    // same key as "é".
    if (QChar::isMark(c))
        return;
    appendUtf8(key, QChar::toCaseFolded(c));
}

} // namespace

void AppendSearchKey(QByteArray& key, QStringView text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) { // most names are plain ASCII: no table, no decomposition
            key += char(u >= 'A' && u <= 'Z' ? u + 32 : u);
            continue;
        }
        char32_t c = u;
        // An unpaired surrogate fails this test and goes on alone, ending as three bytes.
        if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(u, text[++i].unicode());
        appendFolded(key, c);
    }
}

QByteArray SearchKey(QStringView text) {
    QByteArray key;
    // Exact for ASCII; other text may need more bytes, and appending then grows the array.
    key.reserve(text.size());
    AppendSearchKey(key, text);
    return key;
}

bool CanMatchCoordinates(QByteArrayView key) {
    for (const char c : key)
        if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || c == ' ' || c == '-'))
            return false;
    // An empty key passes the loop untested, so it is refused here.
    return !key.isEmpty();
}
