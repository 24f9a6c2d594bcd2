#pragma once

#include <QByteArrayView>
#include <QtGlobal>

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
