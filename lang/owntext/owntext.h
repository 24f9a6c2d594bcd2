#pragma once

#include <QString>

#include <cstring>
#include <span>

// A text of the program's own, kept apart from the translation tables (which stay as shipped), in
// each language the window speaks.
struct TOwnText {
    const char16_t* de;
    const char16_t* en;
    const char16_t* fr;

    // In the window's language ("de", "en", "fr"; English otherwise).
    QString In(const QString& language) const {
        return QString::fromUtf16(language == u"de" ? de : language == u"fr" ? fr : en);
    }
};

// A row of a table of such texts looked up by a key ("aSave", "caption", ...).
struct TKeyedOwnText {
    const char* key;
    TOwnText text;
};

// The text under `key` in `language`; the key itself where the table has no such row.
inline QString OwnTextOf(std::span<const TKeyedOwnText> table, const char* key, const QString& language) {
    for (const TKeyedOwnText& row : table)
        if (std::strcmp(row.key, key) == 0)
            return row.text.In(language);
    return QString::fromLatin1(key);
}
