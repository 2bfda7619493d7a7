#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "cli/json_output.h"
#include "cli/large_pages.h"
#include "import/statement_intake.h"

// What ostrel-convert does with the 32 MiB files of the shared comparison script
// (OSTREL_BENCH_DIR, else /tmp/ostrel-bench; run the script once to make them): the import
// alone, then the JSON written to /dev/null. The heap is set up as ostrel-convert sets it.

namespace fs = std::filesystem;

namespace {

const bool largePages = (preferLargePagesForTheHeap(), true);

fs::path benchFile(const char *name)
{
    const char *folder = std::getenv("OSTREL_BENCH_DIR");
    return fs::path(folder ? folder : "/tmp/ostrel-bench") / name;
}

const char *const files[] = {"big.csv", "big.sta", "big.bai"};

void BM_LoadStatements(benchmark::State &state)
{
    const fs::path file = benchFile(files[state.range(0)]);
    if (!fs::exists(file)) {
        state.SkipWithError("run the shared compare.sh once to generate the files");
        return;
    }
    state.SetLabel(file.filename().string());
    for (auto _ : state) {
        ImportResult result = loadStatements({file}, DateOrder::monthFirst, false);
        benchmark::DoNotOptimize(result);
        if (!result.errors.empty())
            state.SkipWithError(result.errors.front().problem.message.c_str());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(file)));
}
BENCHMARK(BM_LoadStatements)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_WriteJSON(benchmark::State &state)
{
    const fs::path file = benchFile(files[state.range(0)]);
    if (!fs::exists(file)) {
        state.SkipWithError("run the shared compare.sh once to generate the files");
        return;
    }
    state.SetLabel(file.filename().string());
    const ImportResult result = loadStatements({file}, DateOrder::monthFirst, false);
    std::FILE *sink = std::fopen("/dev/null", "wb");
    for (auto _ : state) {
        JSONStreamWriter writer(sink);
        writeImportResultJSON(writer, result);
        benchmark::DoNotOptimize(writer.flush());
    }
    std::fclose(sink);
}
BENCHMARK(BM_WriteJSON)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
