/*
 * Turns the command line into one call of a command function, and its result into the exit status.
 * main sets up signal handling, then run converts the arguments, answers --help itself and looks
 * the first argument up in the commands table; the function found there gets the arguments after
 * it. Errors a command does not handle itself travel up as exceptions to main, which prints them
 * to stderr and returns ExitFailure.
 */
#include "cli_common.h"

#include "error.h"
#include "nativepath.h"
#include "replacefile.h"

#include <QStringList>
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>

// These must match the definitions in the command files: other parameters would declare another
// overload, and the link would fail.
int listCommand(const QStringList& args);
int convertCommand(const QStringList& args);
int checkCommand(const QStringList& args);
int devicesCommand(const QStringList& args);
int sendCommand(const QStringList& args);

namespace {

// Printed as it stands, so the line breaks and columns here are the ones users see. The tests
// search it for "Exit status" and want each of the seven POI extensions, such as .kmz, at least
// twice, and .txt and .gz at least once.
const char* const usage = R"(Usage: pinmarq-cli COMMAND [OPTIONS] ARGS

Commands:
  list FILE          Print every POI of FILE in load order: name, identifier,
                     longitude and latitude in degrees, separated by tabs.
                     FILE is a POI file in any of seven formats: TomTom OV2,
                     ASC or ITN (an itinerary), GPX, CSV, KML or KMZ (.ov2,
                     .asc, .itn, .gpx, .csv, .kml, .kmz), or a MyDrive
                     account-data download (.txt, .gz).
      --json         Print JSON Lines instead: one object per POI with "name",
                     "id", "lon" and "lat" (integers, 1e-5 degree).
  convert IN OUT     Write every POI of IN (any FILE list reads), in load
                     order, to OUT in the format its extension names (.ov2,
                     .asc, .itn, .gpx, .csv, .kml, .kmz). An existing OUT is
                     replaced only once the new one is written completely.
                     An ITN route longer than the 255 stops a device takes
                     is written whole, with a warning.
      --index        Write OUT (.ov2 only) with an area index, a tree of area
                     records that lets a device skip the POIs off its screen;
                     the POIs are reordered.
      --split N      Write a route (OUT .itn only) longer than N stops (2 to
                     255; older devices take 48 or 100) as parts OUT_1.itn,
                     OUT_2.itn, ... of at most N stops, each starting at the
                     stop where the one before ended; a shorter one whole.
  check FILE.ov2     Report what is wrong with an OV2 file: POIs outside their
                     areas, wrong area sizes and length fields, deleted and
                     unknown records, names not valid in the code page, and
                     the records a device reads per screen, as it stands and
                     with --index. Exit status 0 when nothing is wrong, 1 when
                     something is.
      --json         Print one JSON object instead.
  devices [FOLDER...]
                     List the TomTom devices among the mounted volumes (or
                     among the FOLDERs): root, active map folder and free
                     bytes, separated by tabs. Exit status 1 when none is found.
      --json         Print JSON Lines instead: "root", "mapFolder", "freeBytes".
  send IN ROOT       Put every POI of IN into the active map folder of the
                     device at ROOT (a folder with ttgo.bif), or into ROOT
                     itself when it is a plain folder, as a category: an OV2
                     file with an area index, named after IN. An existing
                     file of that name is kept as NAME.ov2.bak; files the
                     device owns are refused. A name in another script is
                     spelt in Latin letters (Ελλάδα: Ellada.ov2); where a
                     file of that name holds another category, the POIs go
                     to NAME_2.ov2 and the message says so.
      --category NAME  The category's name (made a name the device shows).
      --icon IMAGE   Also write the category's icon, NAME.bmp (22 x 22), from
                     a picture (PNG, JPEG, BMP, GIF, SVG and the other kinds
                     the window takes).
      --no-index     Keep the POIs in list order, without an index.

Options of every command:
  --codepage N       Code page of 8-bit POI names: OV2, ASC and ITN files, and
                     CSV files that are not UTF-8 (874, 932, 936, 949, 950,
                     1250 to 1258, or utf-8); default: chosen from the locale.
                     Names of GPX, KML, KMZ, UTF-8 CSV and downloads are
                     Unicode and go to those formats whole.
      --from-codepage N, --to-codepage N
                     For convert: the page of IN's 8-bit names (a CSV file is
                     then read in it even where it is UTF-8) and the page of
                     OUT's; names the second lacks characters of are counted
                     on stderr.
  --help             Show this text.

Exit status: 0 done, also when a damaged OV2 file was read (a warning goes to
stderr); 1 nothing could be read (a download that is not JSON even after
repairs; for convert, no POIs at all, and nothing is written); 2 usage error;
3 reading or writing failed (the reason goes to stderr).
)";

// One row of the table below: the word typed and the function it starts.
struct Command {
    const char* name;
    CommandFunction run;
};

// A new command needs a declaration above, a row here and an entry in the usage text. Names are
// compared exactly, so "List" is unknown.
const Command commands[] = {
    {"list", &listCommand},
    {"convert", &convertCommand},
    {"check", &checkCommand},
    {"devices", &devicesCommand},
    {"send", &sendCommand},
};

// Returns the status the process ends with; exceptions pass through to main.
int run(int argc, char** argv) {
    QStringList args;
    // Paths stay the bytes they were given, also where those are not UTF-8.
    for (int i = 1; i < argc; ++i)
        args.append(PathFromNative(QByteArrayView(argv[i])));
    // Help is looked for anywhere in the arguments and before the other checks, so "list --help"
    // prints it with status 0, even though list without a file is a usage error.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        // The text ends in its own line break, and fputs adds none.
        std::fputs(usage, stdout);
        finishOut();
        return ExitOk;
    }
    if (args.isEmpty())
        return usageError(QStringLiteral("no command given."));
    // takeFirst needs a list that is not empty, hence the check above. It also removes the name:
    // for "list --json a.gpx" listCommand gets "--json" and "a.gpx".
    const QString name = args.takeFirst();
    for (const Command& c : commands)
        if (name == QLatin1StringView(c.name))
            return c.run(args);
    return usageError(QStringLiteral("unknown command \"%1\".").arg(DisplayPath(name)));
}

} // namespace

// Both signal settings are made before run, because a command may start writing files as soon as
// it is called. The try block then covers everything run does, converting the arguments included.
int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // Over a file-size limit (ulimit -f) the write then fails with EFBIG and is reported with the
    // file's name, instead of the signal ending the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Ctrl+C or a logout in the middle of a convert leaves no temporary file beside OUT.
    RemoveTemporaryFileOnSignals();
    // bad_alloc derives from std::exception, so its handler has to stand before the general one to
    // be reached. Each handler only prints and then falls through to the return below the block.
    try {
        return run(argc, argv);
    } catch (const PinmarqError& e) {
        writeErr(e.text());
    } catch (const std::bad_alloc&) {
        writeErr(QStringLiteral("pinmarq-cli: out of memory."));
    } catch (const std::exception& e) {
        writeErr(QStringLiteral("pinmarq-cli: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    return ExitFailure;
}
