#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// The value of one version component: a 32-bit signed integer in decimal, or in hexadecimal after
// "$", "x", "X", "0x" or "0X", with leading spaces and one sign allowed. Anything else counts 0: an
// empty text, a value beyond 32 bits, or a number followed by other characters.
qint32 VersionComponentValue(QStringView text);

// Compares two versions component by component: -1 when left is lower, 1 when it is higher, 0 when
// they are equal. A missing component counts 0, so "1.2" equals "1.2.0.0".
int CompareVersions(const QString& left, const QString& right, QChar separator);

// Compares the program's version with the body of the version file. A server ends that body with a
// line break, which would make its last component count 0 and hide an update ("1.2.4\n" would be
// older than 1.2.3), so spaces, tabs, CR and LF around the body are dropped first.
int CompareWithVersionFile(const QString& versionString, const QString& fileBody);
