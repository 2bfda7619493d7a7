/*
 * Runs the ostrel-convert program as a child process through runConvert and checks its import
 * mode, which prints statements and errors as JSON on standard output. Each test writes its input
 * files into a ScratchFolder and passes their shell-quoted paths on the command line. The output
 * is parsed with nlohmann::json, so comparisons ignore spacing. The tests expect exit status 0 for
 * a clean run, 1 when some file gave an error, and 2 for a command line that cannot be used.
 */
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/convert_program.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs ostrel-convert with `arguments` (already quoted for the shell); standard error is
// dropped.
ProgramRun convert(const std::string &arguments)
{
    // Only standard output goes through the pipe either way; sending standard error to /dev/null
    // keeps the program's messages out of the test log.
    return runConvert(arguments, "2>/dev/null");
}

class ConvertProgram : public ::testing::Test {
protected:
    // Writes `bytes` to `name` in the test's folder; gives the path quoted for the shell.
    std::string write(const std::string &name, const std::string &bytes)
    {
        // The single quotes let the path pass through the shell that popen starts, even when the
        // folder name holds spaces.
        return "'" + m_folder.write(name, bytes).string() + "'";
    }

    TestSupport::ScratchFolder m_folder{"convert"};
};

TEST_F(ConvertProgram, PrintsStatementsAndErrorsAsJSON)
{
    // Row 2 has only a balance of 100.00 and comes back as opening 10000 cents rather than as a
    // row. Row 3 carries a CSV-doubled quote, a backslash, a control byte and a multibyte
    // character to test JSON escaping, and its lower-case eur becomes EUR. Row 4's date "soon"
    // makes it a skipped row with a warning.
    const std::string statement =
        write("statement.csv", "Account,Date,Description,Amount,Balance,Reference,Currency\n"
                               ",,Opening balance,,100.00,,\n"
                               "12-34,2024-01-15,\"Say \"\"hi\"\" \\ \x01 caf\xC3\xA9\",-12.34,,R1,eur\n"
                               "12-34,soon,Bad,1.00,,,\n");
    // The .xlsx name is not accepted, so the run gives one statement plus an error for File 2,
    // numbered from 1 in argument order. That error makes the status 1 even though the first file
    // was read.
    const ProgramRun run = convert(statement + " " + write("sheet.xlsx", "x"));
    EXPECT_EQ(run.status, 1);
    const auto expected = nlohmann::json::parse(R"({"statements":[{"account":"12-34","currency":"EUR",
        "opening":10000,"closing":null,
        "rows":[{"date":"2024-01-15","description":"Say \"hi\" \\ \u0001 café","reference":"R1","cents":-1234}],
        "warnings":["CSV row 4 skipped because its date or amount is invalid."]}],
        "errors":["File 2: Unsupported file extension."]})");
    // Parsed JSON compares equal whatever the key order, so the check below is what pins the
    // order.
    EXPECT_EQ(nlohmann::json::parse(run.output), expected) << run.output;
    // Fields keep the documented order.
    EXPECT_EQ(run.output.find("{\"statements\":[{\"account\":"), 0u) << run.output;
}

TEST_F(ConvertProgram, PassesImportOptions)
{
    // 03/04/2024 fits either order. The cases read it month first by default, with --strict and
    // with --encoding, and day first when asked. --invert turns 1.00 into -100 cents instead of
    // 100.
    const std::string file = write("ambiguous.csv", "Date,Description,Amount\n03/04/2024,A,1.00\n");
    const struct {
        std::string options;
        std::string date;
        int64_t cents;
    } cases[] = {{"", "2024-03-04", 100},
                 {"--strict", "2024-03-04", 100},
                 {"--day-first", "2024-04-03", 100},
                 {"--date-order day-first", "2024-04-03", 100},
                 {"--date-order month-first", "2024-03-04", 100},
                 {"--strict --date-order automatic", "2024-03-04", 100},
                 {"--invert --day-first", "2024-04-03", -100},
                 {"--encoding ibm852", "2024-03-04", 100}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options);
        const ProgramRun run = convert(c.options + " " + file);
        EXPECT_EQ(run.status, 0);
        const auto row = nlohmann::json::parse(run.output)["statements"][0]["rows"][0];
        EXPECT_EQ(row["date"], c.date);
        EXPECT_EQ(row["cents"], c.cents);
    }
}

// Automatic reads what the file suggests when no date proves the order; --strict keeps month first.
TEST_F(ConvertProgram, ReadsUnprovenDatesAsTheFileSuggests)
{
    // Semicolons and a decimal comma are what differ from ambiguous.csv. With them the default
    // reads 03/04/2024 day first, --strict alone goes back to month first, and adding --date-order
    // automatic restores day first.
    const std::string file = write("comma.csv", "Date;Description;Amount\n03/04/2024;A;1,00\n");
    for (const auto &[options, date] : {std::pair<std::string, std::string>{"", "2024-04-03"},
                                        {"--strict", "2024-03-04"},
                                        {"--strict --date-order automatic", "2024-04-03"}}) {
        SCOPED_TRACE(options);
        const ProgramRun run = convert(options + " " + file);
        EXPECT_EQ(run.status, 0);
        const auto statement = nlohmann::json::parse(run.output)["statements"][0];
        EXPECT_EQ(statement["rows"][0]["date"], date);
    }
}

TEST_F(ConvertProgram, AnswersUsageAndHelp)
{
    // No file, an option with no file after it, an unknown date order, an unknown option and an
    // unknown encoding all give the usage status 2.
    EXPECT_EQ(convert("").status, 2);
    EXPECT_EQ(convert("--day-first").status, 2);
    EXPECT_EQ(convert("--date-order sideways " + write("b.csv", "x")).status, 2);
    EXPECT_EQ(convert("--colour " + write("a.csv", "x")).status, 2);
    EXPECT_EQ(convert("--encoding no-such-page " + write("b.csv", "x")).status, 2);

    const ProgramRun help = convert("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--day-first"), std::string::npos);
    EXPECT_NE(help.output.find("--date-order"), std::string::npos);
    EXPECT_NE(help.output.find("--invert"), std::string::npos);
    // The formats come from the readers themselves.
    EXPECT_NE(help.output.find("camt XML  .xml .camt .053"), std::string::npos);

    // After "--" a name that looks like an option is a file.
    const ProgramRun dashed = convert("-- '" + (m_folder / "--help").string() + "'");
    // No file named --help was written, yet the run reports an unsupported extension for File 1
    // instead of printing help, so the name reached file handling.
    EXPECT_EQ(dashed.status, 1);
    EXPECT_EQ(nlohmann::json::parse(dashed.output)["errors"][0], "File 1: Unsupported file extension.");
}

}  // namespace
