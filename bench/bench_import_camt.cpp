/*
 * Builds a camt.053 XML statement of about 33 MB in a temporary file, then times loadStatements on
 * it for three iterations and reports the row count, the file size and the peak resident memory
 * the import needed. generate writes the file, resetPeak and peakResidentKiB bracket the timed
 * loop through Linux's /proc files, and the file is removed once the counters are set.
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

// Just under the size limit, as the CSV benchmark's files; about 150,000 entries.
constexpr size_t targetSize = 33'000'000;

// Formats cents as a decimal with two fraction digits, e.g. 7920 gives "79.20"; callers here pass
// only non-negative amounts.
std::string decimal(int64_t cents)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
    return text;
}

// A camt.053 statement written the way many banks write them, one entry a line: each entry
// with one transaction, a debtor or creditor and the bank's reference.
fs::path generate()
{
    // The process id in the name keeps runs that happen at the same time from writing the same
    // file.
    const fs::path path = fs::temp_directory_path() / ("ostrel-bench-" + std::to_string(::getpid()) + ".xml");
    std::string entries;
    int64_t balance = 1'000'000;
    const int64_t opening = balance;
    // Stops 4,000 bytes short of targetSize to leave room for the header, the two balances and the
    // closing tags. Dates cycle through 28 days of 12 months: entry 28 is 2024-02-01, and entry
    // 336 starts again at January.
    for (int64_t i = 0; entries.size() < targetSize - 4000; ++i) {
        const int day = static_cast<int>(i % 28) + 1;
        const int month = static_cast<int>(i / 28 % 12) + 1;
        char date[16];
        std::snprintf(date, sizeof date, "2024-%02d-%02d", month, day);
        // Every third entry is a credit, and cents run from 1 to 250,000: entry 1 is a debit of
        // 7920 cents (79.20). Each entry moves balance, so the closing balance agrees with the
        // entries.
        const bool credit = i % 3 == 0;
        const int64_t cents = (i * 7919) % 250'000 + 1;
        balance += credit ? cents : -cents;
        const std::string party = credit ? "Dbtr" : "Cdtr";
        entries += "<Ntry><Amt Ccy=\"EUR\">" + decimal(cents) + "</Amt><CdtDbtInd>" +
                   (credit ? "CRDT" : "DBIT") + "</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>" + date +
                   "</Dt></BookgDt><AcctSvcrRef>R" + std::to_string(100'000'000 + i) +
                   "</AcctSvcrRef><NtryDtls><TxDtls><RltdPties><" + party + "><Nm>SHOP " +
                   std::to_string(i % 9973) + "</Nm></" + party +
                   "></RltdPties></TxDtls></NtryDtls></Ntry>\n";
    }
    // A negative balance is written as its magnitude marked DBIT, since camt carries the sign in
    // CdtDbtInd rather than in Amt.
    const auto balanceElement = [](const char *code, int64_t cents) {
        return std::string("      <Bal><Tp><CdOrPrtry><Cd>") + code +
               "</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">" + decimal(cents < 0 ? -cents : cents) +
               "</Amt><CdtDbtInd>" + (cents < 0 ? "DBIT" : "CRDT") +
               "</CdtDbtInd><Dt><Dt>2024-12-31</Dt></Dt></Bal>\n";
    };
    std::ofstream file(path, std::ios::binary);
    file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">\n"
            "  <BkToCstmrStmt>\n"
            "    <GrpHdr><MsgId>BENCH</MsgId><CreDtTm>2025-01-01T06:00:00</CreDtTm></GrpHdr>\n"
            "    <Stmt>\n"
            "      <Id>BENCH-1</Id>\n"
            "      <Acct><Id><IBAN>DE89370400440532013000</IBAN></Id><Ccy>EUR</Ccy></Acct>\n"
         << balanceElement("OPBD", opening) << balanceElement("CLBD", balance) << entries
         << "    </Stmt>\n  </BkToCstmrStmt>\n</Document>\n";
    return path;
}

long peakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // VmHWM is the peak resident set size in kB; std::stol skips the spaces after the colon
        // and stops at " kB". The function returns 0 if the line is missing.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// Forgets the peak so far, so that the next reading covers only the import.
void resetPeak()
{
    // Writing 5 to clear_refs makes Linux reset VmHWM to the current resident size.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_ImportCamt053(benchmark::State &state)
{
    const fs::path path = generate();
    const double fileMiB = static_cast<double>(fs::file_size(path)) / (1 << 20);
    size_t rows = 0;
    resetPeak();
    // Read right after the reset, this is the resident size before any import, so the later
    // difference counts only what the imports added.
    const long before = peakResidentKiB();
    for (auto _ : state) {
        const ImportResult result = loadStatements({path}, DateOrder::dayFirst, false);
        // An error, or any result other than one statement, skips the benchmark and leaves the
        // loop; rows keeps its last good value.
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

}  // namespace

// Runs exactly three iterations rather than letting the library choose the count.
BENCHMARK(BM_ImportCamt053)->Unit(benchmark::kMillisecond)->Iterations(3);
