#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// File names as the system holds them are bytes; most are UTF-8, but any byte sequence is allowed.
// A name is carried as a QString in which every byte that is not part of valid UTF-8 stands as a
// lone surrogate U+DC80..U+DCFF (the byte plus U+DC00), so that decoding and encoding give back
// exactly the bytes the system gave. Every file that is opened, created, examined or renamed goes
// through NativePath; a text shown to the user goes through DisplayPath.

// The name of a file from its bytes (a program argument, a folder entry).
QString PathFromNative(QByteArrayView bytes);
// The bytes to hand to the system for a name: the inverse of PathFromNative. Other unpaired
// surrogates, which no system name decodes to, become U+FFFD.
QByteArray NativePath(const QString& path);
// The name for display: every byte that was not UTF-8 shows as U+FFFD.
QString DisplayPath(const QString& path);
// Whether the name holds bytes that are not UTF-8.
bool HasNonUtf8Bytes(const QString& path);
