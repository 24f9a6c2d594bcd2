#pragma once

#include <QByteArray>
#include <QString>

// The whole content of a file, for the readers that parse from memory. Raises a PinmarqError naming
// the file and the cause when it cannot be opened or read.
QByteArray ReadFileBytes(const QString& fileName);
