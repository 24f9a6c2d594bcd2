#pragma once

#include "dialogs.h"
#include "poidata.h"
#include "sourcefiles.h"

#include <QStringList>

// Files chosen together and read as one list.
struct TSeveralRead {
    TReadResult result; // the records of every file read, in the order the files were chosen
    TSourceFiles sources;
    QStringList read; // the files that were read
};

// Reads each file with the reader its extension selects (for the POI side only its readers), names
// in code page `codePage`, and appends what it holds. A file that cannot be read is reported with
// its cause and passed over; warnings name their file.
TSeveralRead ReadSeveralFiles(const QStringList& files, bool poiSide, int codePage, TMessages& messages,
                              const QString& language);
