/*
 * Derives the language code, testing for the C locale first, whose name "C" would otherwise give
 * "c".
 */
#include "systemlanguage.h"

QString LanguageOfLocale(const QLocale& locale) {
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return QString();
    return locale.name().left(2).toLower();
}

QString SystemLanguage() {
    return LanguageOfLocale(QLocale::system());
}
