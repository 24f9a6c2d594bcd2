#include "maptexts.h"

MapTexts mapTexts(const QString& language) {
    if (language == u"de")
        return {QStringLiteral("Karte beider Listen"), QStringLiteral("Auf der Karte zeigen"),
                QStringLiteral("In Webkarte öffnen"), QStringLiteral("Koordinaten kopieren")};
    if (language == u"fr")
        return {QStringLiteral("Carte des deux listes"), QStringLiteral("Montrer sur la carte"),
                QStringLiteral("Ouvrir dans une carte web"), QStringLiteral("Copier les coordonnées")};
    return {QStringLiteral("Map of both lists"), QStringLiteral("Show on map"), QStringLiteral("Open in web map"),
            QStringLiteral("Copy coordinates")};
}
