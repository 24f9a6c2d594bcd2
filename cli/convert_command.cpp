#include "cli_common.h"
#include "codepage.h"
#include "convert.h"
#include "csvreader.h"
#include "error.h"
#include "fileformats.h"
#include "gpxwriter.h"
#include "nativepath.h"
#include "indexedconvert.h"
#include "itnwriter.h"
#include "readfile.h"

#include <QFileInfo>
#include <new>

namespace {

const char* const nothingToSave = "There are no POIs to save.";

// Whether a format holds its names as 8-bit strings in a code page, which is all the OV2, ASC and
// ITN files a device loads can hold; the others hold Unicode text.
bool eightBit(const TFileFormat& format) {
    return format.id == TFormatId::OV2 || format.id == TFormatId::ASC || format.id == TFormatId::ITN;
}

// Whether `file` starts with a UTF-8 byte-order mark; only a regular file is looked at, so that
// nothing waits on a FIFO or a device.
bool startsWithByteOrderMark(const QString& file) {
    if (!QFileInfo(file).isFile())
        return false;
    QFile f(file);
    try {
        OpenForReading(f);
    } catch (const PinmarqError&) {
        return false; // the reading proper says why
    }
    return f.read(3) == "\xEF\xBB\xBF";
}

// Whether the reader of IN gives its names as text, which a list of UTF-8 strings keeps whole,
// rather than as 8-bit strings in a code page: every format but OV2, and ASC and ITN without a
// byte-order mark.
bool readsText(const TFileFormat& format, const QString& in) {
    return !eightBit(format) ||
           ((format.id == TFormatId::ASC || format.id == TFormatId::ITN) && startsWithByteOrderMark(in));
}

// The number of stops "--split N" gives (consumed from `args`): 0 without the option, nothing after
// a usage error was reported.
std::optional<int> takeSplitOption(QStringList& args) {
    const qsizetype at = args.indexOf(QStringLiteral("--split"));
    if (at < 0)
        return 0;
    bool ok = false;
    const int stops = at + 1 < args.size() ? args.at(at + 1).toInt(&ok) : 0;
    if (!ok || stops < 2 || stops > kITNMaxStops) {
        usageError(QStringLiteral("--split needs a number of stops from 2 to %1.").arg(kITNMaxStops));
        return std::nullopt;
    }
    args.remove(at, 2);
    return stops;
}

// IN's 8-bit strings read in one code page, written in another: the names as the second page writes
// them, characters it lacks "?", as a copy between two lists of those pages makes them.
TConvertResult convertBetweenPages(const QString& in, const QString& out, int fromPage, int toPage, int split) {
    SetSystemCodePage(fromPage);
    TReadResult read = FormatForFile(in)->reader(in);
    TConvertResult result;
    result.damaged = read.damaged;
    result.skipped = read.skipped;
    result.count = read.records.Count();
    if (result.count == 0)
        return result;
    TPOIList records;
    for (int i = 0; i < read.records.Count(); ++i) {
        const TPOIData r = read.records[i];
        const QString name = read.Name(i);
        const QString id = From8Bit(r.id, fromPage);
        const QByteArray name8 = To8Bit(name, toPage);
        const QByteArray id8 = To8Bit(id, toPage);
        if (From8Bit(name8, toPage) != name || From8Bit(id8, toPage) != id)
            result.lost.Add(name);
        records.Add(name8, id8, r.long_, r.lat);
    }
    SetSystemCodePage(toPage);
    FormatForFile(out)->writer(records, POIBounds(records), out,
                               TWriteSettings{TOptions{}, SaveGPXTime(), &read.stopFlags, split});
    return result;
}

QString pageName(int codePage) {
    return codePage == kUtf8CodePage ? QStringLiteral("UTF-8") : QStringLiteral("code page %1").arg(codePage);
}

// The warning after names lost characters, with the first few of them, one line each.
QString lossWarning(const TNameLoss& lost, int codePage) {
    QString text = QStringLiteral("Warning: %1 %2 characters that %3 lacks; \"?\" stands in their place:")
                       .arg(lost.names)
                       .arg(lost.names == 1 ? QStringLiteral("name has") : QStringLiteral("names have"), pageName(codePage));
    for (QString name : lost.first) {
        for (QChar& c : name)
            if (c.unicode() < 0x20)
                c = u' ';
        text += QStringLiteral("\n  ") + name;
    }
    if (lost.names > lost.first.size())
        text += QStringLiteral("\n  …");
    return text;
}

} // namespace

// convert [--index] [--split N] IN OUT: every entry of IN, in load order, written to OUT, as the
// window does when all of them are copied into the POI list and saved; with --index, as an indexed
// OV2 file; with --split, an ITN route longer than N stops as parts OUT_1.itn, OUT_2.itn, ...
//
// Names go from IN to OUT as the two formats hold them. Between formats of Unicode text (GPX, KML,
// KMZ, CSV, downloads) they are kept whole, through record strings in UTF-8. The 8-bit strings of
// OV2 and ASC are read in the page --from-codepage names (else --codepage, else the locale's), and
// written in the page --to-codepage names (likewise); text written into such a page loses the
// characters the page lacks, which a warning counts.
int convertCommand(const QStringList& arguments) {
    QStringList args = arguments;
    const bool index = args.removeAll(QStringLiteral("--index")) > 0;
    const std::optional<int> split = takeSplitOption(args);
    if (!split)
        return ExitUsage;
    const std::optional<int> page = takeCodePageOption(args, QStringLiteral("--codepage"), CodePageFromEnvironment());
    if (!page)
        return ExitUsage;
    const bool fromGiven = args.contains(QStringLiteral("--from-codepage"));
    const std::optional<int> fromPage = takeCodePageOption(args, QStringLiteral("--from-codepage"), *page);
    if (!fromPage)
        return ExitUsage;
    const std::optional<int> toPage = takeCodePageOption(args, QStringLiteral("--to-codepage"), *page);
    if (!toPage)
        return ExitUsage;
    for (const QString& a : args)
        if (a.startsWith(u'-'))
            return usageError(QStringLiteral("unknown option \"%1\".").arg(DisplayPath(a)));
    if (args.size() != 2)
        return usageError(QStringLiteral("convert needs IN and OUT."));
    const QString& in = args[0];
    const QString& out = args[1];
    const TFileFormat* inFormat = FormatForFile(in);
    if (!inFormat)
        return usageError(QStringLiteral("cannot read \"%1\": unknown extension.").arg(DisplayPath(in)));
    const TFileFormat* outFormat = FormatForFile(out);
    if (!outFormat || !outFormat->CanWrite())
        return usageError(QStringLiteral("cannot write \"%1\": unknown extension.").arg(DisplayPath(out)));
    if (index && outFormat->id != TFormatId::OV2)
        return usageError(QStringLiteral("--index needs an OV2 file to write, not \"%1\".").arg(DisplayPath(out)));
    if (*split && outFormat->id != TFormatId::ITN)
        return usageError(QStringLiteral("--split needs an ITN file to write, not \"%1\".").arg(DisplayPath(out)));

    // A CSV file that is not UTF-8 is read in the 8-bit page given, --from-codepage forcing it.
    SetCSVCodePage({*fromPage != kUtf8CodePage || fromGiven ? *fromPage : CodePageFromEnvironment(), fromGiven});
    const bool textIn = readsText(*inFormat, in);
    const bool textOut = !eightBit(*outFormat);
    TConvertResult result;
    try {
        if (textOut) {
            SetSystemCodePage(textIn ? kUtf8CodePage : *fromPage);
            result = ConvertPOIFile(in, out, SaveGPXTime());
        } else if (!textIn && *fromPage != *toPage) {
            result = convertBetweenPages(in, out, *fromPage, *toPage, *split);
        } else {
            SetSystemCodePage(*toPage);
            result = index ? ConvertPOIFileIndexed(in, out) : ConvertPOIFile(in, out, SaveGPXTime(), *split);
        }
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
    warnSkipped(result.skipped);
    if (result.count == 0) {
        writeErr(QLatin1StringView(nothingToSave));
        return ExitNothingRead;
    }
    if (result.lost.names > 0)
        writeErr(lossWarning(result.lost, *toPage));
    if (outFormat->id == TFormatId::ITN && !*split && result.count > kITNMaxStops)
        writeErr(QStringLiteral("Warning: the route has %1 stops; a device takes at most %2 (older ones 48 or 100). "
                                "--split N writes it as parts of at most N stops.")
                     .arg(result.count)
                     .arg(kITNMaxStops));
    return ExitOk;
}
