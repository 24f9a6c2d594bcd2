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

// Writes the template next to the program, replacing an earlier one, and returns the file's path.
// Raises a PinmarqError naming the file and the cause when it cannot be written.
QString DumpLanguageTemplate(const QString& programPath);
