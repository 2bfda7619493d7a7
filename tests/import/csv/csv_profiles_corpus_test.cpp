/*
 * Checks that each CSV export in the corpus, which no automatic reading accepts, is read by one of
 * the profiles in the test data. A table of cases names each file, the profile expected to match
 * it, the exact row count, a few rows to spot-check, and the currency, account and warnings
 * expected. The test first confirms that loadStatements refuses the file. It then matches a
 * profile on the file's bytes and name, reads the file with it, and compares the single resulting
 * statement with the case. Without the corpus folder the test is skipped, and the number of loaded
 * profiles must equal the number of cases.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "import/csv/csv_profiles.h"
#include "import/statement_intake.h"
#include "model/sentences.h"
#include "support/corpus.h"

namespace fs = std::filesystem;

namespace {

// One row as the file writes it, to compare with what the profile read.
struct ExpectedRow {
    // Position in statement.rows; it is read with at(), so an index past the end throws and fails
    // the test instead of reading out of range.
    size_t index;
    std::string date;
    // Left empty, the description is not checked at all (see the test loop), unlike payee.
    std::string description;
    // Signed amount in cents as the profile reads it, e.g. -33435 for 334.35 going out.
    int64_t cents;
    // Always compared, so the empty default requires the read row to have no payee.
    std::string payee = {};
};

struct CorpusCase {
    std::string file;  // in the corpus's csv folder
    std::string profile;
    // Exact size of the statement's rows; expected lists only a sample of them.
    size_t rows;
    std::vector<ExpectedRow> expected;
    // Empty defaults here and for account require the statement to report none.
    std::string currency = {};
    std::string account = {};
    // Each must appear somewhere among the statement's warnings; order and extra warnings are not
    // checked.
    std::vector<std::string> warnings = {};  // after "Read with the profile ..."
};

// Real exports that no automatic reading takes, each read by a profile of the test data.
const std::vector<CorpusCase> &corpusCases()
{
    // Built once on the first call; the size check and the loop both see this same vector.
    static const std::vector<CorpusCase> cases = {
        {"gpaulissen__ofxstatement-dutch__tests__samples__Account_20190101_20200317.csv",
         "DEGIRO Account",
         26,
         {{0, "2019-12-27", "VANECK AEX - Dividend", 19},
          {9, "2019-06-21", "Terugstorting", -33435},
          {25, "2019-01-02", "Rente", -2}},
         "EUR",
         "",
         {"1 record was skipped because column 8 holds \"USD\".",
          "3 rows were skipped because their date or amount is invalid, the first at rows 2, 5 and 8."}},
        {"kedder__ofxstatement-lithuanian__src__ofxstatement__plugins__tests__samples__danske.csv",
         "Danske LT",
         4,
         {{0, "2012-03-01", "", -780,
           "Paslaugų ir komisinių pajamos už gaunamus tarptautinius pervedimus USD"},
          {1, "2012-03-01", "", 88981, "ACME LLC"},
          {2, "2012-03-06", "", -46, ""},
          {3, "2012-03-07", "John Doe", -88155, "John Doe"}}},
        {"kedder__ofxstatement-lithuanian__src__ofxstatement__plugins__tests__samples__swedbank.csv",
         "Swedbank LT",
         5,
         {{0, "2012-01-02", "", -1434, "McDonald's restoranas AKR Vilnius"},
          {3, "2012-01-10", "Salary", 160000, "Company"},
          {4, "2012-02-29", "", -30000, ""}},
         "LTL",
         "LT797300010XXXXXXXXX",
         {"2 records were skipped because column 2 holds \"10\".",
          "2 records were skipped because column 2 holds \"82\".",
          "2 records were skipped because column 2 holds \"86\"."}},
        {"reubano__csv2ofx__data__test__stripe-default.csv",
         "Stripe payments",
         5,
         {{0, "2021-02-03", "Entry ID: 316, Product: Big Event 2021", 2500},
          {4, "2021-03-16", "Invoice 396BEA86-0001", 1000}},
         "CAD"},
        {"reubano__csv2ofx__data__test__stripe-all.csv",
         "Stripe payments (all columns)",
         5,
         {{1, "2021-02-03", "Entry ID: 315, Product: Big Event 2021", 2750},
          {4, "2021-03-16", "Invoice 396BEA86-0001", 1000}},
         "CAD"},
        {"simonmichael__hledger__examples__csv__other__stripe.csv",
         "Stripe balance",
         2,
         {{0, "2020-01-23", "charge", 1200}, {1, "2020-01-23", "refund - REFUND FOR PAYMENT", -77}},
         "USD"},
        {"simonmichael__hledger__examples__csv__sample.csv",
         "Sample bank (csv)",
         2,
         {{0, "2009-10-09", "Flubber Co\xF0\x9F\x8E\x85", 5000},
          {1, "2009-11-09", "Flubber Co\xF0\x9F\x8E\x85", -5000}}},
        {"simonmichael__hledger__examples__csv__sample.ssv",
         "Sample bank (ssv)",
         2,
         {{0, "2009-10-09", "Flubber Co\xF0\x9F\x8E\x85", 5000},
          {1, "2009-11-09", "Flubber Co\xF0\x9F\x8E\x85", -5000}}},
        {"simonmichael__hledger__examples__csv__sample.tsv",
         "Sample bank (tsv)",
         2,
         {{0, "2009-10-09", "Flubber Co\xF0\x9F\x8E\x85", 5000},
          {1, "2009-11-09", "Flubber Co\xF0\x9F\x8E\x85", -5000}}},
        {"reubano__csv2ofx__data__test__amazon.csv",
         "Amazon orders",
         3,
         {{0, "2022-12-20",
           "Goof Off Household Heavy Duty Remover, 4 fl. oz. Spray, For Spots, Stains, Marks, and Messes;",
           -422},
          {2, "2022-10-11", "", -3412}},
         "",
         "",
         {"2 records were skipped because column 5 holds \"pending\".",
          "2 rows were skipped because their date or amount is invalid, the first at rows 7 and 8."}},
    };
    return cases;
}

std::vector<CSVProfile> testProfiles()
{
    // Any problem loading a profile is a non-fatal failure, so the test still runs with whatever
    // loaded.
    const CSVProfiles::Loaded loaded = CSVProfiles::load(fs::path(OSTREL_TEST_DATA_DIR) / "profiles");
    EXPECT_THAT(loaded.problems, testing::IsEmpty());
    return loaded.profiles;
}

}  // namespace

TEST(CSVProfilesCorpus, ProfilesReadRefusedExportsRowByRow)
{
    const fs::path folder = fs::path(OSTREL_CORPUS_DIR) / "csv";
    // The corpus is optional; without it there is nothing to read.
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "no corpus at " << folder;
    const std::vector<CSVProfile> profiles = testProfiles();
    // One profile per case: adding a profile without a case, or the reverse, fails here.
    ASSERT_EQ(profiles.size(), corpusCases().size());
    for (const CorpusCase &c : corpusCases()) {
        SCOPED_TRACE(c.file);
        const fs::path path = folder / c.file;
        // Refused without the profile, so the profile is what reads it.
        const ImportResult automatic = loadStatements({path}, DateOrder::automatic, false);
        EXPECT_EQ(automatic.errors.size(), 1u);

        const std::string bytes = TestCorpus::bytes(path);
        // Picks by the bytes and the file name; an ASSERT failing inside the loop ends the whole
        // test, not just this case.
        const CSVProfile *profile = CSVProfiles::match(profiles, bytes, c.file);
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->name, c.profile);
        const std::vector<Statement> statements = CSVProfiles::readWith(*profile, bytes);
        // A profile reading yields a single statement per file.
        ASSERT_EQ(statements.size(), 1u);
        const Statement &statement = statements[0];
        ASSERT_EQ(statement.rows.size(), c.rows);
        EXPECT_EQ(statement.currency, c.currency);
        EXPECT_EQ(statement.account, c.account);
        for (const ExpectedRow &row : c.expected) {
            SCOPED_TRACE(row.index);
            const BankRow &read = statement.rows.at(row.index);
            EXPECT_EQ(read.date, row.date);
            EXPECT_EQ(read.cents, row.cents);
            // An empty expected description means the description is not checked.
            if (!row.description.empty()) {
                EXPECT_EQ(read.description, row.description);
            }
            EXPECT_EQ(read.payee, row.payee);
        }
        // The first warning must name the profile that did the reading, and every warning must be
        // a message the program knows.
        ASSERT_FALSE(statement.warnings.empty());
        EXPECT_EQ(statement.warnings.front(), "Read with the profile \"" + c.profile + "\".");
        for (const std::string &warning : statement.warnings)
            EXPECT_PRED1(KnownMessages::isKnown, warning);
        // Expected warnings include skip counts, which show which records the profile dropped and
        // why.
        for (const std::string &warning : c.warnings)
            EXPECT_THAT(statement.warnings, testing::Contains(warning));
    }
}
