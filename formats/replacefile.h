#pragma once

#include <QByteArrayView>
#include <QString>

// Replaces the file with `bytes` in one step: the bytes go to a temporary file in the same folder,
// which is flushed to disk and then renamed over the target. When anything fails the old file is
// left as it was, no temporary file remains, and a PinmarqError names the file and the cause.
// An existing file keeps its permissions; a new one gets read and write for everyone less the umask.
void ReplaceFile(const QString& fileName, QByteArrayView bytes);
