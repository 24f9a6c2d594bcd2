#pragma once

#include <QByteArray>
#include <QString>

// The template for translators, "langdump_en.txt": UTF-8 with a byte-order mark, four header lines,
// then one key=value line per source key with its English value, every line ended by CR LF. It is
// English whatever language the program shows.
QByteArray LanguageTemplate();

// Where the template goes: the folder of the path the program was started by (argv[0]), or the
// working directory when that path has no folder part.
QString LanguageTemplatePath(const QString& programPath);

// Writes the template to `path`, replacing an earlier one, and returns the path. Raises a
// PinmarqError naming the file and the cause when it cannot be written.
QString WriteLanguageTemplate(const QString& path);
// Writes the template next to the program (LanguageTemplatePath).
QString DumpLanguageTemplate(const QString& programPath);

// Whether a program's folder is its own, a build or portable folder: one the user may write to, and
// not one of the system's (/usr/bin and the like), where a file nobody installed would stay behind
// after the package is removed.
bool IsOwnProgramFolder(const QString& folder);
// Where "dump" writes the template: next to the program in its own folder, otherwise in
// `currentFolder`.
QString DumpTemplatePath(const QString& programPath, const QString& currentFolder);
