#pragma once

#include <QLocale>
#include <QString>

// The user's language as a two-letter lower-case code, cut from the locale's name ("fr_CA" gives
// "fr"). Empty when the locale names no language, as the C and POSIX locales do: a fresh machine or
// a CI job then gets the English fallback, not the German of the design.
QString LanguageOfLocale(const QLocale& locale);

// The same for the system locale, which Qt takes from LC_ALL, LC_MESSAGES, LANG and LANGUAGE.
QString SystemLanguage();
