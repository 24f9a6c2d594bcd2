#pragma once

#include <QString>

// "Show coordinates" in the View menu (a toggle of the action table): both lists add each POI's
// coordinates to its second line, and finding matches them. Off at first; the choice is kept in
// the settings ("view/showCoordinates") for the next start.

// The entry's text in the window's language ("de", "en", "fr"; English otherwise).
QString ShowCoordinatesText(const QString& language);
