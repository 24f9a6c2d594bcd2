#include "cli_common.h"

#include "error.h"
#include "nativepath.h"
#include "replacefile.h"

#include <QStringList>
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>

int listCommand(const QStringList& args);
int convertCommand(const QStringList& args);

namespace {

const char* const usage = R"(Usage: pinmarq-cli COMMAND [OPTIONS] ARGS

Commands:
  list FILE          Print every POI of FILE in load order: name, identifier,
                     longitude and latitude in degrees, separated by tabs.
                     FILE is an OV2 or GPX file (.ov2, .gpx) or a MyDrive
                     account-data download (.txt, .gz).
      --json         Print JSON Lines instead: one object per POI with "name",
                     "id", "lon" and "lat" (integers, 1e-5 degree).
  convert IN OUT     Write every POI of IN (.ov2, .gpx, .txt, .gz), in load
                     order, to OUT (.ov2, .gpx). An existing OUT is replaced
                     only once the new one is written completely.

Options of every command:
  --codepage N       Code page of the POI names (874, 932, 936, 949, 950,
                     1250 to 1258, or utf-8); default: chosen from the locale.
      --from-codepage N, --to-codepage N
                     For convert: read IN in one code page and write OUT in
                     another; names lose the characters the second lacks.
  --help             Show this text.

Exit status: 0 done, also when a damaged OV2 file was read (a warning goes to
stderr); 1 nothing could be read (a download that is not JSON even after
repairs; for convert, no POIs at all, and nothing is written); 2 usage error;
3 reading or writing failed (the reason goes to stderr).
)";

struct Command {
    const char* name;
    CommandFunction run;
};

const Command commands[] = {
    {"list", &listCommand},
    {"convert", &convertCommand},
};

int run(int argc, char** argv) {
    QStringList args;
    // Paths stay the bytes they were given, also where those are not UTF-8.
    for (int i = 1; i < argc; ++i)
        args.append(PathFromNative(QByteArrayView(argv[i])));
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(usage, stdout);
        finishOut();
        return ExitOk;
    }
    if (args.isEmpty())
        return usageError(QStringLiteral("no command given."));
    const QString name = args.takeFirst();
    for (const Command& c : commands)
        if (name == QLatin1StringView(c.name))
            return c.run(args);
    return usageError(QStringLiteral("unknown command \"%1\".").arg(DisplayPath(name)));
}

} // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // Over a file-size limit (ulimit -f) the write then fails with EFBIG and is reported with the
    // file's name, instead of the signal ending the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Ctrl+C or a logout in the middle of a convert leaves no temporary file beside OUT.
    RemoveTemporaryFileOnSignals();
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
