#pragma once

#include <QString>

// The question asked when the window closes over POIs that were not saved, in the window's
// language ("de", "en", "fr"; English otherwise). It is not one of the translation table's keys,
// which stay as shipped.
QString UnsavedChangesQuestion(const QString& language);
