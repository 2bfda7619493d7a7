#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>

#include "import/bai2/bai2_statement.h"
#include "import/mt940/same_statements.h"
#include "import/statement_intake.h"
#include "model/ostrel_error.h"
#include "model/sentences.h"
#include "support/corpus.h"
#include "support/failure_texts.h"
#include "values/pattern.h"

namespace {

// The real files that do not import, and why.
const std::set<std::string> filesThatFail = {
    // Fixtures made to fail: a transaction type 998, an empty file, a parse-error sample.
    "ActiveArchitexture__BAI-BTRS-active-parsers__test__files__BAI2_BTRS_Validator_samples__invalid__BAI2_"
    "invalid.txt",
    "ActiveArchitexture__BAI-BTRS-active-parsers__test__files__emptyfile.txt",
    "moov-io__bai2__test__testdata__errors__sample-parseError.txt",
    // A group's as-of date of seven digits (0250525).
    "hengpor__bai2-to-csv__tests__data__sample.bai",
    // A transaction type 710, outside the credit and debit ranges.
    "sebastienrousseau__bankstatementparser-loader-bai2__tests__fixtures__multi_group_multi_account.bai",
    // A second file header inside an open group: two files pasted into one.
    "sh-vardhantallapalli__bai2-reader__app__bai2_reader__samples__sample_2.bai",
    "sh-vardhantallapalli__bai2-reader__app__bai2_reader__samples__sample_4.bai",
    "sh-vardhantallapalli__bai2-reader__app__bai2_reader__samples__sample_5.bai",
};

ImportResult importOne(const std::filesystem::path &file, Leniency leniency)
{
    return loadStatements({file}, DateOrder::dayFirst, false, leniency);
}

}  // namespace

// Real files either import or fail with one of the reader's own messages, never otherwise.
TEST(BAI2Corpus, EveryFileImportsOrFailsWithAReaderMessage)
{
    const std::vector<std::filesystem::path> files = TestCorpus::files("bai2");
    if (files.empty())
        GTEST_SKIP() << "no real-world bai2 files beside the checkout";
    size_t imported = 0;
    size_t failed = 0;
    for (const std::filesystem::path &file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::optional<std::string> decoded = decodedStatementText(TestCorpus::bytes(file));
        if (!decoded)
            continue;  // intake refuses the file before any reader sees it
        const std::string &text = *decoded;
        try {
            const std::vector<Statement> statements = BAI2Statement::parse(text);
            ASSERT_FALSE(statements.empty());
            for (const Statement &statement : statements) {
                for (const BankRow &row : statement.rows)
                    EXPECT_TRUE(OstrelPattern::matches("^[0-9]{4}-[0-9]{2}-[0-9]{2}$", row.date)) << row.date;
                for (const std::string &warning : statement.warnings)
                    EXPECT_TRUE(OstrelPattern::matches(
                        "^BAI2 (?:account trailer total or record count differs|"
                        "(?:group|file) trailer total or counts differ) from the records\\.$",
                        warning))
                        << warning;
            }
            ++imported;
        } catch (const OstrelError &error) {
            const std::string message = error.what();
            EXPECT_TRUE(OstrelPattern::matches(
                "^(?:BAI2 line [1-9][0-9]* contains an unsupported record type\\.|"
                "BAI2 record (?:01|02|03|16|88|49|98|99) on line [1-9][0-9]* is out of order or "
                "incomplete\\.|"
                "No complete BAI2 file with an account was found\\.|"
                "BAI2 account on line [1-9][0-9]* has an invalid currency code\\.|"
                "BAI2 amount on line [1-9][0-9]* contains a fractional cent\\.|"
                "BAI2 line [1-9][0-9]* has an invalid account summary\\.|"
                "BAI2 line [1-9][0-9]* has an invalid summary amount\\.|"
                "BAI2 line [1-9][0-9]* has an unsupported funds availability type\\.|"
                "BAI2 line [1-9][0-9]* has invalid distributed funds availability\\.|"
                "BAI2 line [1-9][0-9]* has an invalid transaction code or amount\\.|"
                "BAI2 line [1-9][0-9]* has a transaction type outside the supported credit/debit ranges\\.)$",
                message))
                << message;
            EXPECT_PRED1(KnownMessages::isKnown, message);
            std::cout << "  " << file.filename().string() << ": " << message << "\n";
            ++failed;
        }
    }
    std::cout << imported << " imported, " << failed << " failed\n";
    EXPECT_GT(imported, 0u);
}

// Through the intake as the window imports them: every real file imports but the few listed.
TEST(BAI2Corpus, RealFilesImportAsBanksWriteThem)
{
    const std::vector<std::filesystem::path> files = TestCorpus::files("bai2");
    if (files.empty())
        GTEST_SKIP() << "no real-world bai2 files beside the checkout";
    size_t lenientCount = 0;
    size_t strictCount = 0;
    for (const std::filesystem::path &file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const ImportResult lenient = importOne(file, Leniency::lenient);
        const ImportResult strict = importOne(file, Leniency::strict);
        EXPECT_EQ(lenient.errors.empty(), !filesThatFail.contains(name))
            << (lenient.errors.empty() ? "" : failureText(lenient.errors[0]));
        lenientCount += lenient.errors.empty();
        strictCount += strict.errors.empty();
        for (const ImportResult *result : {&lenient, &strict}) {
            for (const FileFailure &error : result->errors)
                EXPECT_PRED1(KnownMessages::isKnown, error.problem.message);
        }
        if (!strict.errors.empty() && !lenient.errors.empty()) {
            EXPECT_EQ(failureTexts(lenient),
                      failureTexts(strict));  // a file both refuse keeps the standard message
        }
        if (!strict.errors.empty() && lenient.errors.empty()) {
            // The statements of accounts read in a bank's form say so.
            const bool named =
                std::any_of(lenient.statements.begin(), lenient.statements.end(), [](const Statement &s) {
                    return std::any_of(s.warnings.begin(), s.warnings.end(), [](const std::string &w) {
                        return w.starts_with("Read leniently: ");
                    });
                });
            EXPECT_TRUE(named);
        }
    }
    std::cout << "BAI2 " << lenientCount << "/" << files.size() << " import, " << strictCount << "/"
              << files.size() << " with --strict\n";
}

// Amounts, dates and signs of dialect files, checked by hand against their records.
TEST(BAI2Corpus, DialectFilesGiveTheAmountsDatesAndSignsTheyHold)
{
    if (TestCorpus::files("bai2").empty())
        GTEST_SKIP() << "no real-world bai2 files beside the checkout";
    const std::filesystem::path folder = std::filesystem::path(OSTREL_CORPUS_DIR) / "bai2";

    // "03,1234567890,USD,010,34726979,,,015,35217175,,,/" continued by "88,040,...,/" records;
    // "16,142,490196,,172629,/" and "88,SOME PAYMENT ACH OFFSET".
    ImportResult result =
        importOne(folder / "ministryofjustice__bai2__tests__data__svb_us_example.bai2", Leniency::lenient);
    ASSERT_TRUE(result.errors.empty());
    ASSERT_EQ(result.statements.size(), 2u);
    EXPECT_EQ(result.statements[0].opening, 34726979);
    EXPECT_EQ(result.statements[0].closing, 35217175);
    EXPECT_EQ(result.statements[0].rows,
              std::vector<BankRow>{BankRow("2022-02-01", "SOME PAYMENT ACH OFFSET", 490196, "172629")});
    EXPECT_EQ(result.statements[1].rows.at(0).date, "2022-02-02");

    // "16,142,2500,Z,,,111111     ACH_SETL           1111111111" continued on the next line by
    // "111111111111111        /"; a 451 detail is a debit.
    result = importOne(folder / "moov-io__bai2__test__testdata__sample3.txt", Leniency::lenient);
    ASSERT_TRUE(result.errors.empty());
    ASSERT_EQ(result.statements.size(), 15u);
    EXPECT_EQ(result.statements[0].opening, -3500);
    EXPECT_EQ(result.statements[0].rows.at(0),
              BankRow("2022-09-19", "TRANSFER   PAYPAL             PPD", 2500));
    EXPECT_EQ(result.statements[0].rows.at(3).cents, -2500);
    const std::vector<BankRow> &joined = result.statements[7].rows;
    ASSERT_FALSE(joined.empty());
    EXPECT_EQ(joined[0].cents, 2500);
    EXPECT_TRUE(joined[0].description.find("1111111111111111111111111") != std::string::npos)
        << joined[0].description;

    // Version 3, summaries without type codes and a detail without an amount: the one summary
    // amount is the account's whole control total, as its trailer "49,1,3" says.
    result = importOne(folder / "ActiveArchitexture__BAI-BTRS-active-parsers__test__files__BAI2_BTRS_"
                                "Validator_samples__valid__BTRS_valid.txt",
                       Leniency::lenient);
    ASSERT_TRUE(result.errors.empty());
    ASSERT_EQ(result.statements.size(), 1u);
    EXPECT_TRUE(result.statements[0].rows.empty());
    EXPECT_EQ(std::count(result.statements[0].warnings.begin(), result.statements[0].warnings.end(),
                         "BAI2 account trailer total or record count differs from the records."),
              0);
}

// A file that the standard reading accepts reads the same with leniency on.
TEST(BAI2Corpus, LenientReadingChangesNoStandardFile)
{
    const std::vector<std::filesystem::path> files = TestCorpus::files("bai2");
    if (files.empty())
        GTEST_SKIP() << "no real-world bai2 files beside the checkout";
    size_t compared = 0;
    for (const std::filesystem::path &file : files) {
        SCOPED_TRACE(file.filename().string());
        const ImportResult strict = importOne(file, Leniency::strict);
        if (!strict.errors.empty())
            continue;
        expectSameStatements(importOne(file, Leniency::lenient).statements, strict.statements);
        const std::optional<std::string> text = decodedStatementText(TestCorpus::bytes(file));
        ASSERT_TRUE(text);
        expectSameStatements(BAI2Statement::parseLenient(*text), BAI2Statement::parse(*text));
        ++compared;
    }
    EXPECT_GT(compared, 5u);
}
