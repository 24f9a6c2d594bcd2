#include "duplicatetexts.h"

namespace {

struct Texts {
    const char16_t* de;
    const char16_t* en;
    const char16_t* fr;
};

QString pick(const Texts& t, const QString& language) {
    if (language == u"de")
        return QString::fromUtf16(t.de);
    if (language == u"fr")
        return QString::fromUtf16(t.fr);
    return QString::fromUtf16(t.en);
}

const Texts texts[] = {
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
};

} // namespace

QString DuplicatesText(TDuplicatesText text, const QString& language) {
    return pick(texts[int(text)], language);
}

QString DuplicatesFoundText(int count, const QString& language) {
    if (count == 0)
        return pick({u"Keine Duplikate gefunden.", u"No duplicates found.", u"Aucun doublon trouvé."}, language);
    if (count == 1)
        return pick({u"1 Duplikat gefunden.", u"1 duplicate found.", u"1 doublon trouvé."}, language);
    return pick({u"%1 Duplikate gefunden.", u"%1 duplicates found.", u"%1 doublons trouvés."}, language)
        .arg(count);
}

QString DuplicatesAmongShownText(int shown, const QString& language) {
    return pick({u"Verglichen werden nur die %1 POIs, die die Suche zeigt.",
                 u"Only the %1 POIs the find shows are compared.",
                 u"Seuls les %1 POI affichés par la recherche sont comparés."},
                language)
        .arg(shown);
}
