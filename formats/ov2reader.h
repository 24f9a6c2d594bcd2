#pragma once

#include "fileformats.h"

#include <QByteArrayView>
#include <functional>
#include <optional>

// Reads a TomTom OV2 file into one side. Types 2 and 3 become POIs; deleted (0) and area (1)
// records are stepped over; an unknown type marks the result damaged and reading resumes at the
// next byte 02. A record the end of the file cuts short is dropped. Raises a PinmarqError only
// when the file cannot be read; the update bracket on `lv` is left open.
TLoadResult LoadOV2(TCheckList& lv, TPOIList& records, const QString& fileName);

// The same for the content of a file already in memory: appends to `lv` and `records`.
TLoadResult ReadOV2(QByteArrayView data, TCheckList& lv, TPOIList& records);

// One POI record as the file holds it: strings untrimmed, in the system code page.
struct TOV2Record {
    QByteArrayView name;
    QByteArrayView id; // empty in simple records
    qint32 long_;
    qint32 lat;
};
// Calls `record` for every POI record of the file, in file order, until it returns false; true when
// the file is damaged.
bool ForEachOV2Record(QByteArrayView data, const std::function<bool(const TOV2Record&)>& record);

// The bytes from `pos` up to the next zero byte, after which `pos` then stands. Without a zero byte
// before the end the record is incomplete: nothing is returned and `pos` stays.
std::optional<QByteArrayView> ReadZeroTerminated(QByteArrayView data, qsizetype& pos);
