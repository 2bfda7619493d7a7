// The worst-case files of each reader at their largest size and at 4 MiB, read strictly and
// leniently: the larger form must take at most eight times as long as the smaller.
// `bench_worst_case --write-to FOLDER` writes the files instead, to time ostrel-convert on them.

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include <benchmark/benchmark.h>

#include "import/statement_intake.h"
#include "worst_case_inputs.h"

namespace fs = std::filesystem;

namespace {

// name labels both the written file and the benchmark, extension gives the file suffix, and make
// builds a text for a requested size.
struct Case {
    const char *name;
    const char *extension;
    std::function<std::string(size_t)> make;
};

// Lambdas adapt the generators that take a line break or no size; csv_cjk_lines ignores the size,
// so its small and large forms are the same text.
const Case cases[] = {
    {"camt_attributes", "xml", WorstCase::camtManyAttributes},
    {"camt_names", "xml", WorstCase::camtManyNames},
    {"bai2_comma_runs", "bai", WorstCase::bai2CommaRuns},
    {"bai2_16_commas", "bai", WorstCase::bai2SixteenCommas},
    {"bai2_cr_lines", "bai", [](size_t size) { return WorstCase::bai2EmptyLines(size, "\r"); }},
    {"mt940_cr_lines", "sta", [](size_t size) { return WorstCase::mt940EmptyLines(size, "\r"); }},
    {"mt940_empty_lines", "sta", [](size_t size) { return WorstCase::mt940EmptyLines(size, "\n"); }},
    {"ofx_empty_statements", "ofx", WorstCase::ofxEmptyStatements},
    {"csv_unclosed_quote", "csv", WorstCase::csvUnclosedQuote},
    {"csv_cjk_lines", "csv", [](size_t) { return WorstCase::csvCJKLines(); }},
};

fs::path written(const fs::path &folder, const Case &c, size_t size, const char *form)
{
    const fs::path path = folder / (std::string(c.name) + "-" + form + "." + c.extension);
    // The ofstream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before its path is returned.
    std::ofstream(path, std::ios::binary) << c.make(size);
    return path;
}

void readCase(benchmark::State &state, const Case &c, size_t size, Leniency leniency)
{
    // The folder name carries the process id, so two runs at once do not write over each other's
    // files.
    const fs::path folder = fs::temp_directory_path() / ("ostrel-worst-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path path = written(folder, c, size, "bench");
    // The size is read back from disk once, so the bytes-per-second figure counts what was
    // actually written.
    const auto bytes = static_cast<int64_t>(fs::file_size(path));
    std::string outcome;
    for (auto _ : state) {
        const ImportResult result = loadStatements({path}, DateOrder::monthFirst, false, leniency);
        // outcome keeps the last iteration's result: either the number of statements read or the
        // first error's message.
        outcome = result.errors.empty() ? std::to_string(result.statements.size()) + " statements"
                                        : result.errors.front().problem.message;
        benchmark::DoNotOptimize(outcome);
    }
    fs::remove_all(folder);
    // The label is cut to 80 characters so a long error message does not widen the report.
    state.SetLabel(outcome.substr(0, 80));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

}  // namespace

int main(int argc, char **argv)
{
    // Write mode applies only with exactly two arguments; any other command line runs the
    // benchmarks.
    if (argc == 3 && std::strcmp(argv[1], "--write-to") == 0) {
        fs::create_directories(argv[2]);
        for (const Case &c : cases) {
            std::cout << written(argv[2], c, WorstCase::smallSize, "4MiB").string() << "\n";
            std::cout << written(argv[2], c, WorstCase::largeSize, "32MiB").string() << "\n";
        }
        return 0;
    }
    for (const Case &c : cases) {
        // Each case is registered four times, for two sizes times two readings, under names such
        // as "camt_names/32MiB/strict".
        for (const auto &[form, size] :
             {std::pair{"4MiB", WorstCase::smallSize}, {"32MiB", WorstCase::largeSize}}) {
            for (const auto &[reading, leniency] :
                 {std::pair{"strict", Leniency::strict}, {"lenient", Leniency::lenient}}) {
                // The lambda holds c by reference, which stays valid because it refers into the
                // static cases array; Iterations(1) reads each file exactly once.
                benchmark::RegisterBenchmark(
                    (std::string(c.name) + "/" + form + "/" + reading).c_str(),
                    [&c, size, leniency](benchmark::State &state) { readCase(state, c, size, leniency); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
            }
        }
    }
    // Flags are parsed after registration, so a command-line filter selects among all forty
    // registered benchmarks.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
