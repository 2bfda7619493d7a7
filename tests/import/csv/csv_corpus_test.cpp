/*
 * Checks the CSV import against real bank exports found under the corpus folder, and against files
 * generated here, through loadStatements. loadStatements takes a list of paths, a date order, an
 * invert flag and, in some calls, a Leniency, and returns an ImportResult that holds per-file
 * errors and the statements read. The tests cover several things: every export either imports or
 * fails with a known message, and hand-checked files give their accounts, rows and balances. The
 * exact set of files that import under each reading is pinned, and the lenient reading never
 * alters what the strict one accepts.
 */
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/statement_intake.h"
#include "model/sentences.h"
#include "support/corpus.h"
#include "support/scratch_folder.h"
#include "values/pattern.h"

namespace fs = std::filesystem;

namespace {

// The real exports that the standard reading imports.
const std::set<std::string> strictImports = {
    "Metasaura__ofxstatement-lloyds__tests__sample-statement.csv",
    "beancount__beangulp__beangulp__file_type_testdata__example.csv",
    "beancount__beangulp__examples__tests__csvbank__statement.csv",
    "jbms__beancount-import__examples__data__importers__bank.csv",
    "jbms__beancount-import__examples__data__importers__creditcard.csv",
    "jbms__beancount-import__examples__data__mint__mint.csv",
    "jbms__beancount-import__testdata__source__generic_importer__csv__generic_statement.csv",
    "redstreet__beancount_reds_importers__beancount_reds_importers__importers__dcu__tests__Main_Checking_"
    "Account_Transactions.csv",
    "redstreet__beancount_reds_importers__beancount_reds_importers__importers__schwab__tests__schwab_csv_"
    "checking__schwab_XXX234_Checking_Transactions_20220203.csv",
    "reubano__csv2ofx__data__test__capitalone.csv",
    "reubano__csv2ofx__data__test__creditunion.csv",
    "reubano__csv2ofx__data__test__ingesp.csv",
    "reubano__csv2ofx__data__test__mint.csv",
    "reubano__csv2ofx__data__test__mint_extra.csv",
    "reubano__csv2ofx__data__test__outbank.csv",
    "reubano__csv2ofx__data__test__payoneer.csv",
    "reubano__csv2ofx__data__test__pcmastercard.csv",
    "reubano__csv2ofx__data__test__schwab-checking-baltest-case1.csv",
    "reubano__csv2ofx__data__test__schwab-checking-baltest-case2.csv",
    "reubano__csv2ofx__data__test__schwab-checking-baltest-case3.csv",
    "reubano__csv2ofx__data__test__schwab-checking-baltest-case4.csv",
    "reubano__csv2ofx__data__test__schwab-checking-baltest-case5.csv",
    "reubano__csv2ofx__data__test__schwab-checking-baltest-case6.csv",
    "reubano__csv2ofx__data__test__schwab-checking-baltest-case7.csv",
    "simonmichael__hledger__examples__csv__banking__csb43.csv",
    "simonmichael__hledger__examples__sample.csv",
};

// The further exports that only the lenient reading imports: other languages, dates with
// times, direction columns, files without header.
const std::set<std::string> lenientOnlyImports = {
    "fabolhak__ofxstatement-de-ing__test__test_with_saldo_1.csv",
    "fabolhak__ofxstatement-de-ing__test__test_with_saldo_2.csv",
    "fabolhak__ofxstatement-de-ing__test__test_without_saldo_1.csv",
    "fabolhak__ofxstatement-de-ing__test__test_without_saldo_2.csv",
    "gpaulissen__ofxstatement-dutch__tests__samples__Knab_transactieoverzicht_ok.csv",
    // Two accounts in the Rekening column, one statement each.
    "gpaulissen__ofxstatement-dutch__tests__samples__ing_fail.csv",
    "gpaulissen__ofxstatement-dutch__tests__samples__ing_ok.csv",
    "gpaulissen__ofxstatement-dutch__tests__samples__ing_ok_Mutatiesoort.csv",
    "gpaulissen__ofxstatement-dutch__tests__samples__ing_ok_Mutatiesoort_Extra.csv",
    "gpaulissen__ofxstatement-dutch__tests__samples__ing_ok_Mutatiesoort_Extra_Unquoted.csv",
    // Without header: the balance before each row stands left of the amount.
    "gpaulissen__ofxstatement-dutch__tests__samples__transactie-historie_NL00ASNB9999999999_20220717204133."
    "csv",
    "gpaulissen__ofxstatement-dutch__tests__samples__transactie-historie_fail.csv",
    "mlaitinen__ofxstatement-revolut__tests__samples__2021-october.csv",
    "mlaitinen__ofxstatement-revolut__tests__samples__2022-january.csv",
    "nblock__ofxstatement-austrian__src__ofxstatement__plugins__tests__samples__easybank-creditcard.csv",
    "nblock__ofxstatement-austrian__src__ofxstatement__plugins__tests__samples__easybank-giro.csv",
    "nblock__ofxstatement-austrian__src__ofxstatement__plugins__tests__samples__ing-diba.csv",
    "nblock__ofxstatement-austrian__src__ofxstatement__plugins__tests__samples__livebank.csv",
    "nblock__ofxstatement-austrian__src__ofxstatement__plugins__tests__samples__oberbank.csv",
    "nblock__ofxstatement-austrian__src__ofxstatement__plugins__tests__samples__raiffeisen.csv",
    // Two accounts in the Auftragskonto column.
    "omarkohl__ofxstatement-sparkasse-freiburg__tests__data__simple1.csv",
    "omarkohl__ofxstatement-sparkasse-freiburg__tests__data__simple2.csv",
    // Two accounts, Checking and Cash, in the Account column.
    "reubano__csv2ofx__data__test__default.csv",
    "reubano__csv2ofx__data__test__gls.csv",
    "reubano__csv2ofx__data__test__mint_headerless.csv",
    "reubano__csv2ofx__data__test__n26-fr.csv",
    "reubano__csv2ofx__data__test__ubs-ch-fr_trimmed.csv",
    "simonmichael__hledger__examples__csv__other__paypal-custom.csv",
    "simonmichael__hledger__examples__sample.fr.cp1252.csv",
    "simonmichael__hledger__examples__sample.fr.iso88591.csv",
    "simonmichael__hledger__examples__sample.fr.utf8.csv",
};

// Loads every corpus file month first, not inverted, with the given leniency, and returns the
// names of the files that gave no error, for comparison with the two lists above.
std::set<std::string> importedNames(Leniency leniency)
{
    std::set<std::string> imported;
    for (const fs::path &path : TestCorpus::files("csv")) {
        // Names the file in any failure raised inside this iteration.
        SCOPED_TRACE(path.filename().string());
        const ImportResult result = loadStatements({path}, DateOrder::monthFirst, false, leniency);
        // A file enters the set only when it has no error at all.
        if (result.errors.empty())
            imported.insert(path.filename().string());
        // Failures still count: every message must be one KnownMessages knows, so a file that
        // stops importing can't fail with an unexplained message.
        for (const FileFailure &error : result.errors)
            EXPECT_PRED1(KnownMessages::isKnown, error.problem.message);
    }
    return imported;
}

}  // namespace

// Every real bank export either imports or fails with one of the import's own messages.
TEST(CSVCorpus, ImportsOrFailsWithAKnownMessage)
{
    // Built from the corpus folder itself, and the test skips when that folder is missing, unlike
    // the later tests, which ask TestCorpus for its file list.
    const fs::path folder = fs::path(OSTREL_CORPUS_DIR) / "csv";
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "no corpus at " << folder;
    // The seven messages the import may give for a whole file; a failure must be one of these and
    // also pass KnownMessages::isKnown.
    const std::set<std::string> messages = {
        "Unsupported file extension.",
        "Select a regular file up to 32 MiB.",
        "Unsupported text encoding.",
        "CSV needs a Date and Amount header, or Date with Debit and Credit.",
        "CSV contains multiple accounts.",
        "CSV contains multiple currencies.",
        "No valid transactions were found in the CSV.",
    };
    // Counted so that the checks at the end fail if the folder was empty or nothing imported,
    // instead of passing with nothing checked.
    int files = 0;
    int imported = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        // Each file is read once per date order, so imported counts readings, not files.
        for (DateOrder order : allDateOrders) {
            const ImportResult result = loadStatements({entry.path()}, order, false);
            // With one path given, a failure means exactly one error and no statements; any other
            // mix stops the test here.
            ASSERT_EQ(result.errors.size(), result.statements.empty() ? 1u : 0u);
            if (!result.errors.empty()) {
                const FileFailure &error = result.errors[0];
                // The single file's failure carries index 1, so the index counts the given paths
                // from one.
                EXPECT_EQ(error.index, 1u);
                EXPECT_TRUE(messages.count(error.problem.message)) << error.problem.message;
                EXPECT_PRED1(KnownMessages::isKnown, error.problem.message);
                // A failed reading has no statement, so the row checks below are skipped.
                continue;
            }
            ++imported;
            // Only the first statement is checked, even for files that split into several
            // accounts.
            const Statement &statement = result.statements[0];
            EXPECT_FALSE(statement.rows.empty());
            // Whatever form the export uses, each stored date must be ISO year-month-day, such as
            // 2015-06-12.
            for (const BankRow &row : statement.rows)
                EXPECT_TRUE(OstrelPattern::matches("^\\d{4}-\\d{2}-\\d{2}$", row.date)) << row.date;
        }
    }
    // At least one file must exist and at least one reading must succeed.
    EXPECT_GT(files, 0);
    EXPECT_GT(imported, 0);
}

// The files that hold several accounts, a repeated header or a running balance, every row
// checked by hand: one statement per account, signs from the Transaction Type column.
TEST(CSVCorpus, MendedFilesGiveTheirAccountsSignsAndBalances)
{
    // Skips when the corpus gives no CSV files; the folder path below is then used to name the
    // chosen files directly.
    if (TestCorpus::files("csv").empty())
        GTEST_SKIP() << "no corpus";
    const fs::path folder = fs::path(OSTREL_CORPUS_DIR) / "csv";
    // One expected statement: its account name and its rows in file order.
    struct Expected {
        std::string account;
        std::vector<BankRow> rows;
    };
    // Shared by mint.csv and mint_extra.csv. Cents are signed, so -150000 is 1500.00 out of
    // Checking and 200000 is 2000.00 into it. Savings comes before Checking, and the comparison
    // below is by position.
    const std::vector<Expected> mint = {
        {"Savings", {{"2015-06-12", "Transfer from Checking", -100000}}},
        {"Checking",
         {{"2015-06-12", "Transfer from Savings", -150000},
          {"2015-06-13", "Transfer to Savings", 200000},
          {"2015-06-14", "Transfer from Savings", -250000}}},
    };
    // Each case names a file and the statements it must give, in order.
    const struct {
        std::string file;
        std::vector<Expected> statements;
    } cases[] = {
        {"reubano__csv2ofx__data__test__mint.csv", mint},
        {"reubano__csv2ofx__data__test__mint_extra.csv", mint},
        {"jbms__beancount-import__examples__data__mint__mint.csv",
         {{"Amazon Store Card",
           {{"2017-03-27", "Amazon", -799},
            {"2017-03-24", "Amazon", -7106},
            {"2017-03-24", "Amazon", -1621},
            {"2017-03-24", "Amazon", -5893}}},
          {"My Credit Card",
           {{"2016-08-10", "Starbucks", -245}, {"2013-11-27", "Transfer from My Checking", 6688}}},
          {"My Checking", {{"2013-12-02", "National Federal Des", -6688}}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // Read with the automatic date order, so the reader itself must settle the order for these
        // files.
        const ImportResult result = loadStatements({folder / c.file}, DateOrder::automatic, false);
        ASSERT_TRUE(result.errors.empty());
        // One statement per account, so the count must match exactly before any index is used.
        ASSERT_EQ(result.statements.size(), c.statements.size());
        for (size_t i = 0; i < c.statements.size(); ++i) {
            // Account names, rows, dates, descriptions and cents are compared position by
            // position; a reordering fails.
            EXPECT_EQ(result.statements[i].account, c.statements[i].account);
            ASSERT_EQ(result.statements[i].rows.size(), c.statements[i].rows.size());
            for (size_t row = 0; row < c.statements[i].rows.size(); ++row) {
                EXPECT_EQ(result.statements[i].rows[row].date, c.statements[i].rows[row].date);
                EXPECT_EQ(result.statements[i].rows[row].description, c.statements[i].rows[row].description);
                EXPECT_EQ(result.statements[i].rows[row].cents, c.statements[i].rows[row].cents);
            }
        }
    }
    // Without header, the balance before each row stands left of its amount: 130.44 + 223.77 =
    // 354.21, the next row's balance, and the last row's 644.24 - 560.00 closes at 84.24.
    const ImportResult asn = loadStatements(
        {folder / "gpaulissen__ofxstatement-dutch__tests__samples__transactie-historie_NL00ASNB9999999999_"
                  "20220717204133.csv"},
        DateOrder::automatic, false);
    // This export has no header and must still give one statement of 11 rows.
    ASSERT_EQ(asn.statements.size(), 1u);
    const Statement &asnStatement = asn.statements[0];
    ASSERT_EQ(asnStatement.rows.size(), 11u);
    // 22377 is 223.77, the difference between the first two balances in the worked numbers above.
    EXPECT_EQ(asnStatement.rows[0].cents, 22377);
    EXPECT_EQ(asnStatement.rows[1].cents, -20000);
    EXPECT_EQ(asnStatement.rows[3].cents, 50315);
    EXPECT_EQ(asnStatement.rows[10].cents, -56000);
    EXPECT_EQ(asnStatement.rows[10].date, "2022-07-11");
    // Opening and closing are cents like the rows: 13044 is the balance before the first row, and
    // 8424 is the last balance after the -56000 of rows[10].
    EXPECT_EQ(asnStatement.opening, 13044);
    EXPECT_EQ(asnStatement.closing, 8424);
    // The currency comes from the file's own fields.
    EXPECT_EQ(asnStatement.currency, "EUR");

    // The standard reading keeps one statement of every row.
    const ImportResult strict = loadStatements({folder / "reubano__csv2ofx__data__test__mint.csv"},
                                               DateOrder::monthFirst, false, Leniency::strict);
    // The strict reading keeps the same four mint rows, 1 Savings plus 3 Checking, as a single
    // statement instead of one per account.
    ASSERT_EQ(strict.statements.size(), 1u);
    EXPECT_EQ(strict.statements[0].rows.size(), 4u);
}

// Which files import is part of the reader's behaviour: a change in either list is a change
// of what users get, and must show here.
TEST(CSVCorpus, RecordsWhichFilesImport)
{
    if (TestCorpus::files("csv").empty())
        GTEST_SKIP() << "no corpus";
    // The strict reading must import exactly the listed files, no more and no fewer.
    EXPECT_EQ(importedNames(Leniency::strict), strictImports);
    // The lenient set is the union, so the lenient reading must also import every file the strict
    // one does.
    std::set<std::string> lenient = strictImports;
    lenient.insert(lenientOnlyImports.begin(), lenientOnlyImports.end());
    EXPECT_EQ(importedNames(Leniency::lenient), lenient);
}

// Rows checked by eye against the files: dates, signs and amounts as the bank meant them.
TEST(CSVCorpus, LenientRowsMatchTheFiles)
{
    if (TestCorpus::files("csv").empty())
        GTEST_SKIP() << "no corpus";
    // Each case gives the file, the number of rows it must yield, the index of the checked row,
    // that row without its payee, and the payee, empty when none is named.
    const struct {
        std::string file;
        size_t rows;
        size_t row;
        BankRow expected;
        std::string payee = {};
    } cases[] = {
        // The posting type and the purpose describe the row; the name is its payee.
        {"fabolhak__ofxstatement-de-ing__test__test_with_saldo_1.csv",
         9,
         0,
         {"2018-12-28", "Lastschrift - PP.1234.PP . Blumen Berther", -550},
         "PayDude (Europe) S.a.r.l. et Cie., S .C.A."},
        {"fabolhak__ofxstatement-de-ing__test__test_with_saldo_1.csv",
         9,
         4,
         {"2018-12-15",
          "\xC3\x9C"
          "berweisung - Schulden",
          -6000},
         "Peter Petersen"},
        {"gpaulissen__ofxstatement-dutch__tests__samples__Knab_transactieoverzicht_ok.csv",
         28,
         0,
         {"2019-06-21", "Overboeking - Tresorie", -82775, "B9F21PGYA068V2KD"},
         "Gert Janssen (FR)"},
        {"gpaulissen__ofxstatement-dutch__tests__samples__Knab_transactieoverzicht_ok.csv",
         28,
         1,
         {"2019-06-21", "Ontvangen betaling", 82775, "B9F21PGUJE88SFDR"},
         "Gert Janssen"},
        {"gpaulissen__ofxstatement-dutch__tests__samples__ing_ok.csv",
         6,
         0,
         {"2020-02-13",
          "Kosten OranjePakket met korting - 1 jan t/m 31 jan 2020 ING BANK N.V. Valutadatum: 13-02-2020",
          -125}},
        {"gpaulissen__ofxstatement-dutch__tests__samples__ing_ok.csv",
         6,
         1,
         {"2020-02-13", "Kwijtschelding - Valutadatum: 13-02-2020", 125}},
        {"nblock__ofxstatement-austrian__src__ofxstatement__plugins__tests__samples__ing-diba.csv",
         6,
         1,
         {"2013-12-31", "Kapitalertragsteuer", -3456}},
        {"nblock__ofxstatement-austrian__src__ofxstatement__plugins__tests__samples__ing-diba.csv",
         6,
         2,
         {"2013-12-23", "Eingang: XXX", 50000}},
        {"nblock__ofxstatement-austrian__src__ofxstatement__plugins__tests__samples__livebank.csv",
         6,
         2,
         {"2013-06-10", "Internetauftrag - A text", -10000}},
        {"nblock__ofxstatement-austrian__src__ofxstatement__plugins__tests__samples__raiffeisen.csv",
         7,
         6,
         {"2013-07-04", "Gutschrift  Auftraggeber:  A person  Kundendaten:  reason", 12360}},
        {"mlaitinen__ofxstatement-revolut__tests__samples__2021-october.csv",
         7,
         0,
         {"2021-09-05", "transfer", -25000}},
        {"reubano__csv2ofx__data__test__ubs-ch-fr_trimmed.csv",
         3,
         1,
         {"2019-02-28", "Compte personnel UBS", 24000, "3456789ZT1234567"}},
        {"simonmichael__hledger__examples__sample.fr.utf8.csv",
         3,
         1,
         {"2012-03-23", "VIREMENT VERS \xC3\x89PARGNE", -1000}},
        // The two results the standard reading now gives differently.
        {"Metasaura__ofxstatement-lloyds__tests__sample-statement.csv",
         12,
         1,
         {"2024-01-12", "NON-GBP TRANS FEE          2.75% CD 1417", -479}},
        {"beancount__beangulp__examples__tests__csvbank__statement.csv",
         6,
         0,
         {"2016-03-18", "Payment to Chafe card ending in 1234 03/18", -268089}},
    };
    const fs::path folder = fs::path(OSTREL_CORPUS_DIR) / "csv";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file + " row " + std::to_string(c.row));
        // Uses the reading that takes no Leniency argument, month first and not inverted; each
        // file must give a single statement.
        const ImportResult result = loadStatements({folder / c.file}, DateOrder::monthFirst, false);
        ASSERT_EQ(result.statements.size(), 1u);
        ASSERT_EQ(result.statements[0].rows.size(), c.rows);
        // The payee is set apart from the row initializer, and the whole row is compared with ==,
        // so a wrong or unexpected payee fails as much as a wrong amount.
        BankRow expected = c.expected;
        expected.payee = c.payee;
        EXPECT_EQ(result.statements[0].rows[c.row], expected);
    }
}

// A file that the standard reading accepts gives the same statements with the lenient reading
// on, but for the payees and descriptions of the default reading, unless the lenient reading says
// what it changed in a warning of its own: over the real exports and over generated files, in both
// date orders, inverted or not.
TEST(CSVLenience, NeverChangesAFileTheStrictReadingAccepts)
{
    // The corpus files, possibly none, followed by the generated ones, so this test runs even
    // without a corpus.
    std::vector<fs::path> files = TestCorpus::files("csv");
    // Generated files are written into a scratch folder named for this test.
    const TestSupport::ScratchFolder generated("csv-differential");
    // Layouts in several languages and delimiters, with and without direction or balance columns.
    const std::vector<std::string> headers = {"Date,Description,Amount",
                                              "Datum;Omschrijving;Bedrag",
                                              "Date;Description;Debit;Credit;Balance",
                                              "Buchungstag;Verwendungszweck;Betrag",
                                              "Date,Description,Amount,Transaction Type",
                                              "Details,Date,Description,Amount",
                                              "Posting Date\tPayee\tAmount (EUR)\tCurrency",
                                              "Date,Name,Amount,Af Bij"};
    // Ambiguous, day-first-only, month-first-only, ISO, compact, timed, named-month, impossible
    // (31/02) and empty dates.
    const std::vector<std::string> dates = {"03/04/2024", "13/04/2024", "04/13/2024",
                                            "2024-04-03", "20240403",   "2024-04-03 10:00",
                                            "3 Apr 2024", "31/02/2024", ""};
    const std::vector<std::string> words = {"debit", "CR", "Af", "Bij", "", "Coffee", "Opening balance"};
    const std::vector<std::string> amounts = {"1.00", "-2,50", "1.234,56", "(3.00)", "", "x", "7.99 DR"};
    // A fixed seed for a linear congruential step that wraps modulo 2^32, so every run writes the
    // same 120 files; pick uses the high bits of the state.
    uint32_t state = 12345;
    const auto pick = [&state](const std::vector<std::string> &from) -> const std::string & {
        state = state * 1103515245u + 12345u;
        return from[(state >> 16) % from.size()];
    };
    for (int n = 0; n < 120; ++n) {
        const std::string &header = pick(headers);
        // Semicolon wins if present, then tab, then comma.
        const char delimiter = header.find(';') != std::string::npos    ? ';'
                               : header.find('\t') != std::string::npos ? '\t'
                                                                        : ',';
        // Fields per row: "Date;Description;Debit;Credit;Balance" has four semicolons, so width 5.
        const size_t width = static_cast<size_t>(std::count(header.begin(), header.end(), delimiter)) + 1;
        // Every fifth file (n = 0, 5, 10, ...), 24 of 120, has no header line.
        std::string text = n % 5 == 0 ? "" : header + "\n";
        for (int line = 0; line < 4; ++line) {
            // Each row is a date, then a word for each odd field and an amount for each even one,
            // whatever the header says, so many files are rejected by the strict reading.
            text += pick(dates);
            for (size_t field = 1; field < width; ++field)
                text += delimiter + (field % 2 ? pick(words) : pick(amounts));
            text += "\n";
        }
        files.push_back(generated.write("generated-" + std::to_string(n) + ".csv", text));
    }
    int accepted = 0;
    for (const fs::path &path : files) {
        SCOPED_TRACE(path.filename().string());
        // Four readings per file: both explicit date orders, each inverted and not.
        for (DateOrder order : {DateOrder::monthFirst, DateOrder::dayFirst}) {
            for (bool invert : {false, true}) {
                const ImportResult strict = loadStatements({path}, order, invert, Leniency::strict);
                // Only readings that the strict mode accepts are compared.
                if (!strict.errors.empty())
                    continue;
                ++accepted;
                const ImportResult lenient = loadStatements({path}, order, invert, Leniency::lenient);
                // The lenient reading must accept whatever the strict one accepts.
                ASSERT_TRUE(lenient.errors.empty());
                ASSERT_FALSE(lenient.statements.empty());
                const std::vector<std::string> &strictWarnings = strict.statements[0].warnings;
                // True when the lenient first statement carries a warning the strict first
                // statement lacks; then the lenient reading has said what it changed, and the
                // comparison is skipped.
                const bool told =
                    std::ranges::any_of(lenient.statements[0].warnings, [&](const std::string &w) {
                        return std::ranges::find(strictWarnings, w) == strictWarnings.end();
                    });
                if (told)
                    continue;
                // Otherwise both must split the file into the same statements, row by row.
                ASSERT_EQ(lenient.statements.size(), strict.statements.size());
                for (size_t i = 0; i < strict.statements.size(); ++i) {
                    const std::vector<BankRow> &lenientRows = lenient.statements[i].rows;
                    const std::vector<BankRow> &strictRows = strict.statements[i].rows;
                    ASSERT_EQ(lenientRows.size(), strictRows.size());
                    for (size_t row = 0; row < strictRows.size(); ++row) {
                        EXPECT_EQ(lenientRows[row].date, strictRows[row].date);
                        EXPECT_EQ(lenientRows[row].cents, strictRows[row].cents);
                        EXPECT_EQ(lenientRows[row].reference, strictRows[row].reference);
                        // The description is compared only where the lenient reading found no
                        // payee, since a payee may change it.
                        if (lenientRows[row].payee.empty())
                            EXPECT_EQ(lenientRows[row].description, strictRows[row].description);
                    }
                    // The intake's note on a statement of one sign belongs to the default reading.
                    std::vector<std::string> warnings = lenient.statements[i].warnings;
                    // std::erase removes every copy of that note, so what remains must equal the
                    // strict warnings exactly and in order.
                    if (const std::optional<std::string> note = oneSignWarning(strict.statements[i], invert))
                        std::erase(warnings, *note);
                    EXPECT_EQ(warnings, strict.statements[i].warnings);
                    EXPECT_EQ(lenient.statements[i].opening, strict.statements[i].opening);
                    EXPECT_EQ(lenient.statements[i].closing, strict.statements[i].closing);
                    EXPECT_EQ(lenient.statements[i].account, strict.statements[i].account);
                    EXPECT_EQ(lenient.statements[i].currency, strict.statements[i].currency);
                }
            }
        }
    }
    // More than 40 accepted readings, counting each order and invert separately, so the
    // differential check can't pass on a handful of files.
    EXPECT_GT(accepted, 40);
}
