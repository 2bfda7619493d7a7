#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <functional>
#include <optional>

#include "app/workbench.h"
#include "export/statement_export.h"
#include "gui/row_table_model.h"
#include "gui/workbench_window.h"
#include "review/review.h"

// What one state change costs on a statement as large as a 32 MiB CSV: the Workbench's view
// after a keystroke, an option switch or a change of statement and, for the window, the
// redraw.

namespace {

constexpr int largeRowCount = 481'000;

Statement largeStatement()
{
    Statement statement{.account = "12345678", .opening = 100'000, .closing = 250'000};
    statement.rows.reserve(largeRowCount);
    for (int i = 0; i < largeRowCount; ++i) {
        const int day = 1 + i % 28;
        std::string date =
            "2024-0" + std::to_string(1 + i % 9) + "-" + (day < 10 ? "0" : "") + std::to_string(day);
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

// A keystroke in the closing field: the reconciliation from the kept row totals.
void BM_ViewAfterKeystroke(benchmark::State &state)
{
    SynchronousRunner runner;
    Workbench bench(runner);
    bench.finishImport({largeStatement()}, {});
    configure(bench, optionCases[state.range(0)]);
    int typed = 0;
    for (auto _ : state) {
        bench.setClosing(std::to_string(2500 + typed++ % 10));
        benchmark::DoNotOptimize(bench.view().reconciliation);
    }
}
BENCHMARK(BM_ViewAfterKeystroke)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Each switch flipped and back: the kept rows and their totals from the repeat marks.
void BM_ViewAfterOptionSwitch(benchmark::State &state)
{
    SynchronousRunner runner;
    Workbench bench(runner);
    bench.finishImport({largeStatement()}, {});
    for (auto _ : state) {
        for (bool on : {true, false}) {
            bench.setRemoveUnreferenced(on);
            bench.setRemoveExact(!on);
            bench.setMasked(on);
        }
        benchmark::DoNotOptimize(bench.view().shown.size());
    }
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_ViewAfterOptionSwitch)->Unit(benchmark::kMillisecond);

void BM_ViewAfterStatementChange(benchmark::State &state)
{
    SynchronousRunner runner;
    Workbench bench(runner);
    bench.finishImport({largeStatement(), largeStatement()}, {});
    int next = 1;
    for (auto _ : state) {
        bench.setSelected(next);
        next = 1 - next;
        benchmark::DoNotOptimize(bench.view().shown.size());
    }
}
BENCHMARK(BM_ViewAfterStatementChange)->Unit(benchmark::kMillisecond);

// What an import adds per statement on its worker thread: every row's fingerprint and the
// repeat marks.
void BM_ImportedStatementFacts(benchmark::State &state)
{
    const Statement statement = largeStatement();
    for (auto _ : state) {
        state.PauseTiming();
        Statement copy = statement;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ImportedStatement(std::move(copy)));
    }
}
BENCHMARK(BM_ImportedStatementFacts)->Unit(benchmark::kMillisecond);

// The rendering an export runs on its worker thread, shown statement copied out included.
void BM_ExportRenderOfShownStatement(benchmark::State &state)
{
    SynchronousRunner runner;
    Workbench bench(runner);
    Statement statement = largeStatement();
    statement.rows.resize(100'000);
    bench.finishImport({statement}, {});
    bench.setBid("12345");
    bench.setInstitution("First Bank");
    bench.setBankID("021000021");
    const QBOSettings settings = bench.exportSettings();
    for (auto _ : state) {
        const ShownStatement &shown = bench.view().shown;
        benchmark::DoNotOptimize(
            StatementExport::render(shown.statement(), ExportFormat::qboSGML, settings, shown.digests()));
    }
}
BENCHMARK(BM_ExportRenderOfShownStatement)->Unit(benchmark::kMillisecond);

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

// The table of the large statement, as the window shows it.
struct LargeTable {
    LargeTable()
    {
        application();
        bench.finishImport({largeStatement()}, {});
        model.setShown(bench.view().shown, bench.view().rowsRevision);
    }
    SynchronousRunner runner;
    Workbench bench{runner};
    RowTableModel model;
};

// Sorting the table by one column (0 date, 1 payee, 2 description, 3 amount), as a click on
// its header does, from the statement's order each time.
void BM_TableSort(benchmark::State &state)
{
    LargeTable table;
    RowTableModel &model = table.model;
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        model.sort(column, Qt::AscendingOrder);
        state.PauseTiming();
        model.sort(-1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TableSort)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// One keystroke in Find: the filter grows by a letter, each a search over every row.
void BM_FindKeystroke(benchmark::State &state)
{
    LargeTable table;
    RowTableModel &model = table.model;
    const QString typed = QStringLiteral("grocery 4");
    int length = 0;
    for (auto _ : state) {
        length = length % typed.size() + 1;
        model.setFilter(typed.left(length));
    }
}
BENCHMARK(BM_FindKeystroke)->Unit(benchmark::kMillisecond);

// Export pressed on the large statement until the save dialog is asked: the checks made in
// place before it opens. The render is handed to a runner that never runs it, as a worker
// would still be rendering, and the dialog is cancelled.
void BM_ExportUntilTheDialogOpens(benchmark::State &state)
{
    class Idle : public BackgroundRunner {
    public:
        void run(std::function<void()>, std::function<void()>) override {}
        void post(std::function<void()>) override {}
    };
    class Cancelled : public SaveDialog {
    public:
        std::optional<std::filesystem::path> chooseLocation(const std::string &, std::string_view) override
        {
            return std::nullopt;
        }
    };
    SynchronousRunner runner;
    Idle worker;
    Workbench bench(runner, &worker);
    bench.finishImport({largeStatement()}, {});
    bench.setFormat(ExportFormat::qboXML);
    bench.setBankID("123456789");
    bench.setBid("12345");
    bench.setInstitution("Bank");
    Cancelled dialog;
    AtomicFileWriter writer;
    for (auto _ : state)
        bench.exportShown(dialog, writer);
}
BENCHMARK(BM_ExportUntilTheDialogOpens)->Unit(benchmark::kMillisecond);

}  // namespace
