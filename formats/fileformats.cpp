/*
 * Keeps one static table of file kinds, from which readers, writers and the file dialogs' filter
 * strings are taken. The small write functions at the top give savers with differing parameters
 * the one signature that a row's function pointer needs. FormatForFile cuts the extension off a
 * name and returns the first row that matches it, as a pointer into the table. DialogFilter walks
 * the rows in the same order, so moving a row also moves its dialog entry.
 */
#include "fileformats.h"

#include "ascreader.h"
#include "ascwriter.h"
#include "csvreader.h"
#include "csvwriter.h"
#include "dump.h"
#include "gpxreader.h"
#include "gpxwriter.h"
#include "itnreader.h"
#include "itnwriter.h"
#include "kmlreader.h"
#include "kmlwriter.h"
#include "kmz.h"
#include "ov2reader.h"
#include "ov2writer.h"

#include <QStringList>
#include <algorithm>
#include <cstring>

namespace {

QString writeOV2(const TPOIList& records, const TPOIBounds& bounds, const QString& fileName,
                 const TWriteSettings& settings) {
    return SaveOV2(records, bounds, fileName, settings.options);
}

QString writeGPX(const TPOIList& records, const TPOIBounds& bounds, const QString& fileName,
                 const TWriteSettings& settings) {
    return SaveGPX(records, bounds, fileName, settings.time);
}

QString writeASC(const TPOIList& records, const TPOIBounds&, const QString& fileName, const TWriteSettings&) {
    return SaveASC(records, fileName);
}

QString writeITN(const TPOIList& records, const TPOIBounds&, const QString& fileName, const TWriteSettings& settings) {
    // A positive count selects the split, whose result has more than a TWriter can return, so just
    // its warning is passed on. Zero or less writes one file.
    if (settings.routePartStops > 0)
        return SaveITNParts(records, fileName, settings.routePartStops, settings.stopFlags).warning;
    return SaveITN(records, fileName, settings.stopFlags);
}

QString writeCSV(const TPOIList& records, const TPOIBounds&, const QString& fileName, const TWriteSettings&) {
    return SaveCSV(records, fileName);
}

QString writeKML(const TPOIList& records, const TPOIBounds&, const QString& fileName, const TWriteSettings&) {
    return SaveKML(records, fileName);
}

QString writeKMZ(const TPOIList& records, const TPOIBounds&, const QString& fileName, const TWriteSettings&) {
    return SaveKMZ(records, fileName);
}

} // namespace

// Built at the first call and constant from then on, so pointers to its rows, such as
// FormatForFile returns, stay valid.
const std::vector<TFileFormat>& FileFormats() {
    // The downloads first: the input side's dialog offers them first.
    static const std::vector<TFileFormat> formats = {
        {TFormatId::Dump, ".txt", "TomTom Dump", &LoadDump, false, nullptr},
        {TFormatId::Dump, ".gz", "TomTom Dump", &LoadDump, false, nullptr},
        {TFormatId::OV2, ".ov2", "TomTom POI", &LoadOV2, true, &writeOV2},
        {TFormatId::GPX, ".gpx", "Garmin POI", &LoadGPX, true, &writeGPX},
        {TFormatId::ASC, ".asc", "TomTom ASC", &LoadASC, true, &writeASC},
        {TFormatId::ITN, ".itn", "TomTom Itinerary", &LoadITN, true, &writeITN},
        {TFormatId::CSV, ".csv", "CSV", &LoadCSV, true, &writeCSV},
        {TFormatId::KML, ".kml", "Google Earth KML", &LoadKML, true, &writeKML},
        {TFormatId::KMZ, ".kmz", "Google Earth KMZ", &LoadKMZ, true, &writeKMZ},
    };
    return formats;
}

QString FileExtension(const QString& fileName) {
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Both searches give -1 when they find nothing, so one comparison covers the odd names:
    // "a.b/c" has its dot at 1 before the slash at 3 and gives nothing, "c" compares -1 with -1
    // and gives nothing, and ".gpx" is an extension as a whole.
    return dot > slash ? fileName.mid(dot) : QString();
}

// Only ASCII letters are folded: "ſ" or the Kelvin sign must not make an extension match.
static bool sameExtension(const QString& ext, const char* known) {
    const qsizetype n = qsizetype(std::strlen(known));
    // Equal lengths are also what keeps ext.at(i) within range in the loop.
    if (ext.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = ext.at(i).unicode();
        // Only the file's side is folded ('G', 71, becomes 'g', 103), so a capital in `known`
        // would never match.
        if (c >= u'A' && c <= u'Z')
            c += 32;
        if (c != static_cast<unsigned char>(known[i]))
            return false;
    }
    return true;
}

bool HasExtension(const QString& fileName, const char* extension) {
    return sameExtension(FileExtension(fileName), extension);
}

const TFileFormat* FormatForFile(const QString& fileName) {
    const QString ext = FileExtension(fileName);
    for (const TFileFormat& f : FileFormats())
        if (sameExtension(ext, f.extension))
            return &f;
    // A name without an extension ends here too, as its empty text is shorter than any in the
    // table.
    return nullptr;
}

QString DialogFilter(bool poiSide, bool forSaving) {
    // Rows of one description make one entry: "TomTom Dump (.txt, .gz)|*.txt;*.gz".
    struct Entry {
        QString description, extensions, masks;
    };
    std::vector<Entry> entries;
    for (const TFileFormat& f : FileFormats()) {
        // `poiSide` counts for opening only; when saving, a row needs nothing but a writer.
        if ((forSaving && !f.CanWrite()) || (!forSaving && poiSide && !f.poiSideReader))
            continue;
        const QString description = QString::fromLatin1(f.description);
        const QString extension = QString::fromLatin1(f.extension);
        // A linear search keeps the entries in order of first appearance, which a sorted map would
        // lose.
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const Entry& e) { return e.description == description; });
        if (it == entries.end()) {
            entries.push_back({description, extension, u'*' + extension});
        } else {
            it->extensions += QStringLiteral(", ") + extension;
            it->masks += QStringLiteral(";*") + extension;
        }
    }
    QStringList parts;
    for (const Entry& e : entries)
        parts << QStringLiteral("%1 (%2)").arg(e.description, e.extensions) << e.masks;
    // Descriptions and masks are separate parts, so one join sets the "|" within an entry as well
    // as between entries.
    return parts.join(u'|');
}
