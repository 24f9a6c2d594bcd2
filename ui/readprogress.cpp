#include "readprogress.h"

#include "owntext.h"
#include "saveprogress.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

QString ReadingText(const QString& language) {
    return TOwnText{u"Die Datei wird gelesen \u2026", u"Reading the file\u2026", u"Lecture du fichier \u2026"}.In(
        language);
}

namespace {

// What the reading thread hands over; kept alive by whichever of the two ends last.
struct Handover {
    std::optional<TSeveralRead> result;
    std::exception_ptr error;
    std::atomic<bool> done{false};
};

// Readings given up, which end in their own time; the program waits for them before it ends, so
// that none is still at work while its statics go.
std::mutex givenUpLock;
std::vector<std::thread>& givenUp() {
    static auto* const threads = new std::vector<std::thread>;
    return *threads;
}

} // namespace

void WaitForGivenUpReadings() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(givenUpLock);
        threads.swap(givenUp());
    }
    for (std::thread& t : threads)
        t.join();
}

std::optional<TSeveralRead> ReadBesideWindow(QWidget* window, const QString& language,
                                             const std::function<TSeveralRead()>& read, int patienceMs) {
    auto handover = std::make_shared<Handover>();
    std::thread reader([handover, read] {
        try {
            handover->result = read();
        } catch (...) {
            handover->error = std::current_exception();
        }
        handover->done = true;
    });
    // The loop sleeps between looks at the reading: a loop of processEvents would spin on the core
    // the reading needs. Until the dialog shows, the window paints but takes no input, which waits.
    QEventLoop loop;
    QTimer look;
    look.setInterval(5);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (handover->done || clock.elapsed() >= patienceMs)
            loop.quit();
    });
    look.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!handover->done) {
        QProgressDialog dialog(window);
        dialog.setObjectName(QStringLiteral("ReadProgress"));
        dialog.setWindowTitle(QStringLiteral("Pinmarq"));
        dialog.setLabelText(ReadingText(language));
        dialog.setCancelButtonText(CancelSavingText(language));
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setRange(0, 0); // how long a file takes is not known in advance
        dialog.setMinimumDuration(0);
        QObject::disconnect(&look, nullptr, &loop, nullptr);
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (handover->done)
                loop.quit();
        });
        QObject::connect(&dialog, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
        dialog.show();
        if (!dialog.wasCanceled())
            loop.exec();
        dialog.hide();
        if (window && window->isVisible())
            window->activateWindow(); // its keys work again at once, whatever the window manager does
        if (!handover->done) {
            // It holds all it needs; what it reads goes unseen.
            std::lock_guard lock(givenUpLock);
            givenUp().push_back(std::move(reader));
            return std::nullopt;
        }
    }
    reader.join();
    if (handover->error)
        std::rethrow_exception(handover->error);
    return std::move(handover->result);
}
