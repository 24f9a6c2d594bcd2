#include "fileformats.h"

#include "checklist.h"
#include "dump.h"
#include "gpxreader.h"
#include "gpxwriter.h"
#include "ov2reader.h"
#include "ov2writer.h"

#include <cstring>

const std::vector<TFileFormat>& FileFormats() {
    static const std::vector<TFileFormat> formats = {
        {".ov2", "TomTom POI", &LoadOV2, true, &SaveOV2},
        {".txt", "TomTom Dump", &LoadDump, false, nullptr},
        {".gz", "TomTom Dump", &LoadDump, false, nullptr},
        {".gpx", "Garmin POI", &LoadGPX, true, &SaveGPX},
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

void BeginLoading(TCheckList& lv, TPOIList& records) {
    lv.BeginUpdate();
    lv.Clear();
    records.Clear();
}
