#pragma once

#include "bytesink.h"

#include <QByteArrayView>
#include <QString>
#include <functional>

// Replaces the file in one step: `write` produces the content into a temporary file in the same
// folder, which is flushed to disk and then renamed over the target. When anything fails, an
// exception from `write` included, the old file is left as it was, no temporary file remains, and
// a PinmarqError names the file and the cause. When `write` returns false nothing is replaced
// either, and ReplaceFile returns false. An existing file keeps its permissions; a new one gets
// read and write for everyone less the umask.
bool ReplaceFile(const QString& fileName, const std::function<bool(TByteSink&)>& write);
void ReplaceFile(const QString& fileName, QByteArrayView bytes);
