/*
 * Generates two OFX bank downloads of about 33 MB with one statement each, an OFX 1 SGML file and
 * an OFX 2 XML file, and times loadStatements on each for three fixed iterations. importFile
 * writes the file with generate, checks that the import gives exactly one statement, records the
 * file size and row count as counters and removes the file.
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

// Files just under the size limit, the largest the import accepts, as bench_import_csv makes
// its CSV files: the two readers are compared on files of the same size.
constexpr size_t targetSize = 33'000'000;

// Prints a signed amount with two fraction digits worked out from its magnitude, so -7920 gives
// "-79.20" and 5 gives "0.05".
std::string money(int64_t cents)
{
    const int64_t magnitude = cents < 0 ? -cents : cents;
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "",
                  static_cast<long long>(magnitude / 100), static_cast<long long>(magnitude % 100));
    return text;
}

// An OFX 1 SGML download (elements without end tags, CR LF lines) or an OFX 2 XML one, with
// one bank statement of about 150,000 transactions.
fs::path generate(bool xml)
{
    // The name carries the form and the process id, so the two files, and runs at the same time,
    // never share a path.
    const fs::path path = fs::temp_directory_path() / (std::string("ostrel-bench-") + (xml ? "xml" : "sgml") +
                                                       "-" + std::to_string(::getpid()) + ".qfx");
    // SGML elements end at the line break with no end tag; the XML form closes each one, e.g.
    // "<TRNUID>1</TRNUID>".
    auto element = [xml](const char *tag, const std::string &value) {
        std::string line = std::string("<") + tag + ">" + value;
        if (xml)
            line += std::string("</") + tag + ">";
        return line + "\r\n";
    };
    std::string text =
        xml ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?OFX OFXHEADER=\"200\" VERSION=\"203\" "
              "SECURITY=\"NONE\" OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>\r\n"
            : "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
              "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";
    text += "<OFX>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n" + element("TRNUID", "1") + "<STMTRS>\r\n" +
            element("CURDEF", "USD") + "<BANKACCTFROM>\r\n" + element("BANKID", "021000021") +
            element("ACCTID", "123456789") + element("ACCTTYPE", "CHECKING") +
            "</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n";
    // The closing is built before the loop so that its length can be kept free below targetSize.
    const std::string closing = "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n" + element("BALAMT", "1000.00") +
                                element("DTASOF", "20241231") +
                                "</LEDGERBAL>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n"
                                "</BANKMSGSRSV1>\r\n</OFX>\r\n";
    // Stops 400 bytes plus the closing short of targetSize; each transaction takes fewer than 400
    // bytes in either form, so the finished file stays under the limit.
    for (int64_t i = 0; text.size() < targetSize - closing.size() - 400; ++i) {
        const int day = static_cast<int>(i % 28) + 1;
        const int month = static_cast<int>(i / 28 % 12) + 1;
        char date[40];
        // Dates carry a time and a bracketed zone offset, e.g. "20240105120000.000[-5:EST]"; day
        // and month cycle as 28 days of 12 months.
        std::snprintf(date, sizeof date, "2024%02d%02d120000.000[-5:EST]", month, day);
        // Every third transaction is a credit; the sign also picks TRNTYPE, so row 1 is a DEBIT of
        // -79.20.
        const int64_t cents = (i % 3 == 0 ? 1 : -1) * ((i * 7919) % 250'000 + 1);
        const std::string merchant = std::to_string(i % 9973);
        // MEMO carries an escaped ampersand, so entity handling is part of what is timed.
        text += "<STMTTRN>\r\n" + element("TRNTYPE", cents < 0 ? "DEBIT" : "CREDIT") +
                element("DTPOSTED", date) + element("TRNAMT", money(cents)) +
                element("FITID", "REF" + std::to_string(100'000'000 + i)) +
                element("NAME", "CARD PAYMENT TO MERCHANT " + merchant) +
                element("MEMO", "CARD PAYMENT TO MERCHANT NUMBER " + merchant + " LONDON GB &amp; CO") +
                "</STMTTRN>\r\n";
    }
    text += closing;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void importFile(benchmark::State &state, bool xml)
{
    const fs::path path = generate(xml);
    const double fileMiB = static_cast<double>(fs::file_size(path)) / (1 << 20);
    size_t rows = 0;
    for (auto _ : state) {
        const ImportResult result = loadStatements({path}, DateOrder::monthFirst, false);
        // An error, or any statement count other than one, skips the benchmark and leaves the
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
    fs::remove(path);
}

void BM_ImportOFXSGML(benchmark::State &state)
{
    importFile(state, false);
}
void BM_ImportOFXXML(benchmark::State &state)
{
    importFile(state, true);
}

}  // namespace

// Unlike the CSV and camt benchmarks, these record no peak memory.
BENCHMARK(BM_ImportOFXSGML)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportOFXXML)->Unit(benchmark::kMillisecond)->Iterations(3);
