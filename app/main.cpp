#include "codepage.h"
#include "commandline.h"
#include "error.h"
#include "fmain.h"
#include "langtemplate.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return args;
}

// Qt's own dialog words (Yes, No, Cancel, the file dialog's) in the window's language.
void installQtTranslations(QApplication& app, const QString& language) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace

int main(int argc, char** argv) {
    const TCommandLine commandLine = ReadCommandLine(argumentsOf(argc, argv));
    if (commandLine.dump) {
        // The template needs no window, nor a display.
        QCoreApplication app(argc, argv);
        try {
            DumpLanguageTemplate(QCoreApplication::applicationFilePath());
            return 0;
        } catch (const PinmarqError& e) {
            std::fprintf(stderr, "%s\n", e.text().toLocal8Bit().constData());
            return 1;
        }
    }
    QApplication app(argc, argv);
    SetSystemCodePage(CodePageFromEnvironment());
    TMain Main;
    Main.FormCreate(commandLine.language, QStringLiteral(PINMARQ_VERSION));
    installQtTranslations(app, Main.MyLang.Language());
    Main.show();
    return app.exec();
}
