/*
 * Maps a button's name to its text: the duplicates button takes it from DuplicatesText(), the four
 * check buttons share two texts kept here, and other names give an empty string.
 */
#include "iconbuttontexts.h"

#include "duplicatetexts.h"
#include "owntext.h"

QString IconButtonName(const QString& button, const QString& language) {
    if (button == u"bDuplicates")
        return DuplicatesText(TDuplicatesText::Name, language);
    const bool all = button == u"bAllJSON" || button == u"bAllPOI";
    if (!all && button != u"bNoneJSON" && button != u"bNonePOI")
        return {};
    return all ? TOwnText{u"Alle auswählen", u"Check all", u"Tout cocher"}.In(language)
               : TOwnText{u"Keine auswählen", u"Check none", u"Tout décocher"}.In(language);
}
