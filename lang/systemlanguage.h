#pragma once

#include <QLocale>
#include <QString>

// The user's language as a two-letter lower-case code, cut from the locale's name ("fr_CA" gives
// "fr"). "de" when the locale names no language, as the C and POSIX locales do.
QString LanguageOfLocale(const QLocale& locale);

// The same for the system locale, which Qt takes from LC_ALL, LC_MESSAGES, LANG and LANGUAGE.
QString SystemLanguage();
