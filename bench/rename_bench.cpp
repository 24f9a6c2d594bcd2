// The batch rename's preview while the user types, and the dialog opening, with every POI checked.
#include "codepage.h"
#include "fchangename.h"
#include "langstore.h"
#include "checklist.h"
#include "poidata.h"
#include "poiedits.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

// A list of `count` POIs, all checked.
struct CheckedPOIs {
    TCheckList list;
    TPOIList records;
    explicit CheckedPOIs(qint64 count) {
        SetSystemCodePage(1252);
        list.BeginUpdate();
        for (int i = 0; i < count; ++i)
            AddPOIRecord(list, records, QByteArray(QByteArray("Tankstelle Bahnhof ") + QByteArray::number(i)), "",
                         i, i);
        list.EndUpdate();
    }
};

void RenamePreview(benchmark::State& state) {
    CheckedPOIs pois(state.range(0));
    TLangStore lang;
    TChangeName dialog(pois.list, lang, nullptr);
    dialog.show();
    QApplication::processEvents();
    auto* pattern = dialog.findChild<QLineEdit*>(QStringLiteral("eTranslate"));
    int key = 0;
    for (auto _ : state) {
        // One keystroke: the text changes, the preview follows and is drawn.
        pattern->setText(QStringLiteral("Shell *") + QChar(u'a' + key++ % 26));
        QApplication::processEvents();
    }
}
BENCHMARK(RenamePreview)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// From the click to the dialog drawn with its first preview.
void RenameDialogOpen(benchmark::State& state) {
    CheckedPOIs pois(state.range(0));
    TLangStore lang;
    for (auto _ : state) {
        TChangeName dialog(pois.list, lang, nullptr);
        dialog.show();
        QApplication::processEvents();
        state.PauseTiming();
        dialog.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(RenameDialogOpen)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A pasted pattern of 2,000 "*" over many POIs: every name would be thousands of characters, and the
// preview says so without building any of them.
void RenamePreviewOfManyStars(benchmark::State& state) {
    CheckedPOIs pois(state.range(0));
    const QString pattern(2000, u'*');
    for (auto _ : state)
        benchmark::DoNotOptimize(RenamePreviewOf(pois.list, pattern, QStringLiteral("en")));
}
BENCHMARK(RenamePreviewOfManyStars)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
