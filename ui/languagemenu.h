#pragma once

#include <QString>

// The language menu (mLanguage): Deutsch, English, Français and the system's language, rows of the
// action table. A choice switches the window's texts at once, as "lang=" does at start, and is
// kept in the settings ("language": a code, or empty for the system's) for the next start.

// The menu's title in the window's language ("de", "en", "fr"; English otherwise).
QString LanguageMenuTitle(const QString& language);
// The entry of the language `code` ("de", "en", "fr") by its own name; for an empty code the
// system's language, named in the window's language.
QString LanguageChoiceText(const char* code, const QString& language);
