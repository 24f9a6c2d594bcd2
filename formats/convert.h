#pragma once

#include "bytesink.h"

#include <QDateTime>
#include <QString>
#include <functional>

struct TConvertResult {
    int count = 0;        // POIs written; 0 when nothing was read, and then nothing is written
    bool damaged = false; // the input was an OV2 file with unknown record types
    QString warning;      // written, but something of the old `out` could not be kept (see ReplaceFile)
};

// Writes every entry of `in`, in load order, to `out`, each format chosen by its extension from the
// format table: what the window does when everything read is copied into the POI list and saved.
// OV2 and GPX input goes one record at a time from the file to the new file, without list items;
// other input through its reader. `time` stamps GPX output. Raises a PinmarqError when an extension
// has no reader or writer, or reading or writing fails; `out` is then left as it was.
TConvertResult ConvertPOIFile(const QString& in, const QString& out, const QDateTime& time);

// What ConvertPOIFile writes to an .ov2 file, into `sink`; nothing when nothing was read.
TConvertResult ConvertPOIFileToOV2(const QString& in, TByteSink& sink);

// Told of each POI record as it is written: where it starts in the output, and its place; or that
// the output started over.
struct TOV2RecordWatch {
    std::function<void(qint64 offset, qint64 long_, qint64 lat)> written;
    std::function<void()> restart;
};
// The same, telling `watch` of every record where the input goes one record at a time (OV2, GPX and
// the formats that stream); false when the records were written from a list, untold.
bool ConvertPOIFileToOV2(const QString& in, TByteSink& sink, const TOV2RecordWatch& watch, TConvertResult& result);
