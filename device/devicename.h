#pragma once

#include <QString>

// The file name, without extension, under which a device shows a category right: ASCII only (ä, ö,
// ü, Ä, Ö, Ü and ß spelt out, other accents dropped, other scripts spelt in Latin letters by ICU's
// transliteration: "Ελλάδα" → "Ellada", "Россия" → "Rossia"), the characters \ / : * ? " < > | and
// control characters, and anything the tables leave beyond ASCII, replaced by "_", at most 40
// characters, and no blanks or dots at the ends, which FAT drops. Empty when nothing of the category
// is left.
QString DeviceFileName(const QString& category);
