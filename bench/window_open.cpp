// Times a user's first look at a large file: the real window, built offscreen, opens FILE on the
// input side (and POIFILE on the POI side) through its open commands, lays out and paints the
// lists once, prints the item counts and ends. Run it as a whole process (hyperfine, /usr/bin/time).
#include "codepage.h"
#include "fmain.h"

#include <QApplication>
#include <QListView>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <deque>

namespace {

// The file dialog answers with the files given on the command line; every question with Yes.
class Answers : public TFileChooser, public TMessages {
public:
    std::deque<QString> files;
    QString OpenFile(const TFileDialogSpec&) override {
        QString f = files.front();
        files.pop_front();
        return f;
    }
    QString SaveFile(const TFileDialogSpec&, const QString&) override { return {}; }
    void Warning(const QString& key) override { std::fprintf(stderr, "warning %s\n", qPrintable(key)); }
    void WarningText(const QString& text) override { std::fprintf(stderr, "warning %s\n", qPrintable(text)); }
    void Information(const QString& key) override { std::fprintf(stderr, "information %s\n", qPrintable(key)); }
    bool Confirm(const QString&) override { return true; }
    void ErrorReport(const QString& text) override { std::fprintf(stderr, "error %s\n", qPrintable(text)); }
    SaveAnswer AskToSave(const QString&) override { return SaveAnswer::Discard; }
    bool GoOn(const QString&) override { return true; }
};

} // namespace

int main(int argc, char** argv) {
    // "--linger SECONDS" first keeps the window on screen that long, for a screenshot.
    int linger = 0;
    if (argc > 2 && std::string_view(argv[1]) == "--linger") {
        linger = std::atoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_open [--linger SECONDS] FILE [POIFILE]\n");
        return 2;
    }
    if (!linger)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetSystemCodePage(CodePageFromEnvironment());
    Answers answers;
    for (int i = 1; i < argc && i < 3; ++i)
        answers.files.push_back(QString::fromLocal8Bit(argv[i]));
    TMain window(&answers, &answers);
    window.FormCreate(std::nullopt, QString());
    window.show();
    window.bOpenClick();
    if (argc > 2)
        window.bPOIClick();
    window.repaint();
    QApplication::processEvents();
    const TSide& dump = window.State().Dump;
    if (linger) {
        QTimer::singleShot(linger * 1000, &app, &QApplication::quit);
        app.exec();
    }
    std::printf("input %d\npoi %d\n", dump.list.Count(), window.State().POI.list.Count());
    if (dump.records && dump.list.Count() > 0) // what the input side keeps per POI: records, strings and rows
        std::printf("bytes per POI %.1f\n",
                    double(dump.records->MemoryUse() + dump.list.MemoryUse()) / dump.list.Count());
    return 0;
}
