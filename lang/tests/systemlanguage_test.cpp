/*
 * Checks that LanguageOfLocale keeps the first two letters of the locale name, even of a
 * three-letter code ("haw_US" gives "ha"), and returns an empty string for the C and POSIX
 * locales.
 */
#include "systemlanguage.h"

#include <gtest/gtest.h>

TEST(SystemLanguage, TwoLettersOfTheLocale) {
    const struct {
        QLocale locale;
        const char* code;
    } cases[] = {
        {QLocale(QStringLiteral("de_AT")), "de"},  {QLocale(QStringLiteral("en_US")), "en"},
        {QLocale(QStringLiteral("fr_CA")), "fr"},  {QLocale(QStringLiteral("pt_BR")), "pt"},
        {QLocale(QStringLiteral("haw_US")), "ha"}, {QLocale(QLocale::C), ""},
        {QLocale(QStringLiteral("POSIX")), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageOfLocale(c.locale), QString::fromLatin1(c.code)) << c.locale.name().toStdString();
}
