#pragma once

#include "poidata.h"

#include <QString>

// The program's own error texts in the window's language ("de", "en", "fr"; English otherwise),
// kept apart from the translation tables.

// A file read without error whose content is no download, even after the repairs (an empty or
// cut-short download, or another kind of file).
QString NotReadableDownloadText(const QString& fileName, const QString& language);

// Entries of a file that hold no place (a KML Point without coordinates, a CSV row without them)
// were passed over: how many, and the lines of the first.
QString SkippedEntriesText(const QString& fileName, const TSkippedEntries& skipped, const QString& language);
