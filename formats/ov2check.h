#pragma once

#include "ov2index.h"

#include <QByteArrayView>
#include <QString>
#include <vector>

// What is wrong with an OV2 file, and how fast a device reads it.
struct TOV2Check {
    // Records of one kind: how many, and where the first few start.
    struct Found {
        qint64 count = 0;
        std::vector<qint64> offsets; // the first kMaxOffsets
        void Add(qint64 offset);
        explicit operator bool() const { return count > 0; }
    };
    static constexpr size_t kMaxOffsets = 5;

    qint64 fileSize = 0;
    Found pois;
    Found areas;
    int depth = 0;           // areas nested in one another at most
    qint64 largestBlock = 0; // POI records in one block, nested areas aside
    Found outside;           // POIs outside an area that encloses them: a device may never show them
    Found badAreaSizes; // area records whose size ends inside a record, or past their enclosing area or the
                        // file
    Found badLengths;   // POI records whose length field disagrees with their bytes, and deleted records
                        // whose length does not cover their own type and length
    Found cutShort;     // a record the end of the file cuts short, a deleted one whose length reaches
                        // past it included: the POIs after its start are lost to a reader
    Found deleted;      // deleted records (type 0), which a device steps over
    Found unknownTypes; // records of unknown types
    Found badNames;     // names that are not text in the code page
    int codePage = 0;   // the one the names were judged in
    bool namesUtf8 = true; // every name is valid UTF-8: bad names are then a UTF-8 list read in a page
    // The records a device reads per screen, on average over screens centred on every POI (see
    // RecordsRead), as the file stands and as `pinmarq-cli convert --index` would write it.
    double recordsRead = 0;
    double indexedRecordsRead = 0;

    // Whether the file has a tree of areas rather than one area over everything.
    bool Indexed() const { return areas.count > 1; }
    // Whether a device may misread the file or leave POIs out. An unindexed file is only slow.
    bool Wrong() const {
        return outside || badAreaSizes || badLengths || cutShort || unknownTypes || badNames;
    }
};

// Checks OV2 content; names are judged in `codePage`. `model` adds the records read, which for the
// indexed figure costs building the index.
TOV2Check CheckOV2(QByteArrayView data, int codePage, bool model = true);
// The same for a file. Raises a PinmarqError when it cannot be read.
TOV2Check CheckOV2File(const QString& fileName, int codePage, bool model = true);

// The POIs that a device may not show, as the window says it after opening an OV2 file, in the
// window's language ("de", "en", "fr"; English otherwise): empty when there are none.
QString HiddenPOIsMessage(qint64 count, const QString& language);
// The same for the OV2 file `fileName` the window has just opened, judged in the system code page:
// the file is walked again, without the records read. Empty also when it cannot be read, which
// the opening itself reports.
QString HiddenPOIsWarning(const QString& fileName, const QString& language);
