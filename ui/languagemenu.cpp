#include "languagemenu.h"

#include "owntext.h"

namespace {

// Each language by its own name, so that a reader finds his own in a window he cannot read.
const TKeyedOwnText choices[] = {
    {"de", {u"Deutsch", u"Deutsch", u"Deutsch"}},
    {"en", {u"English", u"English", u"English"}},
    {"fr", {u"Français", u"Français", u"Français"}},
    {"", {u"Sprache des Systems", u"System language", u"Langue du système"}},
};

} // namespace

QString LanguageMenuTitle(const QString& language) {
    return TOwnText{u"&Sprache", u"&Language", u"&Langue"}.In(language);
}

QString LanguageChoiceText(const char* code, const QString& language) {
    return OwnTextOf(choices, code, language);
}
