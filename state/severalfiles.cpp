#include "severalfiles.h"

#include "codepagescope.h"
#include "errortexts.h"
#include "fileformats.h"
#include "mainstate.h"
#include "nativepath.h"
#include "ov2check.h"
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

} // namespace

TSeveralRead ReadSeveralFiles(const QStringList& files, bool poiSide, int codePage, TMessages& messages,
                              const QString& language) {
    TSeveralRead read;
    read.sources.Start(files);
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        const TFileFormat* format = FormatForFile(file);
        if (!format || (poiSide && !format->poiSideReader)) {
            messages.ErrorReport(NoReaderText(DisplayPath(file), language));
            continue;
        }
        const int first = read.result.records.Count();
        try {
            TReadResult result = [&] {
                const TCodePageScope page(codePage);
                return format->reader(file);
            }();
            if (result.damaged)
                messages.WarningText(DamagedFileText(DisplayPath(file), language));
            if (format->id == TFormatId::OV2)
                if (const QString hidden = HiddenPOIsWarning(file, language); !hidden.isEmpty())
                    messages.WarningText(hidden);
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
