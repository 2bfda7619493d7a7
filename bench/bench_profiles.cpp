// What saved CSV profiles cost an import: reading a folder of them, and choosing the one that
// recognises a file among 1,000.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "import/csv/csv_profiles.h"

namespace fs = std::filesystem;

namespace {

constexpr int profileCount = 1000;

// Profiles of as many banks, each with a header of its own; a few split differently.
std::vector<CSVProfile> profiles()
{
    std::vector<CSVProfile> all;
    for (int i = 0; i < profileCount; ++i) {
        CSVProfile profile;
        profile.name = "Bank " + std::to_string(i);
        profile.mapping.delimiter = i % 10 == 0 ? ';' : ',';
        profile.mapping.linesBeforeHeader = static_cast<size_t>(i % 3);
        profile.mapping.roles = {CSVRole::date, CSVRole::description, CSVRole::amount};
        profile.header = {"buchungstag " + std::to_string(i), "verwendungszweck", "betrag"};
        all.push_back(std::move(profile));
    }
    return all;
}

const std::string file = "Buchungstag 999,Verwendungszweck,Betrag\n05.03.2024,Miete,-500.00\n";

void BM_MatchAmongProfiles(benchmark::State &state)
{
    const std::vector<CSVProfile> all = profiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(CSVProfiles::match(all, file, "export.csv"));
}
BENCHMARK(BM_MatchAmongProfiles)->Unit(benchmark::kMillisecond);

void BM_LoadProfileFolder(benchmark::State &state)
{
    const fs::path folder =
        fs::temp_directory_path() / ("ostrel-bench-profiles-" + std::to_string(::getpid()));
    for (const CSVProfile &profile : profiles())
        CSVProfiles::save(profile, folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(CSVProfiles::load(folder));
    fs::remove_all(folder);
}
BENCHMARK(BM_LoadProfileFolder)->Unit(benchmark::kMillisecond);

}  // namespace
