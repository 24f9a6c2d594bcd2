/*
 * Gathers the lines of each language under its code and splits a line at its first "=": "a=b=c"
 * gives "a" and "b=c".
 */
#include "langtables.h"

// Defined next to their data, one file per language.
std::span<const char16_t* const> LinesDe();
std::span<const char16_t* const> LinesEn();
std::span<const char16_t* const> LinesFr();

std::span<const TLangTable> LangTables() {
    static const TLangTable tables[] = {{u"de", LinesDe()}, {u"en", LinesEn()}, {u"fr", LinesFr()}};
    return tables;
}

std::pair<QStringView, QStringView> SplitTableLine(QStringView line) {
    const qsizetype eq = line.indexOf(u'=');
    // A line without "=" is all key, with a null value.
    if (eq < 0)
        return {line, QStringView()};
    return {line.left(eq), line.mid(eq + 1)};
}
