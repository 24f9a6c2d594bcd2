#pragma once

#include <QString>

// The map's own texts in the window's language ("de", "en", "fr"; English otherwise). They are not
// among the translation table's keys, which stay as shipped.
struct MapTexts {
    QString accessibleName;   // the map widget
    QString showOnMap;        // the lists' context menu
    QString openInWebMap;
    QString copyCoordinates;
    QString newPOIHere; // the map's own menu
    QString checkShownPOIs;
};
MapTexts mapTexts(const QString& language);
