#pragma once

#include <QStringView>
#include <span>
#include <utility>

// The translation tables built into the program. A line is key "=" value; the key ends at the
// first "=", so values may hold further ones. Keys are design texts or message keys ("rs...",
// "m...") and are compared exactly, "&" access-key marks and case included.
struct TLangTable {
    const char16_t* code;
    std::span<const char16_t* const> lines;
};

// The tables in the order "de", "en", "fr".
std::span<const TLangTable> LangTables();

// Every key a translator has to fill in, in the order of the template file.
std::span<const char16_t* const> SourceKeys();

// Key and value of one table line.
std::pair<QStringView, QStringView> SplitTableLine(QStringView line);
