#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The file-system look-ups of a device's volume. Paths are taken as NativePath takes them, so that
// names that are not UTF-8 are found as the bytes they are; nothing here opens a file that is not a
// regular one, so no FIFO or device on a volume can hold up the caller.

enum class TEntryKind { Missing, File, Folder, Other };

// What `path` is, links followed.
TEntryKind EntryKind(const QString& path);
// The size of the regular file at `path`; 0 for anything else.
qint64 RegularFileSize(const QString& path);
// The names in `folder`, hidden ones included, without "." and ".."; empty when it cannot be read.
QStringList FolderEntries(const QString& folder);
// The bytes the volume holding `path` has free for the user; -1 when the system cannot say.
qint64 FreeBytesAt(const QString& path);

// Up to `limit` bytes of a small file of a device. Nothing when it is missing or not a regular file
// (then `notRegular` is set), or when it cannot be read. A FIFO is neither opened nor waited for.
std::optional<QByteArray> ReadDeviceFile(const QString& path, qint64 limit, bool* notRegular = nullptr);
