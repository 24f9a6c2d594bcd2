// How long the real window makes a person wait: each case delivers the input a person gives (keys and
// clicks to the widget they would use, menu actions as a click triggers them) to a window holding two
// lists of 1,000,000 POIs, and stops the clock once the event loop has nothing left to do and the
// window has painted what changed. The model benchmarks (window_bench) leave out the views, the map,
// the labels and the dialogs; this one counts them.
#include "codepage.h"
#include "codepagenames.h"
#include "fmain.h"
#include "mapdock.h"
#include "ov2writer.h"
#include "poidata.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <deque>
#include <functional>

namespace {

constexpr int kPOIs = 1000000;

// Every question is answered Yes, every open dialog with the next file.
class Answers : public TFileChooser, public TMessages {
public:
    std::deque<QString> files;
    QString OpenFile(const TFileDialogSpec&) override {
        if (files.empty())
            return {};
        QString f = files.front();
        files.pop_front();
        return f;
    }
    QString SaveFile(const TFileDialogSpec&, const QString&) override { return {}; }
    void Warning(const QString&) override {}
    void WarningText(const QString&) override {}
    void Information(const QString&) override {}
    bool Confirm(const QString&) override { return true; }
    void ErrorReport(const QString& text) override { std::fprintf(stderr, "error %s\n", qPrintable(text)); }
    SaveAnswer AskToSave(const QString&) override { return SaveAnswer::Discard; }
    bool GoOn(const QString&) override { return true; }
};

// Names in five scripts (plain Latin, accented Latin, Greek, Cyrillic, Japanese) as UTF-8 bytes,
// identifiers, and places spread over the world. `offset` shifts the list, so that two lists made
// with offsets half a list apart share half their POIs.
QByteArray listFile(int count, int offset) {
    static const char16_t* const words[] = {u"Station", u"Café Müller", u"Στάση", u"Станция", u"駅前"};
    TPOIList records;
    records.Reserve(count);
    for (int k = 0; k < count; ++k) {
        const int i = k + offset;
        const QByteArray name = (QString::fromUtf16(words[i % 5]) + u' ' + QString::number(i)).toUtf8();
        records.Add(name, QByteArray(QByteArray("fav-") + QByteArray::number(i)), qint64(i) * 7919 % 36000000 - 18000000,
                    qint64(i) * 104729 % 17000000 - 8500000);
    }
    return OV2Bytes(records, POIBounds(records), TOptions{});
}

// Runs what is pending until nothing is: posted events (the views' and the map's repaints among
// them) and the timers that are due now.
void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// One window for every case, built once: the input side and the POI list hold 1,000,000 POIs each.
struct LatencyWindow {
    QTemporaryDir dir;
    QString inputFile, poiFile;
    Answers answers;
    TMain main{&answers, &answers};

    LatencyWindow() {
        SetSystemCodePage(1252);
        inputFile = dir.filePath(QStringLiteral("input.ov2"));
        poiFile = dir.filePath(QStringLiteral("pois.ov2"));
        for (const auto& [file, offset] : {std::pair{inputFile, kPOIs / 2}, std::pair{poiFile, 0}}) {
            QFile f(file);
            if (!f.open(QIODevice::WriteOnly) || f.write(listFile(kPOIs, offset)) < 0)
                std::abort();
        }
        main.FormCreate(QStringLiteral("en"), QString());
        main.resize(1280, 800);
        main.show();
        if (!QTest::qWaitForWindowExposed(&main))
            std::abort();
        answers.files = {inputFile, poiFile};
        click("bOpen");
        click("bPOI");
        settle();
    }
    template <class W = QWidget> W* control(const char* name) {
        W* w = main.findChild<W*>(QLatin1StringView(name));
        if (!w)
            std::abort();
        return w;
    }
    void click(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    void trigger(const char* action) { control<QAction>(action)->trigger(); }
    void showMap(bool shown) {
        QAction* show = control<QAction>("aShowMap");
        if (show->isChecked() != shown)
            show->trigger();
        settle();
    }
    // Checks the first `count` entries of the POI list only, as clicks on their boxes would.
    void checkFirst(int count) {
        click("bNonePOI");
        auto* list = control<QAbstractItemView>("lvPOI");
        for (int row = 0; row < count; ++row)
            list->model()->setData(list->model()->index(row * 1000, 0), Qt::Checked, Qt::CheckStateRole);
    }
    void key(const char* widget, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QApplication::setActiveWindow(&main); // a dialog of an earlier case may have had it
        QWidget* w = control(widget);
        w->setFocus();
        QTest::keyClick(w, k, modifiers);
    }
};

LatencyWindow& window() {
    static LatencyWindow* w = new LatencyWindow; // lives to the end of the program
    return *w;
}

// The clock runs from the input to the painted result; `prepare` and `restore` are not timed.
// A case whose input changes how many entries the POI list holds says so (`changesCount`), and fails
// where the input did nothing, so that a key lost on its way is never timed as a quick answer.
void timed(benchmark::State& state, const std::function<void(LatencyWindow&)>& prepare,
           const std::function<void(LatencyWindow&)>& act, const std::function<void(LatencyWindow&)>& restore = {},
           bool changesCount = false) {
    LatencyWindow& w = window();
    w.showMap(state.range(0) != 0);
    for (auto _ : state) {
        prepare(w);
        settle();
        const int before = w.main.State().POI.list.Count();
        QElapsedTimer clock;
        clock.start();
        act(w);
        settle();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (changesCount && w.main.State().POI.list.Count() == before) {
            state.SkipWithError("the input changed nothing");
            break;
        }
        if (restore)
            restore(w);
        settle();
    }
    state.counters["pois"] = w.main.State().POI.list.Count();
}

void nothing(LatencyWindow&) {}

void undo(LatencyWindow& w) {
    w.trigger("aUndo");
}

#define WINDOW_CASE(name) BENCHMARK(name)->Arg(0)->Arg(1)->ArgName("map")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)

void FindFirstKeystroke(benchmark::State& state) {
    timed(
        state, [](LatencyWindow& w) { w.control<QLineEdit>("eFindPOI")->clear(); },
        [](LatencyWindow& w) { w.key("eFindPOI", Qt::Key_T); },
        [](LatencyWindow& w) { w.control<QLineEdit>("eFindPOI")->clear(); });
}
WINDOW_CASE(FindFirstKeystroke);

void FindNarrowing(benchmark::State& state) {
    timed(
        state, [](LatencyWindow& w) { w.control<QLineEdit>("eFindPOI")->setText(QStringLiteral("sta")); },
        [](LatencyWindow& w) { w.key("eFindPOI", Qt::Key_T); },
        [](LatencyWindow& w) { w.control<QLineEdit>("eFindPOI")->clear(); });
}
WINDOW_CASE(FindNarrowing);

void FindClear(benchmark::State& state) {
    timed(
        state,
        [](LatencyWindow& w) {
            auto* find = w.control<QLineEdit>("eFindPOI");
            find->setText(QStringLiteral("st"));
            find->selectAll();
        },
        [](LatencyWindow& w) { w.key("eFindPOI", Qt::Key_Backspace); });
}
WINDOW_CASE(FindClear);

void SortByName(benchmark::State& state) {
    timed(
        state, [](LatencyWindow& w) { w.click("lSortPOIOrder"); }, [](LatencyWindow& w) { w.click("lSortPOIName"); },
        [](LatencyWindow& w) { w.click("lSortPOIOrder"); });
}
WINDOW_CASE(SortByName);

// The first sort after the names changed, with nothing kept from an earlier one.
void SortByNameFirstTime(benchmark::State& state) {
    timed(
        state,
        [](LatencyWindow& w) {
            w.click("lSortPOIOrder");
            TPOIList& records = *w.main.State().POI.records;
            records.SetName(0, records[0].name.toByteArray());
        },
        [](LatencyWindow& w) { w.click("lSortPOIName"); }, [](LatencyWindow& w) { w.click("lSortPOIOrder"); });
}
WINDOW_CASE(SortByNameFirstTime);

void SortByDate(benchmark::State& state) {
    timed(
        state, [](LatencyWindow& w) { w.click("lSortPOIName"); }, [](LatencyWindow& w) { w.click("lSortPOIOrder"); });
}
WINDOW_CASE(SortByDate);

void CheckAll(benchmark::State& state) {
    timed(
        state, [](LatencyWindow& w) { w.click("bNonePOI"); }, [](LatencyWindow& w) { w.click("bAllPOI"); });
}
WINDOW_CASE(CheckAll);

void Compare(benchmark::State& state) {
    timed(state, nothing, [](LatencyWindow& w) { w.click("bCompare"); });
}
WINDOW_CASE(Compare);

void Copy(benchmark::State& state) {
    timed(
        state, [](LatencyWindow& w) { w.click("bAllJSON"); }, [](LatencyWindow& w) { w.click("bCopy"); }, undo, true);
}
WINDOW_CASE(Copy);

void Delete(benchmark::State& state) {
    timed(
        state, [](LatencyWindow& w) { w.checkFirst(85); }, [](LatencyWindow& w) { w.key("lvPOI", Qt::Key_Delete); },
        undo, true);
}
WINDOW_CASE(Delete);

void Undo(benchmark::State& state) {
    timed(
        state,
        [](LatencyWindow& w) {
            w.checkFirst(85);
            w.click("bDelete");
        },
        [](LatencyWindow& w) { w.key("lvPOI", Qt::Key_Z, Qt::ControlModifier); }, {}, true);
}
WINDOW_CASE(Undo);

void Redo(benchmark::State& state) {
    timed(
        state,
        [](LatencyWindow& w) {
            w.checkFirst(85);
            w.click("bDelete");
            w.trigger("aUndo");
        },
        [](LatencyWindow& w) { w.key("lvPOI", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }, undo, true);
}
WINDOW_CASE(Redo);

void Clear(benchmark::State& state) {
    timed(state, nothing, [](LatencyWindow& w) { w.click("bClearPOI"); }, undo, true);
}
WINDOW_CASE(Clear);

void UndoClear(benchmark::State& state) {
    timed(
        state, [](LatencyWindow& w) { w.click("bClearPOI"); }, undo, {}, true);
}
WINDOW_CASE(UndoClear);

// The duplicates dialog: from the click until it shows, painted; until it shows the count of the
// opening options; and, within it, from an option's change until it shows the new count.
enum class DuplicatesStep { Shows, Counted, OptionCounted };

// Runs the event loop until the dialog's button is enabled again: its count is shown.
void untilCounted(QDialog* dialog) {
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("bOk"));
    QElapsedTimer patience;
    patience.start();
    while (!ok->isEnabled() && patience.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    settle();
}

void duplicates(benchmark::State& state, DuplicatesStep step) {
    LatencyWindow& w = window();
    w.showMap(state.range(0) != 0);
    for (auto _ : state) {
        QElapsedTimer clock;
        double seconds = 0;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            settle();
            if (step == DuplicatesStep::Counted)
                untilCounted(dialog);
            if (step == DuplicatesStep::OptionCounted) {
                untilCounted(dialog);
                clock.start();
                QTest::mouseClick(dialog->findChild<QCheckBox*>(QStringLiteral("cbSameName")), Qt::LeftButton);
                untilCounted(dialog);
            }
            seconds = double(clock.nsecsElapsed()) / 1e9;
            dialog->reject();
        });
        clock.start();
        w.click("bDuplicates");
        state.SetIterationTime(seconds);
        settle();
    }
}

void DuplicatesDialog(benchmark::State& state) {
    duplicates(state, DuplicatesStep::Shows);
}
WINDOW_CASE(DuplicatesDialog);

void DuplicatesCount(benchmark::State& state) {
    duplicates(state, DuplicatesStep::Counted);
}
WINDOW_CASE(DuplicatesCount);

void DuplicatesOption(benchmark::State& state) {
    duplicates(state, DuplicatesStep::OptionCounted);
}
WINDOW_CASE(DuplicatesOption);

// The POI list's code page changed in its drop-down, as a choice from the list does.
void CodePage(benchmark::State& state) {
    timed(
        state, nothing,
        [](LatencyWindow& w) {
            auto* box = w.control<QComboBox>("cbCodePagePOI");
            const int utf8 = box->findText(CodePageName(kUtf8CodePage, QStringLiteral("en")));
            box->setCurrentIndex(utf8);
            emit box->activated(utf8);
        },
        undo);
}
WINDOW_CASE(CodePage);

void ShowCoordinates(benchmark::State& state) {
    timed(
        state, nothing, [](LatencyWindow& w) { w.trigger("aShowCoordinates"); },
        [](LatencyWindow& w) { w.trigger("aShowCoordinates"); });
}
WINDOW_CASE(ShowCoordinates);

void MapShow(benchmark::State& state) {
    LatencyWindow& w = window();
    for (auto _ : state) {
        w.showMap(false);
        QElapsedTimer clock;
        clock.start();
        QApplication::setActiveWindow(&w.main);
        QTest::keyClick(&w.main, Qt::Key_F9);
        settle();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(MapShow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenPOI(benchmark::State& state) {
    timed(
        state, [](LatencyWindow& w) { w.answers.files = {w.poiFile}; }, [](LatencyWindow& w) { w.click("bPOI"); });
}
WINDOW_CASE(OpenPOI);

void OpenInputBesidePOI(benchmark::State& state) {
    timed(
        state, [](LatencyWindow& w) { w.answers.files = {w.inputFile}; }, [](LatencyWindow& w) { w.click("bOpen"); });
}
WINDOW_CASE(OpenInputBesidePOI);

} // namespace
