#include "cli_common.h"
#include "codepage.h"
#include "convert.h"
#include "error.h"
#include "fileformats.h"
#include "gpxwriter.h"
#include "nativepath.h"
#include "indexedconvert.h"

#include <new>

namespace {

const char* const nothingToSave = "There are no POIs to save.";

// IN read in one code page, OUT written in another: the names as the second page writes them,
// characters it lacks "?", as a copy between two lists of those pages makes them.
TConvertResult convertBetweenPages(const QString& in, const QString& out, int fromPage, int toPage) {
    SetSystemCodePage(fromPage);
    TReadResult read = FormatForFile(in)->reader(in);
    TConvertResult result;
    result.damaged = read.damaged;
    result.count = read.records.Count();
    if (result.count == 0)
        return result;
    TPOIList records;
    for (int i = 0; i < read.records.Count(); ++i) {
        const TPOIData r = read.records[i];
        records.Add(To8Bit(read.Name(i), toPage), To8Bit(From8Bit(r.id, fromPage), toPage), r.long_, r.lat);
    }
    SetSystemCodePage(toPage);
    FormatForFile(out)->writer(records, POIBounds(records), out, TWriteSettings{TOptions{}, SaveGPXTime()});
    return result;
}

} // namespace

// convert [--index] IN OUT: every entry of IN, in load order, written to OUT, as the window does when
// all of them are copied into the POI list and saved; with --index, as an indexed OV2 file.
int convertCommand(const QStringList& arguments) {
    QStringList args = arguments;
    const bool index = args.removeAll(QStringLiteral("--index")) > 0;
    if (!applyCodePageOption(args))
        return ExitUsage;
    const bool twoPages = args.contains(QStringLiteral("--from-codepage")) || args.contains(QStringLiteral("--to-codepage"));
    const std::optional<int> fromPage = takeCodePageOption(args, QStringLiteral("--from-codepage"), SystemCodePage());
    if (!fromPage)
        return ExitUsage;
    const std::optional<int> toPage = takeCodePageOption(args, QStringLiteral("--to-codepage"), SystemCodePage());
    if (!toPage)
        return ExitUsage;
    for (const QString& a : args)
        if (a.startsWith(u'-'))
            return usageError(QStringLiteral("unknown option \"%1\".").arg(DisplayPath(a)));
    if (args.size() != 2)
        return usageError(QStringLiteral("convert needs IN and OUT."));
    const QString& in = args[0];
    const QString& out = args[1];
    if (!FormatForFile(in))
        return usageError(QStringLiteral("cannot read \"%1\": unknown extension.").arg(DisplayPath(in)));
    const TFileFormat* outFormat = FormatForFile(out);
    if (!outFormat || !outFormat->CanWrite())
        return usageError(QStringLiteral("cannot write \"%1\": unknown extension.").arg(DisplayPath(out)));
    if (index && outFormat->id != TFormatId::OV2)
        return usageError(QStringLiteral("--index needs an OV2 file to write, not \"%1\".").arg(DisplayPath(out)));

    TConvertResult result;
    try {
        if (twoPages && *fromPage != *toPage)
            result = convertBetweenPages(in, out, *fromPage, *toPage);
        else
            result = index ? ConvertPOIFileIndexed(in, out) : ConvertPOIFile(in, out, SaveGPXTime());
    } catch (const PinmarqError& e) {
        writeErr(e.text());
        return ExitFailure;
    } catch (const std::bad_alloc&) {
        writeErr(QStringLiteral("Cannot convert \"%1\" to \"%2\": there is not enough memory.")
                     .arg(DisplayPath(in), DisplayPath(out)));
        return ExitFailure;
    }
    if (!result.warning.isEmpty())
        writeErr(QStringLiteral("Warning: ") + result.warning);
    if (result.damaged)
        writeErr(QStringLiteral("Warning: ") + QLatin1StringView(damagedWarning));
    if (result.count == 0) {
        writeErr(QLatin1StringView(nothingToSave));
        return ExitNothingRead;
    }
    return ExitOk;
}
