#include "severalfiles.h"

#include "codepagescope.h"
#include "errortexts.h"
#include "fileformats.h"
#include "mainstate.h"
#include "nativepath.h"
#include "codepage.h"
#include "error.h"
#include "ov2check.h"
#include "ov2reader.h"
#include "readfile.h"
#include "sourcetexts.h"

namespace {

void append(TReadResult& into, TReadResult&& from) {
    if (into.records.IsEmpty() && into.shown.empty()) { // the first file's records are taken as they are
        into.records = std::move(from.records);
        into.shown = std::move(from.shown);
        return;
    }
    const int base = into.records.Count();
    for (const TPOIData record : from.records)
        into.records.Add(record);
    for (TShownTexts& texts : from.shown) {
        texts.record += base;
        into.shown.push_back(std::move(texts));
    }
}

// One file's records, and for an OV2 file how many POIs lie outside an area that encloses them,
// judged on the bytes just read (in the system's page, as a device reads them).
struct TFileRead {
    TReadResult result;
    qint64 hiddenPOIs = 0;
};

TFileRead readFile(const TFileFormat& format, const QString& file, int codePage) {
    const TCodePageScope page(codePage);
    if (format.id != TFormatId::OV2)
        return {format.reader(file), 0};
    const TFileContent content(file);
    TFileRead read{content.Checked([&] { return ReadOV2(content.View()); }), 0};
    try {
        read.hiddenPOIs = CheckOV2(content.View(), SystemCodePage(), false).outside.count;
    } catch (const PinmarqError&) {
        // Whatever stops the check, the reading has said already.
    }
    return read;
}

} // namespace

TSeveralRead ReadSeveralFiles(const QStringList& files, bool poiSide, int codePage, TMessages& messages,
                              const QString& language) {
    TSeveralRead read;
    read.sources.Start(files);
    // A file opened alone is told of in the table's words; among several, each message names its file.
    const bool one = files.size() == 1;
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        const TFileFormat* format = FormatForFile(file);
        if (!format || (poiSide && !format->poiSideReader)) {
            one ? messages.Warning(QStringLiteral("rsUnknwonExtLoad"))
                : messages.ErrorReport(NoReaderText(DisplayPath(file), language));
            continue;
        }
        const int first = read.result.records.Count();
        try {
            TFileRead fileRead = readFile(*format, file, codePage);
            TReadResult& result = fileRead.result;
            if (result.damaged)
                one ? messages.Warning(QStringLiteral("rsDamaged"))
                    : messages.WarningText(DamagedFileText(DisplayPath(file), language));
            // An index that hides POIs from a device is told like damage: the list itself is complete.
            if (const QString hidden = HiddenPOIsMessage(fileRead.hiddenPOIs, language); !hidden.isEmpty())
                messages.WarningText(hidden);
            // Entries without a place were passed over: the rest of the file is there, and the user
            // learns what is not.
            if (result.skipped.count > 0)
                messages.WarningText(SkippedEntriesText(file, result.skipped, language));
            if (!result.loaded) {
                messages.ErrorReport(NotReadableDownloadText(file, language));
                continue;
            }
            const int count = result.records.Count();
            append(read.result, std::move(result));
            read.sources.AddRange(first, count, i);
            read.read << file;
        } catch (const std::exception& e) {
            if (read.result.records.Count() > first) // out of memory while appending: none of the file stays
                read.result.Truncate(first);
            messages.ErrorReport(ErrorText(e));
        }
    }
    return read;
}
