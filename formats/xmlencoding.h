#pragma once

#include <QByteArray>

// An XML document as UTF-8, for a parser that takes UTF-8 only. UTF-8 (a byte-order mark stays)
// and undeclared documents come back as they are; UTF-16 and UTF-32 are recognised by their
// byte-order mark or their first characters; a document declared in a Windows code page
// ("windows-1252", "cp1250", "Shift_JIS" ...) or in ISO-8859-1 is decoded with the code-page
// tables. ISO-8859-1 is read as windows-1252, as browsers do: files that declare it are mostly
// written on Windows, and the two differ only where Latin-1 has control characters.
// An encoding not known here is left for the parser to read as UTF-8.
QByteArray XmlAsUtf8(QByteArray content);
