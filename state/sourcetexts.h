#pragma once

#include <QString>

// The texts about lists read from several files, in the window's language ("de", "en", "fr";
// English otherwise), kept apart from the translation tables. `file` is given as it is shown.

// The path label of such a list: "a.ov2 + 2 more".
QString MoreFilesText(const QString& firstFile, int more, const QString& language);
// An entry's tooltip: the file it came from.
QString FromFileText(const QString& file, const QString& language);
// One of several files chosen together that was not read: no reader of this side takes its kind.
QString NoReaderText(const QString& file, const QString& language);
// One of several files chosen together was damaged and some bytes were skipped.
QString DamagedFileText(const QString& file, const QString& language);
