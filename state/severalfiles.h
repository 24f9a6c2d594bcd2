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
// in code page `codePage`, and appends what it holds: the one way a side reads its files, a single
// file being a list of one. A file that cannot be read is reported with its cause and passed over;
// among several, warnings name their file. An OV2 file is read once, and how many of its POIs a
// device may not show is judged on the same bytes.
TSeveralRead ReadSeveralFiles(const QStringList& files, bool poiSide, int codePage, TMessages& messages,
                              const QString& language);
