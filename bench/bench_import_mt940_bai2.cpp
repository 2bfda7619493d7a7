/*
 * Builds a large MT940 text and a large BAI2 text and times them at three levels: loadStatements
 * on a temporary file, the format's own parse on the text in memory, and the per-line step, where
 * a hand-written reader is set against a regular expression. The two texts are function-local
 * statics, built on first use and reused by every later benchmark.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "import/bai2/bai2_records.h"
#include "import/bai2/bai2_statement.h"
#include "import/mt940/mt940_lines.h"
#include "import/mt940/mt940_statement.h"
#include "import/statement_intake.h"
#include "values/pattern.h"
#include "values/text.h"

namespace {

// Just under the intake's 32 MiB limit, so the files are the largest a user can import.
constexpr size_t targetSize = maxStatementFileSize - 4096;

// Statements of 500 lines, each line with two lines of narrative: about 150,000 lines in all.
const std::string &mt940Text()
{
    // Each statement opens with :20:, :25:, :28C: and an opening balance :60F:, and closes with
    // :62F: and "-}"; lines end in CR LF.
    static const std::string text = [] {
        std::string out;
        // Reserved past targetSize because a line, and then a statement's closing, are appended
        // after the size check has passed.
        out.reserve(targetSize + 4096);
        for (int statement = 0; out.size() < targetSize; ++statement) {
            out += ":20:STMT" + std::to_string(statement) +
                   "\r\n:25:NL91ABNA0417164300\r\n:28C:" + std::to_string(statement) +
                   "/1\r\n:60F:C240101EUR1000000,00\r\n";
            // Both loops test the size, so the text can stop partway through a statement, which
            // still gets its closing balance.
            for (int line = 0; line < 500 && out.size() < targetSize; ++line) {
                const std::string amount =
                    std::to_string(1 + (line * 7919) % 99999) + "," + std::to_string(10 + line % 90);
                out += ":61:2401150115" + std::string(line % 3 ? "D" : "C") + amount + "NTRFNONREF//B" +
                       std::to_string(statement * 1000 + line) + "\r\n";
                out += ":86:/EREF/" + std::to_string(line) +
                       "/BENM//NAME/Housing Cooperative Example Street 12/REMI/USTD//Invoice 2024-" +
                       std::to_string(line) + " rent and service charges for January 2024\r\n";
                // A second line of narrative without a tag, continuing the :86: field.
                out += "further details/IBAN/NL91ABNA0417164300\r\n";
            }
            out += ":62F:C240131EUR1000000,00\r\n-}\r\n";
        }
        return out;
    }();
    return text;
}

// Accounts of 1,000 details each, with correct control totals and counts.
const std::string &bai2Text()
{
    // One group; after the 01 and 02 headers each account is an 03 record, up to 1,000 16 details
    // each followed by an 88 continuation, and a 49 trailer, then 98 and 99 close the group and
    // the file.
    static const std::string text = [] {
        std::string out;
        out.reserve(targetSize + 4096);
        out += "01,SENDER,RECEIVER,240115,1200,1,80,,2/\n02,RECEIVER,ORIGINATOR,1,240115,1200,USD,2/\n";
        // The counters start at the records already written: 01 and 02 for the file, 02 for the
        // group.
        long long fileRecords = 2, groupRecords = 1, groupTotal = 0, accounts = 0;
        while (out.size() < targetSize - 200) {
            out += "03," + std::to_string(100000 + accounts) + ",USD,010,500000000,,,015,400000000,,/\n";
            // The account total starts at the two 03 amounts, 500000000 plus 400000000, and each
            // detail amount is added to it.
            long long total = 900000000, records = 1;
            for (int i = 0; i < 1000 && out.size() < targetSize - 200; ++i) {
                const long long amount = 100 + (i * 7919) % 999999;
                out += "16," + std::string(i % 2 ? "475" : "195") + "," + std::to_string(amount) + ",0,BR" +
                       std::to_string(i) + ",CR" + std::to_string(i) + ",Payment for invoice " +
                       std::to_string(i) + " from a customer/\n88,with a continuation of the text/\n";
                total += amount;
                records += 2;
            }
            // The count covers the 03, every 16 and 88, and the 49 itself: a full account is 1 +
            // 2,000 + 1 = 2,002 records.
            ++records;
            out += "49," + std::to_string(total) + "," + std::to_string(records) + "/\n";
            groupTotal += total;
            groupRecords += records;
            fileRecords += records;
            ++accounts;
        }
        // The 98 count adds the 98 itself to the 02 and every account's records; the 99 count adds
        // the 98 and 99 to the rest. The 99 total repeats the group total, as there is one group.
        out += "98," + std::to_string(groupTotal) + "," + std::to_string(accounts) + "," +
               std::to_string(groupRecords + 1) + "/\n";
        out += "99," + std::to_string(groupTotal) + ",1," + std::to_string(fileRecords + 2) + "/\n";
        return out;
    }();
    return text;
}

// The extension is part of the name, so the MT940 and BAI2 files get separate paths.
std::filesystem::path writtenFile(const std::string &text, const char *extension)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("ostrel-bench-" + std::to_string(getpid()) + "." + extension);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void loadFile(benchmark::State &state, const std::string &text, const char *extension)
{
    const std::filesystem::path path = writtenFile(text, extension);
    size_t rows = 0;
    for (auto _ : state) {
        const ImportResult result = loadStatements({path}, DateOrder::monthFirst, false);
        if (!result.errors.empty()) {
            state.SkipWithError(result.errors[0].problem.message.c_str());
            break;
        }
        // The import can return several statements, so rows are summed over all of them.
        rows = 0;
        for (const Statement &statement : result.statements)
            rows += statement.rows.size();
        benchmark::DoNotOptimize(rows);
    }
    std::filesystem::remove(path);
    state.counters["rows"] = static_cast<double>(rows);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_LoadMT940File(benchmark::State &state)
{
    loadFile(state, mt940Text(), "sta");
}
void BM_LoadBAI2File(benchmark::State &state)
{
    loadFile(state, bai2Text(), "bai");
}

void BM_ParseMT940Text(benchmark::State &state)
{
    // Parses the text held in memory, leaving file reading and the intake out of the timing.
    for (auto _ : state)
        benchmark::DoNotOptimize(MT940Statement::parse(mt940Text()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mt940Text().size()));
}

void BM_ParseBAI2Text(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BAI2Statement::parse(bai2Text()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bai2Text().size()));
}

// The per-line work that the hand-written line readers replace: the regex engine against them.
void BM_MT940TagLines(benchmark::State &state)
{
    // Lines are split once, before timing; range 0 runs the hand-written matchTag and range 1 the
    // regular expression tagPattern on the same lines.
    const std::vector<std::string_view> lines = OstrelText::splitLines(mt940Text());
    const bool pattern = state.range(0) == 1;
    for (auto _ : state) {
        size_t tagged = 0;
        for (std::string_view line : lines)
            tagged += pattern ? OstrelPattern::firstMatchGroups(MT940Lines::tagPattern, line).has_value()
                              : MT940Lines::matchTag(line).has_value();
        // The count of matched lines is kept only so the loop cannot be dropped.
        benchmark::DoNotOptimize(tagged);
    }
}

void BM_BAI2RecordCut(benchmark::State &state)
{
    const std::vector<std::string_view> lines = OstrelText::splitLines(bai2Text());
    const bool pattern = state.range(0) == 1;
    for (auto _ : state) {
        size_t pieces = 0;
        // With range 1 the boundary pattern is replaced by "/\n" in each line and the result's
        // size is summed; range 0 sums splitRecords' pieces, so the two totals differ in meaning
        // and serve only to keep the work.
        for (std::string_view line : lines)
            pieces += pattern ? OstrelPattern::replaceAll(BAI2Records::boundaryPattern, line, "/\n").size()
                              : BAI2Records::splitRecords(line).size();
        benchmark::DoNotOptimize(pieces);
    }
}

}  // namespace

BENCHMARK(BM_LoadMT940File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBAI2File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseMT940Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseBAI2Text)->Unit(benchmark::kMillisecond);
// Arg 0 and Arg 1 register both readers, labelled "pattern" in the output.
BENCHMARK(BM_MT940TagLines)->Arg(0)->Arg(1)->ArgName("pattern")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BAI2RecordCut)->Arg(0)->Arg(1)->ArgName("pattern")->Unit(benchmark::kMillisecond);
