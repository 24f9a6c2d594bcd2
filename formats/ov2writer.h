#pragma once

#include "bytesink.h"
#include "fileformats.h"

#include <QByteArray>
#include <QByteArrayView>

// Writes every record in list order as a TomTom OV2 file, after one area record holding the
// bounding box and the file size. Records with an identifier become extended records unless
// `options.NoExtEntries` is set. The file is replaced in one step (see ReplaceFile); returns its
// warning, empty when there is none.
QString SaveOV2(const TPOIList& records, const TPOIBounds& bounds, const QString& fileName,
                const TOptions& options);

// The OV2 file content SaveOV2 writes.
void WriteOV2(TByteSink& out, const TPOIList& records, const TPOIBounds& bounds, const TOptions& options);
QByteArray OV2Bytes(const TPOIList& records, const TPOIBounds& bounds, const TOptions& options);

// An OV2 file written one record at a time: the area record goes first with room for the values
// known only at the end, which Finish writes.
class TOV2Output {
public:
    TOV2Output(TByteSink& out, const TOptions& options);
    // `name` and `id` are record strings: system code page, trimmed.
    void Add(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat);
    void Finish(const TPOIBounds& bounds);

private:
    TByteSink& out_;
    TOptions options_;
    qint64 start_;
};

// Writes an area record at `at` (21 bytes: type 1, the size of the block it opens, then maximum
// longitude, maximum latitude, minimum longitude and minimum latitude) and returns its end. The one
// layout of the plain writer's single area and of every area of an index.
char* WriteOV2AreaRecord(char* at, qint64 blockSize, const TPOIBounds& box);
