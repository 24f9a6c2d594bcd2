/*
 * Gives the wordings of the duplicates command in the window's language. Fixed texts come from one
 * table indexed by the enumeration, while texts with a number are chosen by language first and
 * then filled in.
 */
#include "duplicatetexts.h"

#include "owntext.h"

namespace {

// One row for each TDuplicatesText value, in the same order, with German, English and French in
// each. The lookup does not check its index, so a new enumerator needs its row at the same place.
// The letter after "&" is the mnemonic; within one language these letters differ, so that each
// reaches one control.
const TOwnText texts[] = {
    {u"Duplikate suchen…", u"Find Duplicates…", u"Rechercher les doublons…"},
    {u"Duplikate suchen", u"Find duplicates", u"Rechercher les doublons"},
    {u"Markiert jeden POI, der einem früher geladenen POI entspricht, und hebt die Markierung der übrigen auf, "
     u"sodass Löschen genau die Duplikate entfernt.",
     u"Checks every POI that matches a POI loaded before it and unchecks the others, so that Delete removes "
     u"exactly the duplicates.",
     u"Coche chaque POI qui correspond à un POI chargé avant lui et décoche les autres, de sorte que Supprimer "
     u"retire exactement les doublons."},
    {u"&Abstand höchstens:", u"&Distance at most:", u"&Distance maximale :"},
    {u"Abstand in Metern", u"Distance in metres", u"Distance en mètres"},
    {u"Gleicher &Name (Groß- und Kleinschreibung, Akzente und Leerzeichen am Rand zählen nicht)",
     u"Same &name (ignoring case, accents and blanks around it)",
     u"Même &nom (sans tenir compte de la casse, des accents ni des espaces autour)"},
    {u"&Markieren", u"&Check them", u"&Cocher"},
    {u"Abbrechen", u"Cancel", u"Annuler"},
    {u"Zähle Duplikate…", u"Counting duplicates…", u"Comptage des doublons…"},
};

} // namespace

QString DuplicatesText(TDuplicatesText text, const QString& language) {
    return texts[int(text)].In(language);
}

QString DuplicatesFoundText(int count, const QString& language) {
    if (count == 0)
        return TOwnText{u"Keine Duplikate gefunden.", u"No duplicates found.", u"Aucun doublon trouvé."}.In(language);
    // One has a wording of its own because the noun changes in all three languages; 3 goes on to
    // the plural and gives "3 duplicates found." in English.
    if (count == 1)
        return TOwnText{u"1 Duplikat gefunden.", u"1 duplicate found.", u"1 doublon trouvé."}.In(language);
    return TOwnText{u"%1 Duplikate gefunden.", u"%1 duplicates found.", u"%1 doublons trouvés."}
        .In(language)
        .arg(count);
}

QString DuplicatesAmongShownText(int shown, const QString& language) {
    return TOwnText{u"Verglichen werden nur die %1 POIs, die die Suche zeigt.",
                    u"Only the %1 POIs the find shows are compared.",
                    u"Seuls les %1 POI affichés par la recherche sont comparés."}
        .In(language)
        .arg(shown);
}
