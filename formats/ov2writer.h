#pragma once

#include "fileformats.h"

#include <QByteArray>

// Writes every record in list order as a TomTom OV2 file, after one area record holding the
// bounding box and the file size. Records with an identifier become extended records unless
// `options.NoExtEntries` is set. The file is replaced in one step (see ReplaceFile).
void SaveOV2(const TPOIList& records, const TPOIBounds& bounds, const QString& fileName,
             const TOptions& options);

// The OV2 file content SaveOV2 writes.
QByteArray OV2Bytes(const TPOIList& records, const TPOIBounds& bounds, const TOptions& options);
