#pragma once

#include "poidata.h"

#include <QDateTime>
#include <QString>

// A reader gives back what the file holds; it touches no list. Errors (unreadable file, damaged
// compressed data, malformed XML) are raised as PinmarqError.
using TReader = TReadResult (*)(const QString& fileName);
// What a writer needs besides the records: the options, and the moment of saving that GPX files
// carry. The caller decides both, so that a writer's output depends on its arguments alone.
struct TWriteSettings {
    TOptions options;
    QDateTime time;
    // The flags of a route's stops as read (TReadResult::stopFlags), for the formats that keep them
    // (ITN); used only when there is one for each record.
    const std::vector<qint16>* stopFlags = nullptr;
    // An ITN route longer than this many stops is written in parts (see SaveITNParts); 0 writes it
    // whole.
    int routePartStops = 0;
};
// A writer replaces the file with every record in list order; on failure the old file stays. It
// returns a warning when the file was written but something of the old one could not be kept (its
// group), else nothing.
using TWriter = QString (*)(const TPOIList& records, const TPOIBounds& bounds, const QString& fileName,
                         const TWriteSettings& settings);

enum class TFormatId { OV2, Dump, GPX, ASC, CSV, KML, KMZ, ITN };

// A row of the format table. Callers ask it what it can do; they never compare its functions.
struct TFileFormat {
    TFormatId id;
    const char* extension; // lower case, dot included
    const char* description; // the file dialogs' name of the kind; rows of one kind share it
    TReader reader;     // every format is readable on the input side
    bool poiSideReader; // also readable into the POI list
    TWriter writer;     // nullptr when the format cannot be written

    bool CanWrite() const { return writer != nullptr; }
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

// The stored filter of a file dialog, built from the table: for each description in table order
// "Description (.ext1, .ext2)|*.ext1;*.ext2", joined by "|". For saving every writable format; for
// opening every format readable on that side.
QString DialogFilter(bool poiSide, bool forSaving);
