// The default reading's mends: what it does to a file that the standard reading takes as
// written, and the warning that says so. Each mend is shown against the standard reading.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/csv/csv_statement.h"
#include "model/ostrel_error.h"
#include "model/sentences.h"
#include "values/date_evidence.h"

namespace {

// The mending reading with the standard header; its third argument is false in every call in this
// file.
std::vector<Statement> mended(const std::string &text, DateOrder order = DateOrder::automatic)
{
    return CSVStatement::readStatements(text, order, false, true);
}

// The lenient reading, which these tests show can read headers in other languages and files
// without a header.
std::vector<Statement> lenient(const std::string &text, DateOrder order = DateOrder::automatic)
{
    return CSVStatement::readStatementsLeniently(text, order, false);
}

// The cents of every row, in the statement's row order, so a whole statement's signs can be
// compared at once.
std::vector<int64_t> amounts(const Statement &statement)
{
    std::vector<int64_t> cents;
    for (const BankRow &row : statement.rows)
        cents.push_back(row.cents);
    return cents;
}

std::vector<std::string> dates(const Statement &statement)
{
    std::vector<std::string> result;
    for (const BankRow &row : statement.rows)
        result.push_back(row.date);
    return result;
}

// The default reading as the intake runs it: the standard header, else the lenient one.
std::vector<Statement> defaultReading(const std::string &text, DateOrder order = DateOrder::automatic)
{
    // Any OstrelError from the mended reading is dropped, and the lenient reading is tried. If
    // both fail, a test failure is recorded and an empty vector comes back, which the callers'
    // size assertions then stop on.
    try {
        return mended(text, order);
    } catch (const OstrelError &) {
    }
    try {
        return lenient(text, order);
    } catch (const OstrelError &error) {
        ADD_FAILURE() << error.what() << " for " << text;
    }
    return {};
}

bool warns(const Statement &statement, const std::string &warning)
{
    // An exact, whole-text match; a warning that only contains the text does not count.
    return std::ranges::find(statement.warnings, warning) != statement.warnings.end();
}

void expectKnownWarnings(const Statement &statement)
{
    // Every warning a statement carries must be listed by KnownMessages::isKnown, so a new warning
    // text fails here until it is added there.
    for (const std::string &warning : statement.warnings)
        EXPECT_PRED1(KnownMessages::isKnown, warning);
}

}  // namespace

TEST(CSVMends, ARepeatedHeaderIsSkippedAndLeavesTheDirectionColumn)
{
    const std::string text = "Date,Description,Amount,Transaction Type\n"
                             "1/2/2024,A,1.00,debit\n1/3/2024,B,2.00,credit\n"
                             "Date,Description,Amount,Transaction Type\n";
    const std::vector<Statement> statements = mended(text);
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(amounts(statements[0]), (std::vector<int64_t>{-100, 200}));
    EXPECT_TRUE(warns(statements[0], "Read leniently: CSV row 4 repeats the header, so it was skipped."));
    expectKnownWarnings(statements[0]);

    // The standard reading takes the repeat as a bad row, which hides the direction column.
    const Statement strict = CSVStatement::parse(text, DateOrder::monthFirst, false);
    // Here the amounts stay as written, 100 and 200, because the direction column is not used once
    // the repeat counts as a bad row.
    EXPECT_EQ(amounts(strict), (std::vector<int64_t>{100, 200}));
    EXPECT_TRUE(warns(strict, "CSV row 4 skipped because its date or amount is invalid."));
}

TEST(CSVMends, AmountsAreCheckedAgainstTheBalanceColumn)
{
    const std::string filled = "Read leniently: the statement's opening and closing balances were taken from "
                               "the balance column.";
    // Opening is the first row's balance less its amount: 9.00 - (-1.00) = 10.00, giving 1000;
    // closing is the last balance. In the newest-first case the oldest row gives the opening
    // instead, and lines labelled as balances are kept without the "filled" note.
    const struct {
        std::string name;
        std::string text;
        std::vector<int64_t> amounts;
        std::optional<int64_t> opening;
        std::optional<int64_t> closing;
        std::vector<std::string> warnings;
    } cases[] = {
        {"agreeing rows, oldest first",
         "Date,Description,Amount,Balance\n2024-01-01,A,-1.00,9.00\n2024-01-02,B,2.00,11.00\n",
         {-100, 200},
         1000,
         1100,
         {filled}},
        {"agreeing rows, newest first",
         "Date,Description,Amount,Balance\n2024-01-02,B,2.00,11.00\n2024-01-01,A,-1.00,9.00\n",
         {200, -100},
         1000,
         1100,
         {filled}},
        {"the statement's own balances are kept",
         "Date,Description,Amount,Balance\n,Opening balance,,10.00\n2024-01-01,A,-1.00,9.00\n"
         "2024-01-02,B,2.00,11.00\n,Closing balance,,11.00\n",
         {-100, 200},
         1000,
         1100,
         {}},
        {"every row agrees only with the opposite sign",
         "Date,Description,Amount,Balance\n2024-01-01,A,1.00,9.00\n2024-01-02,B,-2.00,11.00\n"
         "2024-01-03,C,-1.00,12.00\n",
         {-100, 200, 100},
         1000,
         1200,
         {"Read leniently: every amount disagrees in sign with the change in the balance column, so the "
          "signs were reversed.",
          filled}},
        {"one row disagrees: it is named, nothing is changed",
         "Date,Description,Amount,Balance\n2024-01-01,A,-1.00,9.00\n2024-01-02,B,2.00,11.00\n"
         "2024-01-03,C,5.00,12.00\n",
         {-100, 200, 500},
         1000,
         1200,
         {"The amount of CSV row 4 does not match the change in the balance column.", filled}},
        {"one row disagrees, newest first: the row above is named",
         "Date,Description,Amount,Balance\n2024-01-03,C,5.00,12.00\n2024-01-02,B,2.00,11.00\n"
         "2024-01-01,A,-1.00,9.00\n",
         {500, 200, -100},
         1000,
         1200,
         {"The amount of CSV row 2 does not match the change in the balance column.", filled}},
        {"rows of one day are read in the order their balances agree with",
         "Date,Description,Amount,Balance\n2024-01-05,B,2.00,11.00\n2024-01-05,A,-1.00,9.00\n",
         {200, -100},
         1000,
         1100,
         {filled}},
        {"debit and credit columns are checked too",
         "Date,Description,Debit,Credit,Balance\n2024-01-01,A,1.00,,9.00\n2024-01-02,B,,2.00,10.00\n"
         "2024-01-03,C,,2.00,13.00\n2024-01-04,D,,1.00,14.00\n",
         {-100, 200, 200, 100},
         1000,
         1400,
         {"The amounts of 2 CSV rows do not match the change in the balance column, the first at row 3.",
          filled}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Statement> statements = mended(c.text);
        ASSERT_EQ(statements.size(), 1u);
        EXPECT_EQ(amounts(statements[0]), c.amounts);
        EXPECT_EQ(statements[0].opening, c.opening);
        EXPECT_EQ(statements[0].closing, c.closing);
        EXPECT_EQ(statements[0].warnings, c.warnings);
        expectKnownWarnings(statements[0]);
        // The standard reading reads the amounts as written and says nothing.
        const Statement strict = CSVStatement::parse(c.text, DateOrder::monthFirst, false);
        EXPECT_TRUE(strict.warnings.empty());
    }
}

// Column 3 holds the balances: 100.00 to 1100.00 is +1000.00, matching row 2's column 4, and
// 1100.00 to 600.00 is -500.00, matching row 3. The opening is 100.00 - (-3.50) = 103.50, giving
// 10350, and the closing is 600.00, giving 60000.
TEST(CSVMends, AFileWithoutHeaderWhoseBalanceCameFirstIsTurnedRound)
{
    const std::vector<Statement> statements =
        lenient("2024-01-01,Coffee shop,100.00,-3.50\n2024-01-02,Salary,1100.00,1000.00\n"
                "2024-01-03,Rent,600.00,-500.00\n");
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(amounts(statements[0]), (std::vector<int64_t>{-350, 100000, -50000}));
    EXPECT_EQ(statements[0].opening, 10350);
    EXPECT_EQ(statements[0].closing, 60000);
    EXPECT_TRUE(warns(statements[0],
                      "Read leniently: a file without header (dates from column 1, descriptions "
                      "from column 2, amounts from column 4, balances from column 3)."));
    EXPECT_TRUE(warns(statements[0], "Read leniently: the amounts and balances were the other way round, as "
                                     "the change in balance from row to row shows."));
    expectKnownWarnings(statements[0]);
}

TEST(CSVMends, BalanceLinesInOtherLanguagesAreNeverRows)
{
    const struct {
        std::string name;
        std::string text;
        size_t rows;
        std::optional<int64_t> opening;
        std::optional<int64_t> closing;
    } cases[] = {
        {"Spanish and Italian under a Spanish header",
         "Fecha;Concepto;Importe;Saldo\n;Saldo anterior;;100,00\n02/01/2024;Compra;-10,00;90,00\n"
         ";SALDO FINALE;;90,00\n",
         1, 10000, 9000},
        {"German under an English header",
         "Date,Description,Amount\n,Anfangssaldo,5.00\n2024-01-02,A,1.00\n,Endsaldo,6.00\n", 1, 500, 600},
        {"French, dated, in a description of its own",
         "Date,Description,Amount\n2024-01-01,Solde initial,5.00\n2024-01-02,A,1.00\n2024-01-02,Solde "
         "final,6.00\n",
         1, 500, 600},
        {"Dutch, with text after the phrase on an undated line",
         "Datum;Omschrijving;Bedrag\n;Beginsaldo per 1 januari;5,00\n01-02-2024;A;1,00\n;Eindsaldo;6,00\n", 1,
         500, 600},
        {"undated lines without a description, their phrase in another column",
         "Fecha;Nota;Concepto;Importe;Saldo\n;Saldo anterior;;;100,00\n02/01/2024;;Compra;-10,00;90,00\n"
         ";Saldo final;;;90,00\n",
         1, 10000, 9000},
        {"the longest phrases, dated, written with marks or a currency",
         "Date,Description,Amount\n2024-01-01,Saldo-di-apertura!,5.00\n2024-01-02,A,1.00\n"
         "2024-01-02,Saldo di chiusura (EUR),6.00\n2024-01-03,Saldo di chiusura adj,7.00\n",
         2, 500, 600},
        {"a dated row that only begins like one is a transaction",
         "Date,Description,Amount\n2024-01-01,Saldo anterior ajuste,5.00\n", 1, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each text goes through the fallback chain, so the standard attempt may throw and the
        // lenient one answer.
        const std::vector<Statement> statements = defaultReading(c.text);
        ASSERT_EQ(statements.size(), 1u);
        EXPECT_EQ(statements[0].rows.size(), c.rows);
        EXPECT_EQ(statements[0].opening, c.opening);
        EXPECT_EQ(statements[0].closing, c.closing);
    }
    // The standard reading knows only its English phrases.
    const Statement strict = CSVStatement::parse(
        "Date,Description,Amount\n,Anfangssaldo,5.00\n2024-01-02,A,1.00\n", DateOrder::monthFirst, false);
    EXPECT_EQ(strict.opening, std::nullopt);
    EXPECT_TRUE(warns(strict, "CSV row 2 skipped because its date or amount is invalid."));
}

TEST(CSVMends, EachAccountGetsAStatementInTheOrderItFirstAppears)
{
    const std::string text = "Date,Description,Amount,Account Name,Currency\n2024-01-01,A,1.00,Savings,EUR\n"
                             "2024-01-02,B,2.00,Checking,USD\n2024-01-03,C,3.00,Savings,EUR\n";
    // Savings appears first, so it is statements[0] with rows A and C; Checking is statements[1]
    // with B. Every split statement carries the same warning.
    const std::vector<Statement> statements = mended(text);
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0].account, "Savings");
    EXPECT_EQ(statements[0].currency, "EUR");
    EXPECT_EQ(amounts(statements[0]), (std::vector<int64_t>{100, 300}));
    EXPECT_EQ(statements[1].account, "Checking");
    EXPECT_EQ(statements[1].currency, "USD");
    EXPECT_EQ(amounts(statements[1]), (std::vector<int64_t>{200}));
    const std::string split = "Read leniently: the CSV holds 2 accounts in its account column, each read as "
                              "a statement of its own.";
    EXPECT_TRUE(warns(statements[0], split));
    EXPECT_TRUE(warns(statements[1], split));
    expectKnownWarnings(statements[0]);

    // "Account Name" is no standard name, and the standard account column refuses two accounts.
    const Statement strict = CSVStatement::parse("Date,Description,Amount,Account Name\n2024-01-01,A,1.00,S\n"
                                                 "2024-01-02,B,2.00,C\n",
                                                 DateOrder::monthFirst, false);
    // Both rows land in one statement with no account, since the "Account Name" column is not read
    // as an account at all.
    EXPECT_EQ(strict.rows.size(), 2u);
    EXPECT_EQ(strict.account, "");
    EXPECT_THROW(
        CSVStatement::parse("Date,Description,Amount,Account\n2024-01-01,A,1.00,1\n2024-01-02,B,2.00,2\n",
                            DateOrder::monthFirst, false),
        OstrelError);

    // The lenient reading splits on a German account column ("Konto") just as the mended one does
    // on "Account Name".
    const std::vector<Statement> german =
        lenient("Buchungstag;Verwendungszweck;Betrag;Konto\n02.01.2024;A;1,00;DE1\n03.01.2024;B;2,00;DE2\n");
    ASSERT_EQ(german.size(), 2u);
    EXPECT_EQ(german[0].account, "DE1");
    EXPECT_EQ(german[1].account, "DE2");
}

TEST(CSVMends, ACurrencyInTheAmountHeaderIsTheStatementsCurrency)
{
    const struct {
        std::string text;
        std::string currency;
    } cases[] = {
        {"Date,Description,Amount (EUR)\n2024-01-02,A,1.00\n", "EUR"},
        {"Datum;Omschrijving;Bedrag (EUR)\n02-01-2024;A;1,00\n", "EUR"},
        {"Buchungstag;Verwendungszweck;Betrag in EUR\n02.01.2024;A;1,00\n", "EUR"},
        {"Date,Description,Paid out (\xC2\xA3),Paid in (\xC2\xA3)\n2024-01-02,A,1.00,\n", "GBP"},
        {"Date,Description,Amount (EUR),Currency\n2024-01-02,A,1.00,CHF\n", "CHF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<Statement> statements = defaultReading(c.text);
        ASSERT_EQ(statements.size(), 1u);
        EXPECT_EQ(statements[0].currency, c.currency);
    }
}

// Both readings: the columns of money say the direction, a word elsewhere signs the single amount.
TEST(CSVMends, DebitAndCreditColumnsKeepTheirSignsAgainstADirectionWord)
{
    // With Amount, Debit and Credit all present, the Type word signs only the Amount column. A
    // credit of 5.00 marked "debit" stays +500, a debit of 3.00 marked "credit" stays -300, and an
    // amount of 4.00 marked "debit" becomes -400.
    const std::string text = "Date,Description,Amount,Debit,Credit,Type\n2024-01-02,A,,,5.00,debit\n"
                             "2024-01-03,B,,3.00,,credit\n2024-01-04,C,4.00,,,debit\n";
    for (bool mend : {false, true}) {
        SCOPED_TRACE(mend);
        const std::vector<Statement> statements =
            CSVStatement::readStatements(text, DateOrder::monthFirst, false, mend);
        ASSERT_EQ(statements.size(), 1u);
        EXPECT_EQ(amounts(statements[0]), (std::vector<int64_t>{500, -300, -400}));
    }
}

TEST(CSVMends, DatesNoDateProvesAreReadAsTheFileSuggests)
{
    const struct {
        std::string name;
        std::string text;
        DateOrder order;
        std::string date;
        std::string warning;
    } cases[] = {
        {"dates with full stops", "Date,Description,Amount\n03.01.2024,A,1.00\n", DateOrder::automatic,
         "2024-01-03",
         "CSV dates read day first, as the dates written with full stops suggest; no date proves the order."},
        {"a decimal comma", "Date;Description;Amount\n03/01/2024;A;1,50\n", DateOrder::automatic,
         "2024-01-03", "CSV dates read day first, as the decimal comma suggests; no date proves the order."},
        {"Polish column names", "Data operacji;Opis operacji;Kwota\n03/01/2024;A;-5.00\n",
         DateOrder::automatic, "2024-01-03",
         "CSV dates read day first, as the Polish column names suggest; no date proves the order."},
        {"a currency other than USD", "Date,Description,Amount,Currency\n03/01/2024,A,1.00,GBP\n",
         DateOrder::automatic, "2024-01-03",
         "CSV dates read day first, as the currency GBP suggests; no date proves the order."},
        {"USD", "Date,Description,Amount,Currency\n03/01/2024,A,1.00,USD\n", DateOrder::automatic,
         "2024-03-01", "CSV dates read month first, as the currency USD suggests; no date proves the order."},
        {"no clue at all", "Date,Description,Amount\n03/01/2024,A,1.00\n", DateOrder::automatic, "2024-03-01",
         "CSV dates read month first; no date proves the order."},
        {"an explicit choice", "Date,Description,Amount\n03.01.2024,A,1.00\n", DateOrder::monthFirst,
         "2024-03-01", "CSV dates read month first, as chosen; no date proves the order."},
        {"a proving date outweighs every clue",
         "Date;Description;Amount\n03/01/2024;A;1,50\n01/13/2024;B;1,00\n", DateOrder::automatic,
         "2024-03-01", ""},
        {"a date both orders read alike needs no order", "Date;Description;Amount\n03/03/2024;A;1,50\n",
         DateOrder::automatic, "2024-03-03", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Statement> statements = defaultReading(c.text, c.order);
        ASSERT_EQ(statements.size(), 1u);
        EXPECT_EQ(statements[0].rows.front().date, c.date);
        // When no warning is expected, no proof warning may appear anywhere; when one is expected,
        // it must be the first warning of the statement.
        const bool unproven = std::ranges::any_of(statements[0].warnings, [](const std::string &warning) {
            return warning.ends_with("no date proves the order.");
        });
        if (c.warning.empty())
            EXPECT_FALSE(unproven);
        else
            EXPECT_EQ(statements[0].warnings.front(), c.warning);
        expectKnownWarnings(statements[0]);
    }
    // The standard reading with an explicit order says nothing of proof.
    const Statement strict =
        CSVStatement::parse("Date,Description,Amount\n03.01.2024,A,1.00\n", DateOrder::monthFirst, false);
    EXPECT_EQ(strict.rows.front().date, "2024-03-01");
    EXPECT_TRUE(strict.warnings.empty());
}

TEST(CSVMends, APolishExportReadsItsDatesDayFirst)
{
    // Both dates carry full stops under Polish column names, so they read day first. The decimal
    // comma gives -1250 and 10000, and the Waluta column gives PLN.
    const std::vector<Statement> statements =
        lenient("Data operacji;Opis operacji;Kwota;Waluta\n03.01.2024;Przelew;-12,50;PLN\n"
                "05.01.2024;Wp\xC5\x82"
                "ata;100,00;PLN\n");
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(dates(statements[0]), (std::vector<std::string>{"2024-01-03", "2024-01-05"}));
    EXPECT_EQ(amounts(statements[0]), (std::vector<int64_t>{-1250, 10000}));
    EXPECT_EQ(statements[0].currency, "PLN");
}

TEST(CSVMends, TheBookingDateIsTheRowsDateBesideAValueDate)
{
    const std::string english =
        "Value Date,Transaction Date,Description,Amount\n2024-01-05,2024-01-04,A,1.00\n";
    // The mended reading dates the row by its Transaction Date (2024-01-04), while the standard
    // reading takes the Value Date (2024-01-05). The lenient reading likewise prefers
    // "Buchungstag" to "Valuta".
    EXPECT_EQ(dates(mended(english).front()), std::vector<std::string>{"2024-01-04"});
    EXPECT_EQ(CSVStatement::parse(english, DateOrder::monthFirst, false).rows.front().date, "2024-01-05");
    EXPECT_EQ(dates(lenient("Valuta;Buchungstag;Text;Betrag\n05.01.2024;04.01.2024;A;1,00\n").front()),
              std::vector<std::string>{"2024-01-04"});
    // A value date alone still dates the rows.
    EXPECT_EQ(dates(lenient("Wertstellung;Text;Betrag\n05.01.2024;A;1,00\n").front()),
              std::vector<std::string>{"2024-01-05"});
}

// Both readings: one warning for every skipped row of a kind, however many there are.
TEST(CSVMends, SkippedRowsAreCountedInOneWarning)
{
    std::string text = "Date,Description,Amount\n2024-01-01,A,1.00\n";
    for (int i = 0; i < 1200; ++i)
        text += "x\n";
    for (bool mend : {false, true}) {
        const std::vector<Statement> statements =
            CSVStatement::readStatements(text, DateOrder::monthFirst, false, mend);
        ASSERT_EQ(statements.size(), 1u);
        // The count is written with a thousands separator, and only the first three row numbers
        // are listed, however many rows were skipped.
        const std::string expected =
            "1,200 rows were skipped because their date or amount is invalid, the first at rows 3, 4 and 5.";
        EXPECT_EQ(std::ranges::count(statements[0].warnings, expected), 1);
        EXPECT_PRED1(KnownMessages::isKnown, expected);
    }
    const Statement two = CSVStatement::parse("Date,Description,Amount\n2024-01-01,A,1.00\nx\n,B,2.00\n",
                                              DateOrder::monthFirst, false);
    EXPECT_EQ(two.warnings,
              std::vector<std::string>{
                  "2 rows were skipped because their date or amount is invalid, the first at rows 3 "
                  "and 4."});
}

TEST(DateEvidence, ADecimalCommaWritesOneOrTwoDigitsAfterTheLastComma)
{
    // True when the last comma has a digit before it and one or two digits after it, even with
    // text or a bracket following ("1 234,00 EUR", "(3,00)"). Three digits after it ("1,000",
    // "1,00,000"), none before it (",50"), no comma at all, or an empty string give false.
    for (const char *text : {"12,50", "-1.234,56", "7,5", "1 234,00 EUR", "(3,00)"})
        EXPECT_TRUE(OstrelDateEvidence::hasDecimalComma(text)) << text;
    for (const char *text : {"1,000", "1,234.56", "12.50", ",50", "1,00,000", ""})
        EXPECT_FALSE(OstrelDateEvidence::hasDecimalComma(text)) << text;
}
