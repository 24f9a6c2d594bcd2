// The batch rename's preview while the user types: every key rebuilds one line per checked POI.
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

void RenamePreview(benchmark::State& state) {
    SetSystemCodePage(1252);
    TCheckList list;
    TPOIList records;
    list.BeginUpdate();
    for (int i = 0; i < state.range(0); ++i)
        AddPOIRecord(list, records, QByteArray(QByteArray("Tankstelle Bahnhof ") + QByteArray::number(i)), "", i, i);
    list.EndUpdate();
    TLangStore lang;
    TChangeName dialog(list, lang, nullptr);
    dialog.show();
    auto* pattern = dialog.findChild<QLineEdit*>(QStringLiteral("eTranslate"));
    int key = 0;
    for (auto _ : state) {
        // One keystroke: the text changes, the preview follows.
        pattern->setText(QStringLiteral("Shell *") + QChar(u'a' + key++ % 26));
        QApplication::processEvents();
    }
}
BENCHMARK(RenamePreview)->Arg(10000)->Unit(benchmark::kMillisecond);

// A pasted pattern of 2,000 "*" over many POIs: every name would be thousands of characters, and the
// preview says so without building any of them.
void RenamePreviewOfManyStars(benchmark::State& state) {
    SetSystemCodePage(1252);
    TCheckList list;
    TPOIList records;
    list.BeginUpdate();
    for (int i = 0; i < state.range(0); ++i)
        AddPOIRecord(list, records, QByteArray(QByteArray("Tankstelle Bahnhof ") + QByteArray::number(i)), "",
                     i, i);
    list.EndUpdate();
    for (int row = 0; row < list.Count(); ++row)
        list.setCheckedAt(row, true);
    const QString pattern(2000, u'*');
    for (auto _ : state)
        benchmark::DoNotOptimize(RenamePreviewOf(list, pattern, QStringLiteral("en")));
}
BENCHMARK(RenamePreviewOfManyStars)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
