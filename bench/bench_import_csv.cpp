/*
 * Generates two CSV exports of about 33 MB and times loadStatements on each for three iterations.
 * One is comma-separated with ISO dates and plain amounts; the other is semicolon-separated with
 * day-first dates and dot-grouped, comma-decimal amounts. importFile does the work for both
 * benchmarks: it writes the file, resets the peak resident size, runs the import, sets counters
 * for rows, file size and memory, and deletes the file.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "import/statement_intake.h"

namespace fs = std::filesystem;

namespace {

// Files just under the size limit, the largest the import accepts.
constexpr size_t targetSize = 33'000'000;

// Splits cents into whole and fraction parts and puts the grouping character every three digits
// from the right: with ',' and '.', -123456789 cents gives "-1.234.567,89". A grouping of 0 leaves
// the whole part unbroken.
std::string money(int64_t cents, char decimal, char grouping)
{
    const bool negative = cents < 0;
    const int64_t magnitude = negative ? -cents : cents;
    std::string whole = std::to_string(magnitude / 100);
    if (grouping) {
        // Insertions go from the right end leftwards so earlier positions stay valid; i > 0 keeps
        // a separator off the front, so "123" gets none.
        for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(static_cast<size_t>(i), 1, grouping);
    }
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, "%02d", static_cast<int>(magnitude % 100));
    return (negative ? "-" : "") + whole + decimal + fraction;
}

// A comma file with its header on the first line, or a semicolon file with European
// amounts and day-first dates.
fs::path generate(bool european)
{
    const fs::path path =
        fs::temp_directory_path() / (std::string("ostrel-bench-") + (european ? "semicolon" : "comma") + "-" +
                                     std::to_string(::getpid()) + ".csv");
    const char delimiter = european ? ';' : ',';
    std::string text = european ? "Date;Description;Reference;Amount;Balance\n"
                                : "Date,Description,Reference,Amount,Balance\n";
    int64_t balance = 1'000'000;
    // Stops 200 bytes short of targetSize, more than one line of about a hundred bytes, so the
    // file ends below the limit.
    for (int64_t i = 0; text.size() < targetSize - 200; ++i) {
        const int day = static_cast<int>(i % 28) + 1;
        const int month = static_cast<int>(i / 28 % 12) + 1;
        char date[16];
        // The same day and month come out as "05.03.2024" in the European file and "2024-03-05" in
        // the comma file, which is why importFile asks for dayFirst only for the European one.
        if (european)
            std::snprintf(date, sizeof date, "%02d.%02d.2024", day, month);
        else
            std::snprintf(date, sizeof date, "2024-%02d-%02d", month, day);
        // Every third row is a credit; row 1 is -7920 cents, written "-79.20" or "-79,20".
        const int64_t cents = (i % 3 == 0 ? 1 : -1) * ((i * 7919) % 250'000 + 1);
        balance += cents;
        std::string line = date;
        line += delimiter;
        line += "CARD PAYMENT TO MERCHANT NUMBER " + std::to_string(i % 9973) + " LONDON GB";
        line += delimiter;
        line += "REF" + std::to_string(100'000'000 + i);
        line += delimiter;
        line += european ? money(cents, ',', '.') : money(cents, '.', 0);
        line += delimiter;
        line += european ? money(balance, ',', '.') : money(balance, '.', 0);
        line += '\n';
        text += line;
    }
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

long peakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// Forgets the peak so far, so that the next reading covers only the import.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void importFile(benchmark::State &state, bool european)
{
    const fs::path path = generate(european);
    const double fileMiB = static_cast<double>(fs::file_size(path)) / (1 << 20);
    const DateOrder order = european ? DateOrder::dayFirst : DateOrder::monthFirst;
    size_t rows = 0;
    resetPeak();
    // Read right after the reset, so peak_over_file counts only what the imports add above the
    // resident size before them.
    const long before = peakResidentKiB();
    for (auto _ : state) {
        const ImportResult result = loadStatements({path}, order, false);
        // An error, or any result other than one statement, skips the benchmark and leaves the
        // loop.
        if (!result.errors.empty() || result.statements.size() != 1) {
            state.SkipWithError(result.errors.empty() ? "no statement"
                                                      : result.errors[0].problem.message.c_str());
            break;
        }
        rows = result.statements[0].rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["file_MiB"] = fileMiB;
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_MiB"] = static_cast<double>(peakResidentKiB()) / 1024;
    // Extra peak memory in MiB per MiB of file: 64 MiB extra on a 31.5 MiB file gives about 2.
    state.counters["peak_over_file"] = static_cast<double>(peakResidentKiB() - before) / 1024 / fileMiB;
    fs::remove(path);
}

void BM_ImportCommaCSV(benchmark::State &state)
{
    importFile(state, false);
}
void BM_ImportSemicolonEuropeanCSV(benchmark::State &state)
{
    importFile(state, true);
}

}  // namespace

// Both benchmarks run a fixed three iterations over the same generator.
BENCHMARK(BM_ImportCommaCSV)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportSemicolonEuropeanCSV)->Unit(benchmark::kMillisecond)->Iterations(3);
