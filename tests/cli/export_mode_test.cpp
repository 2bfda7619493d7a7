/*
 * Drives the export mode of ostrel-convert, chosen with --to FORMAT and -o OUT, and checks its
 * output against StatementExport::render and against the import mode's JSON. Before each test the
 * ExportMode fixture writes a three-row CSV whose last two rows repeat reference R2. Its convert()
 * sends standard error to a file in the scratch folder and reads it back, so messages can be
 * compared whole. The tests cover repeat removal, balances and options, failures that leave an
 * existing target unchanged, encodings, date ranges, merging and splitting into numbered files.
 */
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/convert_program.h"
#include "export/statement_export.h"
#include "support/corpus.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Adds the text the program wrote to standard error, which a plain ProgramRun does not collect.
struct ExportRun : ProgramRun {
    std::string errors;
};

using TestSupport::readFile;

// The third row repeats the second row's reference, date and amount. The export drops that row by
// default and keeps it with --keep-repeated-references.
const char *const csvWithRepeat = "Date,Description,Amount,Reference\n"
                                  "2024-03-01,Salary,50.00,R1\n"
                                  "2024-03-02,Shop,-20.00,R2\n"
                                  "2024-03-02,Shop,-20.00,R2\n";

class ExportMode : public ::testing::Test {
protected:
    // SetUp runs before each test, so m_csv always holds the shell-quoted path of a fresh copy of
    // csvWithRepeat.
    void SetUp() override { m_csv = write("statement.csv", csvWithRepeat); }

    // Writes `bytes` to `name` in the test's folder; gives the path quoted for the shell.
    std::string write(const std::string &name, const std::string &bytes)
    {
        return "'" + m_folder.write(name, bytes).string() + "'";
    }

    // Runs ostrel-convert with `arguments` (quoted for the shell).
    ExportRun convert(const std::string &arguments)
    {
        // Every call uses the same stderr.txt, and the shell's 2> truncates it, so each run's
        // messages replace those of the run before.
        const fs::path errors = m_folder / "stderr.txt";
        // The base part is aggregate-initialised from runConvert's result. errors is read only
        // afterwards, because runConvert has already waited for the program to exit in pclose.
        ExportRun run{runConvert(arguments, "2>'" + errors.string() + "'")};
        run.errors = readFile(errors);
        return run;
    }

    TestSupport::ScratchFolder m_folder{"export-mode"};
    std::string m_csv;
};

// Builds the Statement that expected exports are rendered from; only rows is set, and every other
// field keeps its default.
Statement shopAndSalary(std::vector<BankRow> rows)
{
    return Statement{.rows = std::move(rows)};
}

}  // namespace

TEST_F(ExportMode, WritesTheShownStatementAsTheWindowWould)
{
    // Amounts are in cents: 5000 matches the CSV's 50.00 and -2000 matches its -20.00.
    const BankRow salary("2024-03-01", "Salary", 5000, "R1");
    const BankRow shop("2024-03-02", "Shop", -2000, "R2");

    // Repeated references are removed by default, and the file and standard output agree.
    const fs::path target = m_folder / "out.csv";
    // The second Shop row is dropped, which is why the expected render holds only salary and shop
    // and the run reports one removal.
    ExportRun run = convert("--to excel -o '" + target.string() + "' " + m_csv);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors,
              "1 row was removed as a repeat of an earlier row with the same reference, date and amount.\n");
    const std::string expected =
        StatementExport::render(shopAndSalary({salary, shop}), ExportFormat::excel, std::nullopt);
    EXPECT_EQ(readFile(target), expected);
    // The --to= form with -o - must give the same bytes that went to the file.
    run = convert("--to=excel -o - " + m_csv);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, expected);

    // --keep-repeated-references keeps all three rows, so the expected render lists shop twice.
    run = convert("--to xero -o - --keep-repeated-references " + m_csv);
    EXPECT_EQ(run.output,
              StatementExport::render(shopAndSalary({salary, shop, shop}), ExportFormat::xero, std::nullopt));

    // Only the absence of "Salary" is checked, not what --redact puts in its place.
    run = convert("--to xero -o - --redact " + m_csv);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.find("Salary"), std::string::npos);

    // The second statement of an import, with the balances and settings as typed.
    const std::string second = write("second.csv", "Date,Description,Amount\n2024-04-01,Rent,-500.00\n");
    // --statement 2 picks the second statement across the files in command-line order, so only
    // Rent appears. Lower-case eur and savings come out upper-case in the QBO tags.
    run = convert(
        "--to qbo-xml -o - --statement 2 --opening 1000 --closing=-500 --account-id ACC-1 --bank-id 021000021"
        " --currency eur --intu-bid 12345 --institution 'My Bank' --account-type savings " +
        m_csv + " " + second);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("Rent"), std::string::npos);
    EXPECT_EQ(run.output.find("Salary"), std::string::npos);
    EXPECT_NE(run.output.find("<CURDEF>EUR"), std::string::npos);
    EXPECT_NE(run.output.find("<ACCTTYPE>SAVINGS"), std::string::npos);
    EXPECT_NE(run.output.find("<ACCTID>ACC-1"), std::string::npos);
}

TEST_F(ExportMode, ReportsEveryFailureOnStandardErrorAndLeavesTheTargetAlone)
{
    const fs::path target = m_folder / "out.qbo";
    // The target holds "old" before the cases, and each case ends by checking it still does, so no
    // failure may create, truncate or replace it.
    std::ofstream(target, std::ios::binary) << "old";
    const std::string out = " -o '" + target.string() + "' ";
    // Status 1 cases have input or values that fail: missing QBO details, a balance with three
    // decimals or only a blank, no rows, a bad extension, or a statement number past the one there
    // is. Status 2 cases have a command line that cannot be used, and their usage text is checked
    // only to its first line.
    const struct {
        std::string arguments;
        int status;
        std::string message;
    } cases[] = {
        {"--to qbo-sgml" + out + m_csv, 1,
         "Enter a valid account ID, bank ID, currency, institution, INTU.BID and stated closing balance.\n"},
        {"--to excel" + out + "--opening 12.345 " + m_csv, 1,
         "Enter balances with up to two decimal places.\n"},
        {"--to excel" + out + "--closing ' ' " + m_csv, 1, "Enter balances with up to two decimal places.\n"},
        {"--to excel" + out + write("empty.csv", "Date,Description,Amount\n"), 1,
         "File 1: No valid transactions were found in the CSV.\n"},
        {"--to excel" + out + write("notes.doc", "x"), 1, "File 1: Unsupported file extension.\n"},
        {"--to excel" + out + "--statement 3 " + m_csv, 1,
         "ostrel-convert: the files hold 1 statement(s); there is no statement 3.\n"},
        {"--to pdf" + out + m_csv, 2,
         "ostrel-convert: unknown export format pdf\n\nUsage: ostrel-convert --to FORMAT -o OUT"},
        {"--to excel " + m_csv, 2,
         "ostrel-convert: -o needs the file to write, or - for standard output\n\nUsage: ostrel-convert --to "
         "FORMAT -o OUT"},
        {"--to excel" + out + "--account-type loan " + m_csv, 2,
         "ostrel-convert: unknown account type loan\n\nUsage: ostrel-convert --to FORMAT -o OUT"},
        {"--to excel" + out + "--statement 0 " + m_csv, 2,
         "ostrel-convert: --statement needs a number from 1\n\nUsage: ostrel-convert --to FORMAT -o OUT"},
        {"--to excel" + out, 2,
         "ostrel-convert: no statement files given\n\nUsage: ostrel-convert --to FORMAT -o OUT"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        const ExportRun run = convert(c.arguments);
        EXPECT_EQ(run.status, c.status);
        // Standard output must stay empty in every case, since none of them uses -o -.
        EXPECT_EQ(run.output, "");
        // The message whole; for a wrong command line, the export usage text after it.
        EXPECT_EQ(run.errors.rfind(c.message, 0), 0u) << run.errors;
        if (c.status == 1) {
            EXPECT_EQ(run.errors, c.message);
        }
        EXPECT_EQ(readFile(target), "old");
    }
}

TEST_F(ExportMode, WarnsOnStandardErrorAsTheImportShowsInItsJSON)
{
    // A row with no valid date is skipped; the repeat of R2 is removed.
    const std::string csv = write("skipped.csv", "Date,Description,Amount,Reference\n"
                                                 "2024-03-01,Salary,50.00,R1\n"
                                                 "soon,Bonus,10.00,R3\n"
                                                 "2024-03-02,Shop,-20.00,R2\n"
                                                 "2024-03-02,Shop,-20.00,R2\n");
    // With the file alone the program runs in import mode. Its JSON warnings, in order and one per
    // line, followed by the removal notice, form exactly what the export must write on standard
    // error.
    const ProgramRun import = runConvert(csv, "2>/dev/null");
    const auto warnings = nlohmann::json::parse(import.output)["statements"][0]["warnings"];
    ASSERT_FALSE(warnings.empty()) << import.output;
    std::string expected;
    for (const auto &warning : warnings)
        expected += warning.get<std::string>() + "\n";
    expected += "1 row was removed as a repeat of an earlier row with the same reference, date and amount.\n";

    const ExportRun run = convert("--to excel -o - " + csv);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, expected);
    EXPECT_NE(run.errors.find("skipped"), std::string::npos);
    // Bonus is absent from the export because its row was skipped for the date "soon".
    EXPECT_EQ(run.output.find("Bonus"), std::string::npos);

    // Balances the rows do not reach are named with the variance the window shows.
    const ExportRun off = convert("--to excel -o - --opening 10.00 --closing 30.00 " + csv);
    EXPECT_EQ(off.status, 0);
    EXPECT_NE(off.errors.find("The rows do not account for the balances: Variance 10.00.\n"),
              std::string::npos)
        << off.errors;
    const ExportRun balanced = convert("--to excel -o - --opening 10.00 --closing 40.00 " + csv);
    EXPECT_EQ(balanced.errors.find("The rows do not account"), std::string::npos) << balanced.errors;

    // Nothing removed and nothing skipped: nothing said.
    const ExportRun quiet = convert("--to excel -o - --keep-repeated-references " +
                                    write("plain.csv", "Date,Description,Amount\n2024-03-01,Salary,50.00\n"));
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.errors, "");
}

TEST_F(ExportMode, KeepsRowsTheBalancesProveAndSaysSo)
{
    // Two pairs of entries share reference, date and amount, yet 1,000.00 + 605.00 = 1,605.00
    // holds only with all nine rows.
    const fs::path ing =
        fs::path(OSTREL_CORPUS_DIR) / "camt" / "svapnil__iso20022.js__test__assets__ing__example_camt.xml";
    // The corpus file lies outside the scratch folder and may be absent; the test is then skipped
    // rather than failed.
    if (!fs::exists(ing))
        GTEST_SKIP() << "corpus not present";
    // The balances need every row, so no repeat is removed and the program says why.
    const ExportRun run = convert("--to excel -o - '" + ing.string() + "'");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("No repeats were removed: the statement's balances account for every row.\n"),
              std::string::npos)
        << run.errors;
    // The Excel layout: a header line, then one line per row.
    std::size_t lines = 0;
    for (char c : run.output)
        lines += c == '\n';
    // Ten newlines are the header plus all nine rows, so neither repeated pair was dropped.
    EXPECT_EQ(lines, 10u) << run.output;
}

TEST_F(ExportMode, ReadsTheFilesInTheEncodingGiven)
{
    // "Łódź" in Windows-1250; a forced Windows-1252 reading gives other letters, so only the
    // export that passed the option on writes the right name.
    const std::string csv =
        write("polish.csv", "Date,Description,Amount\n2024-03-01,\xA3\xF3\x64\x9F,-5.00\n");
    // The same file is exported twice with only --encoding changed. The name's bytes must appear
    // in the first output and not in the second, which shows the option reaches the reader in
    // export mode.
    const ExportRun forced = convert("--to excel -o - --encoding windows-1250 " + csv);
    ASSERT_EQ(forced.status, 0) << forced.errors;
    EXPECT_NE(forced.output.find("\xC5\x81\xC3\xB3\x64\xC5\xBA"), std::string::npos) << forced.output;
    const ExportRun western = convert("--to excel -o - --encoding windows-1252 " + csv);
    ASSERT_EQ(western.status, 0) << western.errors;
    EXPECT_EQ(western.output.find("\xC5\x81\xC3\xB3\x64\xC5\xBA"), std::string::npos) << western.output;
}

TEST_F(ExportMode, RangeMergeAndSplitOnTheCommandLine)
{
    // The Balance column gives each row's balance after the row, so the balance before a row is
    // that figure less its amount.
    const std::string balanced = write("balanced.csv", "Date,Description,Amount,Balance\n"
                                                       "2024-03-01,Salary,50.00,150.00\n"
                                                       "2024-03-02,Shop,-20.00,130.00\n"
                                                       "2024-03-03,Rent,-10.00,120.00\n");
    // The import mode cuts each statement to the range and moves its balances.
    ProgramRun imported = runConvert("--since 2024-03-02 --until 2024-03-02 " + balanced, "2>/dev/null");
    ASSERT_EQ(imported.status, 0);
    const nlohmann::json statement = nlohmann::json::parse(imported.output)["statements"][0];
    ASSERT_EQ(statement["rows"].size(), 1u);
    EXPECT_EQ(statement["rows"][0]["cents"], -2000);
    // The balance column gives 100.00 before the first row and 120.00 after the last.
    EXPECT_EQ(statement["opening"], 15000);
    EXPECT_EQ(statement["closing"], 13000);

    // The export mode too, with the QuickBooks file's dates following.
    ExportRun run = convert("--to excel -o - --since 2024-03-02 " + balanced);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output.find("Salary"), std::string::npos);
    EXPECT_NE(run.output.find("Rent"), std::string::npos);

    // Two files of one account as one statement, in date order.
    const std::string april = write("april.csv", "Date,Description,Amount\n2024-04-01,April rent,-500.00\n");
    // april.csv comes first on the command line, yet its row comes last, so merged rows follow
    // date order, not file order. The repeated Shop row is removed here too, and the format uses
    // MM/DD/YYYY dates, quoted descriptions and CRLF line ends.
    run = convert("--to qbo-csv3 -o - --merge " + april + " " + m_csv);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "Date,Description,Amount\r\n"
                          "03/01/2024,\"Salary\",50.00\r\n"
                          "03/02/2024,\"Shop\",-20.00\r\n"
                          "04/01/2024,\"April rent\",-500.00\r\n");

    // Split into numbered files of at most one row.
    const fs::path target = m_folder / "split.qif";
    // Three rows at one row per file give split-1.qif to split-3.qif, named from the target's stem
    // with a part number; the target itself is never written.
    run = convert("--to qif --split-rows 1 -o '" + target.string() + "' " + balanced);
    ASSERT_EQ(run.status, 0) << run.errors;
    for (int part = 1; part <= 3; ++part)
        EXPECT_TRUE(
            readFile(m_folder / ("split-" + std::to_string(part) + ".qif")).starts_with("!Type:Bank\r\n"));
    EXPECT_FALSE(fs::exists(target));

    // Usage errors.
    for (const char *arguments :
         {"--since 2024-3-2", "--until tomorrow", "--to excel -o - --split-rows 2",
          "--to excel -o x.csv --split-size 3X", "--to excel -o x.csv --date-form ymd"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(convert(std::string(arguments) + " " + balanced).status, 2);
    }
}
