/*
 * Builds the map's own labels in one language from German, English and French wordings kept side
 * by side.
 */
#include "maptexts.h"

#include "owntext.h"

MapTexts mapTexts(const QString& language) {
    // Filled by position: the order must follow the fields of MapTexts, or texts change places
    // without a compile error.
    return {TOwnText{u"Karte beider Listen", u"Map of both lists", u"Carte des deux listes"}.In(language),
            TOwnText{u"Auf der Karte zeigen", u"Show on map", u"Montrer sur la carte"}.In(language),
            TOwnText{u"In Webkarte öffnen", u"Open in web map", u"Ouvrir dans une carte web"}.In(language),
            TOwnText{u"Koordinaten kopieren", u"Copy coordinates", u"Copier les coordonnées"}.In(language),
            TOwnText{u"Neuer POI &hier\u2026", u"New POI &here\u2026", u"Nouveau POI &ici\u2026"}.In(language),
            TOwnText{u"Gezeigte POIs &auswählen", u"&Check the POIs shown", u"&Cocher les POI affichés"}
                .In(language)};
}
