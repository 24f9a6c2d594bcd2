#pragma once

#include "bytesink.h"
#include "poidata.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The POIs whose names or ids lost characters on the way: the code page they were written in has no
// place for them, and they hold "?" there.
struct TNameLoss {
    int names = 0;
    QStringList first; // the first kShown of their names
    static constexpr int kShown = 5;
    void Add(const QString& name);
};

struct TConvertResult {
    int count = 0;        // POIs written; 0 when nothing was read, and then nothing is written
    bool damaged = false; // the input was an OV2 file with unknown record types
    QString warning;      // written, but something of the old `out` could not be kept (see ReplaceFile)
    TNameLoss lost;       // texts read as text (not as 8-bit strings) that the system code page lacks
    TSkippedEntries skipped; // entries without a place, passed over
};

// Writes every entry of `in`, in load order, to `out`, each format chosen by its extension from the
// format table: what the window does when everything read is copied into the POI list and saved.
// OV2 and GPX input goes one record at a time from the file to the new file, without list items;
// other input through its reader. `time` stamps GPX output. An ITN route longer than
// `routePartStops` stops, where that is not 0, goes into parts (see SaveITNParts); the flags of an
// ITN input's stops go with them to ITN output. Raises a PinmarqError when an extension has no reader
// or writer, or reading or writing fails; `out` is then left as it was.
TConvertResult ConvertPOIFile(const QString& in, const QString& out, const QDateTime& time, int routePartStops = 0);

class TIndexPointCollector;

// What ConvertPOIFile writes to an .ov2 file, into `sink`; nothing when nothing was read. With
// `places`, the place and offset of every POI record written goes there too.
TConvertResult ConvertPOIFileToOV2(const QString& in, TByteSink& sink, TIndexPointCollector* places = nullptr);
