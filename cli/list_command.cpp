/*
 * Prints the POIs of one file, a line each, as tab-separated text or as JSON. The arguments are
 * checked first, then the reader chosen by the file's extension loads everything into one
 * TReadResult, and only after that are the records turned into Shown values and written. Usage
 * errors thus end the command before the reader runs, and read errors before stdout gets a line.
 */
#include "cli_common.h"
#include "codepage.h"
#include "error.h"
#include "fileformats.h"
#include "nativepath.h"
#include "trim.h"

#include <new>

namespace {

// What entry `i` shows: its strings in the code page, or the texts read where the page lacks
// characters of them (a name read as Unicode text), as the window's list shows them.
struct Shown {
    QString name;
    QString id;
    // Both coordinates are whole numbers of 1e-5 degree: 1340495 is 13.40495.
    qint64 long_;
    qint64 lat;
};

Shown shownAt(const TReadResult& result, int i) {
    const TPOIData r = result.records[i];
    return {result.Name(i), Trimmed(result.Detail(i)), r.long_, r.lat};
}

QByteArray plainLine(Shown r) {
    // One line per entry whatever the name holds.
    QString& name = r.name;
    QString& id = r.id;
    // Tabs are below 0x20 too, so one inside a name becomes a space and cannot add a column.
    for (QString* s : {&name, &id})
        for (QChar& c : *s)
            if (c.unicode() < 0x20)
                c = u' ';
    return name.toUtf8() + '\t' + id.toUtf8() + '\t' + degreesText(r.long_) + '\t' + degreesText(r.lat) +
           '\n';
}

QByteArray jsonLine(const Shown& r) {
    return "{\"name\":" + jsonString(r.name) + ",\"id\":" + jsonString(r.id) +
           ",\"lon\":" + QByteArray::number(r.long_) + ",\"lat\":" + QByteArray::number(r.lat) + "}\n";
}

} // namespace

int listCommand(const QStringList& arguments) {
    QStringList args = arguments;
    const bool json = args.removeAll(QStringLiteral("--json")) > 0;
    if (!applyCodePageOption(args))
        return ExitUsage;
    // The size is tested first because first() needs a list that is not empty.
    if (args.size() != 1 || args.first().startsWith(u'-'))
        return usageError(QStringLiteral("list needs exactly one FILE."));
    const QString file = args.first();
    const TFileFormat* format = FormatForFile(file);
    if (!format)
        return usageError(QStringLiteral("cannot read \"%1\": unknown extension.").arg(DisplayPath(file)));

    TReadResult result;
    try {
        result = format->reader(file);
    } catch (const PinmarqError& e) {
        writeErr(e.text());
        return ExitFailure;
    } catch (const std::bad_alloc&) {
        writeErr(QStringLiteral("Cannot read the file \"%1\": there is not enough memory.")
                     .arg(DisplayPath(file)));
        return ExitFailure;
    }
    if (result.damaged)
        writeErr(QStringLiteral("Warning: ") + QLatin1StringView(damagedWarning));
    warnSkipped(result.skipped);
    // This ends with status 1; a reader that throws ends with 3 above.
    if (!result.loaded) {
        writeErr(
            QStringLiteral("\"%1\" is not a readable download, even after repairs.").arg(DisplayPath(file)));
        return ExitNothingRead;
    }
    try {
        QByteArray out;
        for (int i = 0; i < result.records.Count(); ++i) {
            const Shown r = shownAt(result, i);
            out += json ? jsonLine(r) : plainLine(r);
            // Writing out past 65536 bytes keeps the buffer small for long lists; lines already
            // written stay out if a later write fails.
            if (out.size() > (1 << 16)) {
                writeOut(out);
                out.clear();
            }
        }
        writeOut(out);
        finishOut();
    } catch (const PinmarqError& e) {
        writeErr(e.text());
        return ExitFailure;
    }
    return ExitOk;
}
