#pragma once

#include "fileformats.h"

#include <QByteArray>
#include <QString>

// The largest download content the reader holds in memory.
constexpr qint64 kMaxDumpContent = 2147483647;

// Reads a TomTom MyDrive account-data download (".gz" compressed, anything else as stored) into
// records: the favourites, then the places of the favourites, homes and works stores. `loaded` is
// false when the content is not JSON even after the repairs. Unreadable files, damaged compressed
// data, content over the limit and a root that is not an object raise a PinmarqError.
TReadResult LoadDump(const QString& fileName);

// The content of a download: inflated when the extension is ".gz", else the bytes as stored.
QByteArray ReadDumpContent(const QString& fileName, qint64 limit = kMaxDumpContent);

// Reads content already read into `result`; false when it is not JSON even after the repairs.
// `source` names the content in error texts.
bool ParseDump(const QByteArray& content, TReadResult& result, const QString& source);

// Decodes the content as UTF-8 (invalid sequences become U+FFFD) and applies the six repairs for
// the known defects of the service's output in order; returns the result as UTF-8.
QByteArray RepairDumpText(QByteArray content);
