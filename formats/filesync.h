#pragma once

#include "bytesink.h"

#include <QByteArrayView>
#include <QtGlobal>
#include <functional>

// The few calls on an open file descriptor that the file replacement needs, each where the system
// has it. They return 0 or the system's error code.

// Writes everything at `offset`, whatever the current position.
int WriteAt(int fd, QByteArrayView bytes, qint64 offset);
// Cuts the file to length zero.
int TruncateToZero(int fd);
// Asks the system to start writing a range back to disk without waiting; a hint that does nothing
// where the system has no such call.
void StartWriteBack(int fd, qint64 offset, qint64 length);
// Waits until the file's data is on disk.
int SyncData(int fd);

// What a TByteSink needs of the open file `fd`, written by positional writes only, so that parts of
// it (TByteSink::Beyond) may be written from other threads. `failed` gets the error code of a call
// that failed, and must raise. With `writeBack`, writing back starts on each appended piece and each
// large written-over one as it is written, so that a sync at the end waits less.
TByteSink::File PositionalFile(int fd, std::function<void(int error)> failed, bool writeBack);
