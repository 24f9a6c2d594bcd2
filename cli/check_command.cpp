/*
 * Checks one OV2 file and reports the findings as plain text or as a single JSON object.
 * checkCommand strips the options, lets CheckOV2File fill a TOV2Check and passes that to
 * plainReport or jsonReport, which both walk the table made by lines(). The table refers into the
 * TOV2Check, so the check has to outlive it. A report is built whole in memory before it is
 * written, so a check that throws puts none of it on stdout.
 */
#include "cli_common.h"
#include "codepage.h"
#include "error.h"
#include "fileformats.h"
#include "ov2check.h"

#include <new>

namespace {

struct Line {
    const char* key; // in --json
    QByteArray text;
    // Refers into the TOV2Check given to lines(); plainReport also relies on the address to
    // recognise a row.
    const TOV2Check::Found& found;
    // False for the plain totals, which the text report prints without offsets; the JSON report
    // ignores it.
    bool fault = true; // worth the offsets
};

QByteArray offsetsText(const TOV2Check::Found& f) {
    QByteArray text;
    for (const qint64 offset : f.offsets)
        text += (text.isEmpty() ? "" : ", ") + QByteArray::number(offset);
    // Fewer offsets than findings may be kept: offsets 8 and 40 with a count of 3 give "8, 40,
    // ...".
    return f.count > qint64(f.offsets.size()) ? text + ", ..." : text;
}

// The page as --codepage names it.
QByteArray pageOption(int codePage) {
    return codePage == kUtf8CodePage ? QByteArray("utf-8") : QByteArray::number(codePage);
}

QByteArray pageName(int codePage) {
    return codePage == kUtf8CodePage ? QByteArray("UTF-8") : "code page " + QByteArray::number(codePage);
}

// Names that a list in UTF-8 read in a code page gives are readable the other way.
bool utf8Hint(const TOV2Check& c) {
    return c.badNames && c.namesUtf8 && c.codePage != kUtf8CodePage;
}

// Format 'f' rules out an exponent and the decimal point does not follow the locale, so the result
// also serves as a JSON number.
QByteArray figure(double value) {
    return QByteArray::number(value, 'f', 1);
}

// The order here is the order of both reports, and the keys are what readers of the JSON look up.
std::vector<Line> lines(const TOV2Check& c) {
    return {
        {"pois", "POI records", c.pois, false},
        {"areas", "area records", c.areas, false},
        {"outside", "POIs outside an area that encloses them (a device may never show them)", c.outside},
        {"badAreaSizes",
         "area records whose size disagrees with the bytes they cover or reaches past the file",
         c.badAreaSizes},
        {"badLengths", "records whose length field disagrees with their bytes", c.badLengths},
        {"cutShort", "records cut short by the end of the file or whose length runs past it", c.cutShort},
        {"deleted", "deleted records", c.deleted},
        {"unknownTypes", "records of unknown types", c.unknownTypes},
        {"badNames", "names that are not valid in " + pageName(c.codePage), c.badNames},
    };
}

QByteArray plainReport(const TOV2Check& c) {
    QByteArray out;
    for (const Line& l : lines(c)) {
        out += l.text + ": " + QByteArray::number(l.found.count);
        if (l.fault && l.found.count > 0)
            out += " (at " + offsetsText(l.found) + ")";
        out += '\n';
        // Compared by address, since the row's text varies with the code page.
        if (&l.found == &c.badNames && utf8Hint(c))
            out += "  every name is valid UTF-8: read the file with --codepage utf-8\n";
    }
    out += "area tree: depth " + QByteArray::number(c.depth) + ", largest block " +
           QByteArray::number(c.largestBlock) + " POIs\n";
    out += "records read per screen of 0.2 x 0.14 degrees, on average: " + figure(c.recordsRead) +
           "; with --index: " + figure(c.indexedRecordsRead) + '\n';
    // A file without POIs has nothing to index, so it gets no advice.
    if (!c.Indexed() && c.pois.count > 0)
        out += "not indexed: a device reads every record at every screen update "
               "(not wrong, only slow; pinmarq-cli convert --index writes an index)\n";
    out +=
        c.Wrong() ? "result: a device may misread this file or not show some POIs\n" : "result: no faults\n";
    return out;
}

// "count" can exceed the length of "offsets", with no mark for it as in the text report. The code
// page is a string because it may be "utf-8".
QByteArray jsonReport(const QString& file, const TOV2Check& c) {
    QByteArray out = "{\"file\":" + jsonString(file) + ",\"size\":" + QByteArray::number(c.fileSize);
    for (const Line& l : lines(c)) {
        QByteArray offsets;
        for (const qint64 offset : l.found.offsets)
            offsets += (offsets.isEmpty() ? "" : ",") + QByteArray::number(offset);
        out += ",\"" + QByteArray(l.key) + "\":{\"count\":" + QByteArray::number(l.found.count) +
               ",\"offsets\":[" + offsets + "]}";
    }
    out +=
        ",\"codePage\":\"" + pageOption(c.codePage) + "\",\"namesUtf8\":" + (c.namesUtf8 ? "true" : "false");
    out += ",\"depth\":" + QByteArray::number(c.depth) +
           ",\"largestBlock\":" + QByteArray::number(c.largestBlock) +
           ",\"recordsRead\":" + figure(c.recordsRead) +
           ",\"indexedRecordsRead\":" + figure(c.indexedRecordsRead) +
           ",\"indexed\":" + (c.Indexed() ? "true" : "false") +
           ",\"wrong\":" + (c.Wrong() ? "true" : "false") + "}\n";
    return out;
}

} // namespace

// check FILE.ov2: what is wrong with an OV2 file, and how fast a device reads it.
int checkCommand(const QStringList& arguments) {
    QStringList args = arguments;
    const bool json = args.removeAll(QStringLiteral("--json")) > 0;
    // Has to come before the argument count, as it takes the option and its value out of args. It
    // also sets the page that SystemCodePage() returns below.
    if (!applyCodePageOption(args))
        return ExitUsage;
    // The known options are gone by now, so a leading dash means an unknown one; a file named
    // "-a.ov2" can be given as "./-a.ov2".
    if (args.size() != 1 || args.first().startsWith(u'-'))
        return usageError(QStringLiteral("check needs exactly one FILE.ov2."));
    const QString file = args.first();
    if (!HasExtension(file, ".ov2"))
        return usageError(QStringLiteral("cannot check \"%1\": only OV2 files are checked.").arg(file));
    TOV2Check check;
    try {
        check = CheckOV2File(file, SystemCodePage());
    } catch (const PinmarqError& e) {
        writeErr(e.text());
        return ExitFailure;
    } catch (const std::bad_alloc&) {
        writeErr(QStringLiteral("Cannot check the file \"%1\": there is not enough memory.").arg(file));
        return ExitFailure;
    }
    try {
        writeOut(json ? jsonReport(file, check) : plainReport(check));
        // Buffered output may fail only when flushed, on a full disk for example, so the flush
        // belongs inside the try.
        finishOut();
    } catch (const PinmarqError& e) {
        writeErr(e.text());
        return ExitFailure;
    }
    // A faulty file shares status 1 with "nothing read", which keeps it apart from 3, a check that
    // could not be done.
    return check.Wrong() ? ExitNothingRead : ExitOk;
}
