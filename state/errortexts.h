#pragma once

#include <QString>

// The program's own error texts in the window's language ("de", "en", "fr"; English otherwise),
// kept apart from the translation tables.

// A file read without error whose content is no download, even after the repairs (an empty or
// cut-short download, or another kind of file).
QString NotReadableDownloadText(const QString& fileName, const QString& language);
