#include "codepage.h"
#include "commandline.h"
#include "error.h"
#include "fmain.h"
#include "menuitemaccessible.h"
#include "langtemplate.h"
#include "nativepath.h"
#include "readprogress.h"
#include "replacefile.h"
#include "shell.h"

#include <QAccessible>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QSettings>
#include <csignal>
#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char** argv) {
    QStringList args;
    // A file named here stays the bytes it was given, also where those are not UTF-8.
    for (int i = 1; i < argc; ++i)
        args.append(PathFromNative(QByteArrayView(argv[i])));
    return args;
}

} // namespace

int main(int argc, char** argv) {
    const QStringList args = argumentsOf(argc, argv);
    const TCommandLine commandLine = ReadCommandLine(args);
    if (commandLine.dump) {
        // The template needs no window, nor a display.
        QCoreApplication app(argc, argv);
        try {
            const QString path = WriteLanguageTemplate(
                DumpTemplatePath(QCoreApplication::applicationFilePath(), QDir::currentPath()));
            std::printf("%s\n", QDir::toNativeSeparators(path).toUtf8().constData());
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    {
        // --help and --version answer without a window; other options are passed over, as the
        // program always did with words it does not know.
        QCoreApplication::setApplicationName(QStringLiteral("pinmarq"));
        QCoreApplication::setApplicationVersion(QStringLiteral(PINMARQ_VERSION));
        QCommandLineParser parser;
        parser.setApplicationDescription(QStringLiteral(
            "Turns the favourites of a TomTom MyDrive download into OV2 POI files and maintains OV2 and GPX "
            "files.\n\n  lang=CODE   show the window in German (de), English (en) or French (fr)\n"
            "  dump        write the translators' template langdump_en.txt next to the program in its\n"
            "              build or portable folder, otherwise into the current folder, and print where"));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addPositionalArgument(QStringLiteral("file"),
                                     QStringLiteral("A download opens on the input side, an OV2 or GPX file in the POI "
                                                    "list; of two files, the first on the input side and the second "
                                                    "in the POI list."),
                                     QStringLiteral("[file [poi-file]]"));
        parser.parse(QStringList{QString::fromLocal8Bit(argv[0])} + args);
        if (parser.isSet(QStringLiteral("help"))) {
            // The usage line names the program by the application's first argument, which exists
            // only with an application; a core one needs no display. The name, not the path typed.
            char name[] = "pinmarq";
            char* nameOnly[] = {name, nullptr};
            int count = 1;
            QCoreApplication core(count, nameOnly);
            std::fputs(qPrintable(parser.helpText()), stdout);
            return 0;
        }
        if (parser.isSet(QStringLiteral("version"))) {
            std::printf("pinmarq %s\n", PINMARQ_VERSION);
            return 0;
        }
    }
#ifdef SIGXFSZ
    // Over a file-size limit (ulimit -f) a save then fails with EFBIG and is reported, instead of the
    // signal ending the window with the unsaved list.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // A logout or Ctrl+C in the middle of a save leaves no temporary file beside the target.
    RemoveTemporaryFileOnSignals();
    QApplication app(argc, argv);
    // Menu entries carry their ids for screen readers, as the controls do.
    QAccessible::installFactory(&TMenuItemAccessible::factory);
    // The desktop entry gives the window its icon and name in the task bar, on Wayland too.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pinmarq.Pinmarq"));
    Q_INIT_RESOURCE(shell);
    QIcon icon;
    for (int size : {48, 128, 256})
        icon.addFile(QStringLiteral(":/app/pinmarq-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    SetSystemCodePage(CodePageFromEnvironment());
    TPinmarqShell shell;
    // The desktop's usual place: ~/.config/Pinmarq/pinmarq.conf on Linux.
    QCoreApplication::setOrganizationName(QStringLiteral("Pinmarq"));
    QSettings settings;
    TMain Main;
    Main.UseSettings(&settings);
    Main.setShellWindows(&shell);
    // "lang=" decides; otherwise the language last chosen in the menu, if one was.
    std::optional<QString> language = commandLine.language;
    if (const QString kept = settings.value(QStringLiteral("language")).toString(); !language && !kept.isEmpty())
        language = kept;
    Main.FormCreate(language, QStringLiteral(PINMARQ_VERSION));
    Main.show();
    Main.ShowInfo();
    QCommandLineParser files;
    files.parse(QStringList{QString::fromLocal8Bit(argv[0])} + args);
    const TFilesToOpen open = FilesToOpen(FileArguments(files.positionalArguments()));
    if (!open.input.isEmpty())
        Main.OpenDumpFile(open.input);
    if (!open.poi.isEmpty())
        Main.OpenPOIFile(open.poi);
    const int status = app.exec();
    WaitForGivenUpReadings();
    return status;
}
