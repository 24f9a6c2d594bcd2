#pragma once

#include "poidata.h"

#include <QString>

class TCheckList;

// What a reader reports besides its items and records.
struct TLoadResult {
    bool loaded = false;  // false only when the content is unusable (a download that is not JSON)
    bool damaged = false; // an OV2 file had unknown record types and bytes were skipped
};

// A reader fills one side: it opens an update bracket on the list and clears it, appends one checked
// item and one linked record per entry, and leaves the bracket open for the caller to close.
// Errors (unreadable file, damaged compressed data, malformed XML) are raised as PinmarqError.
using TReader = TLoadResult (*)(TCheckList& lv, TPOIList& records, const QString& fileName);
// A writer replaces the file with every record in list order; on failure the old file stays.
using TWriter = void (*)(const TPOIList& records, const TPOIBounds& bounds, const QString& fileName,
                         const TOptions& options);

// What every reader does first: opens the list's update bracket (left open for the caller) and
// empties the side.
void BeginLoading(TCheckList& lv, TPOIList& records);

struct TFileFormat {
    const char* extension; // lower case, dot included
    const char* description;
    TReader reader;     // every format is readable on the input side
    bool poiSideReader; // also readable into the POI list
    TWriter writer;     // nullptr when the format cannot be written
};

// Every format, in the order in which extensions are tested.
const std::vector<TFileFormat>& FileFormats();

// The last path component from its last "." on, dot included; empty without a dot.
QString FileExtension(const QString& fileName);
// Whether the extension equals `extension` (lower case, dot included), ASCII letters folded.
bool HasExtension(const QString& fileName, const char* extension);
// The format for a file name's extension, ASCII letters compared without regard to case; nullptr
// when no format has that extension.
const TFileFormat* FormatForFile(const QString& fileName);
