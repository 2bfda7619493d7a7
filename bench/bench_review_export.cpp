/*
 * Times the export renderers, duplicate removal, reconciliation and redaction over one shared
 * statement of 100,000 rows built on first use. renderFormat and renderWithDigests hold the loop
 * for the export formats; the other benchmarks call their function directly on the same statement
 * with the same QBOSettings, and the registrations at the end fix the order in which results are
 * listed.
 */
#include <benchmark/benchmark.h>

#include <cstdio>

#include "export/split_export.h"
#include "export/statement_export.h"
#include "review/review.h"
#include "review/review_text.h"

namespace {

// 100,000 rows without references over a year of dates, with repeats and a few accented
// descriptions, as a large card or bank export looks.
const Statement &largeStatement()
{
    // Built once in a function-local static and shared by every benchmark; each benchmark asks for
    // it before its timed loop.
    static const Statement statement = [] {
        Statement s{.account = "ACC", .opening = 0, .closing = 0};
        s.rows.reserve(100000);
        // Some patterns hold doubled spaces, a tab, an ampersand or non-ASCII letters; with i % 6
        // and i % 5000 the same description comes back every 15,000 rows.
        const char *payees[] = {"CARD PURCHASE  COFFEE SHOP #%d",   "Transfer to savings %d",
                                "Payroll ACME Corp ref %d",         "Caf\u00E9 Z\u00FCrich %d",
                                "Direct debit  ELECTRICITY\tCo %d", "POS 4411 GROCER & SONS %d"};
        for (int i = 0; i < 100000; ++i) {
            char date[11];
            // The 11-byte buffer fits "2024-MM-DD" and its terminator exactly; dates cycle as 28
            // days by 12 months, so they repeat every 336 rows.
            std::snprintf(date, sizeof date, "2024-%02d-%02d", 1 + (i / 28) % 12, 1 + i % 28);
            char description[80];
            std::snprintf(description, sizeof description, payees[i % 6], i % 5000);
            // Every seventh row is a credit: row 1 is -137 cents and row 7 is +359.
            const int64_t cents = (i % 7 == 0 ? 1 : -1) * (100 + (i * 37) % 250000);
            s.rows.emplace_back(date, description, cents);
        }
        return s;
    }();
    return statement;
}

// Initialised by position, so the values must follow the order of QBOSettings' members.
const QBOSettings settings{"021000021", "ACC1", "USD", "12345", "First Bank", BankAccountType::checking};

void renderFormat(benchmark::State &state, ExportFormat format)
{
    const Statement &statement = largeStatement();
    for (auto _ : state)
        benchmark::DoNotOptimize(StatementExport::render(statement, format, settings));
}

// The QuickBooks forms as the window renders them: with the fingerprints its import kept.
void renderWithDigests(benchmark::State &state, ExportFormat format)
{
    const Statement &statement = largeStatement();
    // One 12-byte fingerprint per row, in row order, computed before timing so that only rendering
    // with them is measured.
    std::vector<std::array<unsigned char, 12>> digests;
    for (const BankRow &row : statement.rows)
        digests.push_back(ReviewText::fingerprintBytes(row));
    for (auto _ : state)
        benchmark::DoNotOptimize(StatementExport::render(statement, format, settings, digests));
}

void BM_RenderQBOSGMLWithFingerprints(benchmark::State &state)
{
    renderWithDigests(state, ExportFormat::qboSGML);
}
void BM_RenderQBOXMLWithFingerprints(benchmark::State &state)
{
    renderWithDigests(state, ExportFormat::qboXML);
}
void BM_RenderQBOSGML(benchmark::State &state)
{
    renderFormat(state, ExportFormat::qboSGML);
}
void BM_RenderQBOXML(benchmark::State &state)
{
    renderFormat(state, ExportFormat::qboXML);
}
void BM_RenderXeroCSV(benchmark::State &state)
{
    renderFormat(state, ExportFormat::xero);
}
void BM_RenderExcelCSV(benchmark::State &state)
{
    renderFormat(state, ExportFormat::excel);
}

void BM_RenderQFX(benchmark::State &state)
{
    renderFormat(state, ExportFormat::qfx);
}
void BM_RenderPlainOFX(benchmark::State &state)
{
    renderFormat(state, ExportFormat::ofx);
}
void BM_RenderQuickBooksOnlineCSV3(benchmark::State &state)
{
    renderFormat(state, ExportFormat::qboCSV3);
}
void BM_RenderQuickBooksOnlineCSV4(benchmark::State &state)
{
    renderFormat(state, ExportFormat::qboCSV4);
}
void BM_RenderQIF(benchmark::State &state)
{
    renderFormat(state, ExportFormat::qif);
}
void BM_RenderQIFWindows1252(benchmark::State &state)
{
    const Statement &statement = largeStatement();
    // Passes no fingerprints, so the only difference from BM_RenderQIF is the windows1252 option.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            StatementExport::render(statement, ExportFormat::qif, settings, {}, {.windows1252 = true}));
}
// The 100,000 rows as files of QuickBooks Online's size.
void BM_RenderSplitQuickBooksOnline(benchmark::State &state)
{
    const Statement &statement = largeStatement();
    // Splits the output into files of at most quickBooksOnlineBytes; the two empty braces leave
    // those arguments empty.
    for (auto _ : state)
        benchmark::DoNotOptimize(renderSplit(statement, ExportFormat::qboSGML, settings, {}, {},
                                             {.bytes = quickBooksOnlineBytes}));
}

void BM_RemoveDuplicatesBothOptions(benchmark::State &state)
{
    const Statement &statement = largeStatement();
    // The shared statement is const, so every iteration starts from the same 100,000 rows.
    for (auto _ : state)
        benchmark::DoNotOptimize(removeDuplicates(statement, true, true));
}

void BM_Reconcile(benchmark::State &state)
{
    const Statement &statement = largeStatement();
    for (auto _ : state)
        benchmark::DoNotOptimize(reconcile(statement));
}

void BM_Redacted(benchmark::State &state)
{
    const Statement &statement = largeStatement();
    for (auto _ : state)
        benchmark::DoNotOptimize(redacted(statement));
}

}  // namespace

// Registration order sets the order of the results, placing the fingerprinted QBO runs between
// their plain ones.
BENCHMARK(BM_RenderQBOSGML)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderQBOSGMLWithFingerprints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderQBOXMLWithFingerprints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderQBOXML)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderXeroCSV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderExcelCSV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderQFX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPlainOFX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderQuickBooksOnlineCSV3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderQuickBooksOnlineCSV4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderQIF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderQIFWindows1252)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSplitQuickBooksOnline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveDuplicatesBothOptions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reconcile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redacted)->Unit(benchmark::kMillisecond);
