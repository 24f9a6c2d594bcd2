/*
 * Formats POIs as itinerary text, into memory, one file or several. RouteFlags first settles a
 * flag for each stop of the whole route, then writeStops puts a range of records into a byte sink.
 * The saving functions do this inside ReplaceFile's callback. When a route is split, the parts
 * share one progress object and take their flags from the route's list.
 */
#include "itnwriter.h"

#include "codepage.h"
#include "replacefile.h"
#include "routeparts.h"
#include "writeprogress.h"

#include <charconv>

namespace {

constexpr qint16 kDeparture = 4;
constexpr qint16 kWaypoint = 0;
constexpr qint16 kDestination = 2;

// One line a stop; `flags` holds one for each of the `count` stops from `first`.
void writeStops(TByteSink& out, const TPOIList& records, int first, int count, const std::vector<qint16>& flags,
                TRecordProgress& progress) {
    // The writers of the list's page: devices read 8-bit text, and a page of UTF-8 says so.
    if (SystemCodePage() == kUtf8CodePage)
        out.Bytes() += "\xEF\xBB\xBF";
    for (int i = 0; i < count; ++i) {
        const TPOIData r = records[first + i];
        // Room for the longest line: two numbers of up to 20 characters with their bars, the name,
        // whose bytes are replaced one for one, a flag of up to 6 such as "-32768", and 8 that
        // cover the last two bars and the line end.
        char* p = out.Room(2 * 21 + r.name.size() + 6 + 8);
        p = std::to_chars(p, p + 21, r.long_).ptr;
        *p++ = '|';
        p = std::to_chars(p, p + 21, r.lat).ptr;
        *p++ = '|';
        for (const char c : r.name)
            *p++ = c == '|' ? ';' : c == '\r' || c == '\n' ? ' ' : c;
        *p++ = '|';
        p = std::to_chars(p, p + 6, flags[size_t(i)]).ptr;
        *p++ = '|';
        *p++ = '\r';
        *p++ = '\n';
        out.Commit(p);
        progress.Step();
    }
}

} // namespace

std::vector<qint16> RouteFlags(int stops, const std::vector<qint16>* read) {
    std::vector<qint16> flags(size_t(qMax(stops, 0)), kWaypoint);
    // A single stop is a departure only, and a count of 0 or less gives an empty list.
    if (stops > 1)
        flags.back() = kDestination;
    if (stops > 0)
        flags.front() = kDeparture;
    // A list of another length cannot be matched to the stops and is ignored whole. For three
    // stops, {4, -1, 7} gives {4, 0, 7}.
    if (read && read->size() == flags.size())
        for (size_t i = 0; i < flags.size(); ++i)
            if ((*read)[i] >= 0)
                flags[i] = (*read)[i];
    return flags;
}

void WriteITN(TByteSink& out, const TPOIList& records, const std::vector<qint16>* flags) {
    TRecordProgress progress(records.Count());
    writeStops(out, records, 0, records.Count(), RouteFlags(records.Count(), flags), progress);
}

QByteArray ITNBytes(const TPOIList& records, const std::vector<qint16>* flags) {
    TByteSink sink;
    WriteITN(sink, records, flags);
    return sink.Bytes();
}

QString SaveITN(const TPOIList& records, const QString& fileName, const std::vector<qint16>* flags) {
    return ReplaceFile(fileName, [&](TByteSink& sink) {
        WriteITN(sink, records, flags);
        return true;
    }).warning;
}

TITNParts SaveITNParts(const TPOIList& records, const QString& fileName, int maxStops,
                       const std::vector<qint16>* flags) {
    const std::vector<TRoutePart> parts = RouteParts(records.Count(), maxStops);
    TITNParts written;
    if (parts.size() <= 1) {
        written.warning = SaveITN(records, fileName, flags);
        written.files << fileName;
        return written;
    }
    // Worked out over the whole route, so that the default end flags fall on its real ends before
    // the parts are cut.
    const std::vector<qint16> routeFlags = RouteFlags(records.Count(), flags);
    int total = 0;
    // One step for each record the parts will write.
    for (const TRoutePart& part : parts)
        total += part.count;
    TRecordProgress progress(total);
    for (size_t k = 0; k < parts.size(); ++k) {
        const TRoutePart& part = parts[k];
        std::vector<qint16> partFlags(routeFlags.begin() + part.first, routeFlags.begin() + part.first + part.count);
        // These two override flags that were read as well, and need a part of at least one stop.
        // Flags 4 0 0 0 0 2 cut after the third stop become 4 0 2 and 4 0 2. A part of one stop
        // between others keeps the destination flag, which is set last.
        if (k > 0)
            partFlags.front() = kDeparture;
        if (k + 1 < parts.size())
            partFlags.back() = kDestination;
        const QString file = RoutePartFileName(fileName, int(k) + 1);
        const QString warning = ReplaceFile(file, [&](TByteSink& sink) {
                                    writeStops(sink, records, part.first, part.count, partFlags, progress);
                                    return true;
                                }).warning;
        // A text the collected warnings already contain is not added again, so trouble common to
        // the parts is told once.
        if (!warning.isEmpty() && !written.warning.contains(warning))
            written.warning += (written.warning.isEmpty() ? QString() : QStringLiteral("\n")) + warning;
        written.files << file;
    }
    return written;
}
