#include "fileformats.h"

#include "dump.h"
#include "gpxreader.h"
#include "gpxwriter.h"
#include "ov2reader.h"
#include "ov2writer.h"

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

} // namespace

const std::vector<TFileFormat>& FileFormats() {
    static const std::vector<TFileFormat> formats = {
        {TFormatId::OV2, ".ov2", "TomTom POI", &LoadOV2, true, &writeOV2},
        {TFormatId::Dump, ".txt", "TomTom Dump", &LoadDump, false, nullptr},
        {TFormatId::Dump, ".gz", "TomTom Dump", &LoadDump, false, nullptr},
        {TFormatId::GPX, ".gpx", "Garmin POI", &LoadGPX, true, &writeGPX},
    };
    return formats;
}

QString FileExtension(const QString& fileName) {
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > slash ? fileName.mid(dot) : QString();
}

// Only ASCII letters are folded: "ſ" or the Kelvin sign must not make an extension match.
static bool sameExtension(const QString& ext, const char* known) {
    const qsizetype n = qsizetype(std::strlen(known));
    if (ext.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = ext.at(i).unicode();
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
    return nullptr;
}
