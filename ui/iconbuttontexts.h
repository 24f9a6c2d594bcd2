#pragma once

#include <QString>

// The names of the buttons that show only an icon, for their tooltip and for screen readers, in the
// window's language ("de", "en", "fr"; English otherwise), kept apart from the translation tables.
// `button`: "bAllJSON", "bAllPOI" (check all), "bNoneJSON", "bNonePOI" (check none), "bDuplicates"; empty for others.
QString IconButtonName(const QString& button, const QString& language);
