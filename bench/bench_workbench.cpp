#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include "app/workbench.h"
#include "gui/workbench_window.h"
#include "review/review.h"

// What one state change costs on a large statement: the shown statement, the reconciliation,
// the skipped count and, for the window, the redraw with the table's model reset.

namespace {

constexpr int largeRowCount = 300'000;

Statement largeStatement()
{
    Statement statement{.account = "12345678", .opening = 100'000, .closing = 250'000};
    statement.rows.reserve(largeRowCount);
    for (int i = 0; i < largeRowCount; ++i) {
        const int day = 1 + i % 28;
        std::string date = "2024-0" + std::to_string(1 + i % 9) + "-" + (day < 10 ? "0" : "") + std::to_string(day);
        // Every tenth row repeats its neighbour, half carry a bank reference.
        const int key = i % 10 == 9 ? i - 1 : i;
        std::string reference = key % 2 == 0 ? "REF" + std::to_string(key) : std::string();
        statement.rows.emplace_back(std::move(date), "CARD PURCHASE GROCERY STORE " + std::to_string(key),
                                    -((key % 5000) + 1) * 7, std::move(reference));
    }
    return statement;
}

struct Options {
    bool removeExact;
    bool removeUnreferenced;
    bool masked;
};

const Options optionCases[] = {
    {false, false, false},  // rows untouched
    {true, false, false},   // the default
    {true, true, false},    // content keys for rows without reference
    {true, true, true},     // and sharing mode
};

void configure(Workbench &bench, const Options &options)
{
    bench.setRemoveExact(options.removeExact);
    bench.setRemoveUnreferenced(options.removeUnreferenced);
    bench.setMasked(options.masked);
}

void BM_DeriveShownStatement(benchmark::State &state)
{
    SynchronousImportRunner runner;
    Workbench bench(runner);
    bench.finishImport({largeStatement()}, {});
    configure(bench, optionCases[state.range(0)]);
    int typed = 0;
    for (auto _ : state) {
        // A keystroke in the closing field, then everything a redraw derives from the state.
        bench.setClosing(std::to_string(2500 + typed++ % 10));
        std::optional<Statement> shown = bench.shownStatement();
        benchmark::DoNotOptimize(bench.balanceEntryInvalid(shown));
        benchmark::DoNotOptimize(bench.reconciliation(shown));
        benchmark::DoNotOptimize(bench.skippedRowCount(shown));
        benchmark::DoNotOptimize(shown);
    }
    state.SetItemsProcessed(state.iterations() * largeRowCount);
}
BENCHMARK(BM_DeriveShownStatement)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The review operations alone, to tell their share from the Workbench's own.
void BM_RemoveDuplicates(benchmark::State &state)
{
    const Statement statement = largeStatement();
    for (auto _ : state)
        benchmark::DoNotOptimize(removeDuplicates(statement, state.range(0) != 0, true));
}
BENCHMARK(BM_RemoveDuplicates)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_CopyStatement(benchmark::State &state)
{
    const Statement statement = largeStatement();
    for (auto _ : state) {
        Statement copy = statement;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyStatement)->Unit(benchmark::kMillisecond);

QApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_workbench";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

void BM_WindowRedrawAfterKeystroke(benchmark::State &state)
{
    application();
    WorkbenchWindow window;
    window.show();
    window.workbench().finishImport({largeStatement()}, {});
    configure(window.workbench(), optionCases[state.range(0)]);
    auto *table = window.findChild<QTableView *>(QStringLiteral("rowTable"));
    QApplication::processEvents();
    int typed = 0;
    for (auto _ : state) {
        // What a typed character does: the field's new text, the whole redraw, then the paint.
        window.workbench().setClosing(std::to_string(2500 + typed++ % 10));
        table->viewport()->repaint();
    }
}
BENCHMARK(BM_WindowRedrawAfterKeystroke)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_WindowSelectStatement(benchmark::State &state)
{
    application();
    WorkbenchWindow window;
    window.show();
    window.workbench().finishImport({largeStatement(), largeStatement()}, {});
    int next = 1;
    for (auto _ : state) {
        window.workbench().setSelected(next);
        next = 1 - next;
    }
}
BENCHMARK(BM_WindowSelectStatement)->Unit(benchmark::kMillisecond);

}  // namespace
