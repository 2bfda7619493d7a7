/*
 * Tests CSVStatement: how header cells become keys, how columns are chosen from those keys, how
 * balance lines are recognised, how amount cells are read, and how whole CSV texts parse into a
 * Statement or fail with one message. Several tests check a hand-written routine against a
 * reference (an OstrelPattern regex or OstrelValue::parseAmount) over inputs drawn from a fixed
 * seed, so any failure can be reproduced. Parse cases compare rows, warnings and the opening and
 * closing balances. Failure cases compare the exact OstrelError message.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "import/csv/csv_reading.h"
#include "import/csv/csv_statement.h"
#include "model/ostrel_error.h"
#include "support/expect_message.h"
#include "values/ostrel_value.h"
#include "values/pattern.h"

// Lets gtest show BankRow values in failure output; it prints date, description, cents and
// reference, but not payee.
void PrintTo(const BankRow &row, std::ostream *out)
{
    *out << "{" << row.date << ", " << row.description << ", " << row.cents << ", " << row.reference << "}";
}

namespace {

// A count of zero or less gives an empty string.
std::string repeated(const std::string &text, int times)
{
    std::string result;
    while (times-- > 0)
        result += text;
    return result;
}

// The message for any text in which no usable header or header-less shape is found.
const std::string headerMessage = "CSV needs a Date and Amount header, or Date with Debit and Credit.";

// Runs of punctuation and spaces become a single space, the key is trimmed, and a letter outside
// a-z of two bytes becomes one space ("w hrung").
TEST(CSVHeaderKey, LowersAndCollapsesPunctuation)
{
    const struct {
        std::string cell;
        std::string key;
    } cases[] = {
        {"Transaction Date", "transaction date"},
        {"transaction_date", "transaction date"},
        {"  TRANSACTION-DATE \t", "transaction date"},
        {"Debit (\xC2\xA3)", "debit"},
        {"Amount (EUR)", "amount eur"},
        {"W\xC3\xA4hrung", "w hrung"},
        {"\xE2\x84\xAA"
         "ey",
         "key"},  // the Kelvin sign lowers to k
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(CSVStatement::headerKey(c.cell), c.key);
    }
}

// The hand-written key for ASCII cells against the pattern it stands for.
TEST(CSVHeaderKey, MatchesPatternOnASCII)
{
    // Upper and lower case letters, digits, punctuation and a tab, so that runs of
    // non-alphanumerics occur often.
    const std::string alphabet = "aZz09 _-().\t#/";
    // A fixed seed makes the 5000 cells the same on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 5000; ++round) {
        std::string cell;
        // Lengths cycle from 0 to 11, so the empty cell is tested too.
        for (int n = round % 12; n > 0; --n)
            cell.push_back(alphabet[pick(random)]);
        std::string lower = cell;
        for (char &c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The reference: lower the cell, replace each run outside a-z0-9 with one space, then
        // trim.
        std::string expected = OstrelPattern::replaceAll("[^a-z0-9]+", lower, " ");
        // For an all-space string find_first_not_of returns npos, and min turns that into a full
        // erase.
        expected.erase(0, std::min(expected.find_first_not_of(' '), expected.size()));
        // npos + 1 wraps to 0, so an all-space string is erased whole.
        expected.erase(expected.find_last_not_of(' ') + 1);
        ASSERT_EQ(CSVStatement::headerKey(cell), expected) << cell;
    }
}

TEST(CSVColumns, TakesLeftmostCellOfEachKind)
{
    const CSVColumns columns =
        CSVStatement::columns({"Posting Date", "Payee", "Memo", "Money Out", "Money In", "Running Balance",
                               "Amount (EUR)", "Date", "Account Number", "Currency Code", "Cheque Number"});
    // "Posting Date" at 0 wins over "Date" at 7. With Money Out and Money In present, amount stays
    // at its default although column 6 is "Amount (EUR)".
    EXPECT_EQ(columns, (CSVColumns{.date = 0,
                                   .description = 1,
                                   .reference = 10,
                                   .debit = 3,
                                   .credit = 4,
                                   .balance = 5,
                                   .account = 8,
                                   .currency = 9}));
}

TEST(CSVBalanceText, MatchesBalancePatterns)
{
    // Balance phrases mixed with whitespace, single letters and multi-byte pieces, so
    // concatenations produce near misses around the word boundary.
    const std::vector<std::string> pieces = {"opening balance",
                                             "Beginning Balance",
                                             "BALANCE BROUGHT FORWARD",
                                             "closing balance",
                                             "Ending balance",
                                             "balance carried forward",
                                             " ",
                                             "\t",
                                             "\n",
                                             "x",
                                             "s",
                                             "\xC2\xA0",
                                             "\xC3\x89",
                                             "-",
                                             "e",
                                             "o",
                                             "c",
                                             "\x0B",
                                             "\x1C",
                                             "\xC5\xBF",
                                             "balance",
                                             "opening"};
    std::mt19937 random(11);
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Each text joins one to four pieces.
        for (int n = round % 4; n >= 0; --n)
            text += pieces[pick(random)];
        SCOPED_TRACE(text);
        EXPECT_EQ(CSVStatement::isOpeningBalanceText(text),
                  OstrelPattern::matches(
                      R"(^\s*(opening balance|beginning balance|balance brought forward)\b)", text, true));
        EXPECT_EQ(CSVStatement::isClosingBalanceText(text),
                  OstrelPattern::matches(R"(^\s*(closing balance|ending balance|balance carried forward)\b)",
                                         text, true));
    }
}

struct ParseCase {
    const char *name;
    std::string text;
    // Whether parse is asked to invert the signs of amounts.
    bool invert;
    std::vector<BankRow> rows;
    std::vector<std::string> warnings = {};
    // nullopt means no opening balance is expected; likewise for closing.
    std::optional<int64_t> opening = std::nullopt;
    std::optional<int64_t> closing = std::nullopt;
};

TEST(CSVCellAmount, ReadsAsTheGeneralAmountReadingDoes)
{
    // The usual forms, their near misses, and forms only the general reading knows.
    const std::string table = "-1234.56 1,234.56 -1,234,567.5 0.00 -0 12 012,345.67 999999999999.99 "
                              "9999999999999 1,23 1234,567 1,234, ,123 12. .5 1.234 1.500 +5 5- (5.00) - "
                              "1,234.5x $1.00 99999999999999999999999.99";
    // end is the next space or the text's end, and start moves past it, so the last cell is read
    // and the loop stops.
    for (size_t start = 0, end; start < table.size(); start = end + 1) {
        end = std::min(table.find(' ', start), table.size());
        const std::string cell = table.substr(start, end - start);
        SCOPED_TRACE(cell);
        // The whole results are compared, so both must agree on rejection as well as on the value.
        EXPECT_EQ(CSVReading::cellAmount(cell), OstrelValue::parseAmount(cell));
    }
    const std::string alphabet = "0123456789,.- ";
    std::mt19937 random(29);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 20000; ++round) {
        std::string cell;
        // One to fourteen characters of digits, separators, minus and space.
        for (int n = round % 14; n >= 0; --n)
            cell += alphabet[pick(random)];
        SCOPED_TRACE(cell);
        EXPECT_EQ(CSVReading::cellAmount(cell), OstrelValue::parseAmount(cell));
    }
}

TEST(CSVParse, ReadsDialectsAndColumns)
{
    // In the debit and credit case, amounts come from the columns whatever their sign and the
    // invert flag: C's -10.00 out is -1000, and D's 3.00 in less 1.00 out is 200. In the balance
    // case, the later "brought forward" amount 5.00 sets opening to 500, and the closing line's
    // 101.00 gives 10100. A header key "description long" is no description, so the default
    // "Transaction" is used.
    const ParseCase cases[] = {
        {"semicolon with European amounts",
         "Date;Description;Amount\n2024-01-05;Rent;1.234,56\n",
         false,
         {{"2024-01-05", "Rent", 123456}}},
        {"preamble lines and a bad first record",
         "\xEF\xBB\xBFStatement export\nAccount: 123\n\n"
         "Date,Description,Amount\nsoon,Coffee,1.00\n2024-01-06,Tea,-2.00",
         false,
         {{"2024-01-06", "Tea", -200}},
         {"CSV row 4 skipped because its date or amount is invalid."}},
        {"debit and credit columns ignore signs and invert",
         "Date,Description,Withdrawals,Deposits,Balance\n"
         "2024-01-05,A,10.00,,90.00\n2024-01-06,B,,10.00,100.00\n2024-01-07,C,-10.00,,90.00\n"
         "2024-01-08,D,1.00,3.00,\n",
         true,
         {{"2024-01-05", "A", -1000},
          {"2024-01-06", "B", 1000},
          {"2024-01-07", "C", -1000},
          {"2024-01-08", "D", 200}}},
        {"signed amount", "Date,Description,Amount\n2024-01-05,A,10.00", false, {{"2024-01-05", "A", 1000}}},
        {"signed amount inverted",
         "Date,Description,Amount\n2024-01-05,A,10.00",
         true,
         {{"2024-01-05", "A", -1000}}},
        {"balance lines",
         "Date,Description,Amount,Balance\n"
         ",Opening Balance,,100.00\n"
         ",Balance brought forward,5.00,\n"
         "2024-01-05,Opening balance adjustment,1.00,\n"
         "2024-01-06,Closing balance,,101.00\n",
         false,
         {{"2024-01-05", "Opening balance adjustment", 100}},
         {},
         500,
         10100},
        {"balance line without amount clears the balance",
         "Date,Description,Amount,Balance\n,Opening balance,,100.00\n,Opening balance,,\n2024-01-05,A,1.00,",
         false,
         {{"2024-01-05", "A", 100}}},
        {"balance text from all fields when the description is empty",
         "Note,Date,Amount,Balance\n  Closing balance,,,12.00\n,2024-01-05,1.00,",
         false,
         {{"2024-01-05", "Transaction", 100}},
         {},
         std::nullopt,
         1200},
        {"header-less line", "2024-01-05,Coffee,-3.50", false, {{"2024-01-05", "Coffee", -350}}},
        {"header-less with later records of other shapes",
         "2024-01-05,Coffee,-3.50\n2024-01-06,Tea\nbad,x,1,2",
         false,
         {{"2024-01-05", "Coffee", -350}},
         {"2 rows were skipped because their date or amount is invalid, the first at rows 2 and 3."}},
        {"short records and missing descriptions",
         "Date,Description,Amount,Reference\n2024-01-05,,1.00\n",
         false,
         {{"2024-01-05", "Transaction", 100}}},
        {"reference and trimmed cells",
         "Date,Description,Amount,ID\n 2024-01-05 , Coffee , 1.00 , R1 \n",
         false,
         {{"2024-01-05", "Coffee", 100, "R1"}}},
        {"semicolon header with a comma inside",
         "Date;Description, long;Amount\n2024-01-05;A;1,00\n",
         false,
         {{"2024-01-05", "Transaction", 100}}},
        {"comma split failing in its header records falls to tab",
         "x,\"a b\"c\nDate\tDescription\tAmount\n2024-01-05\tA\t1.00",
         false,
         {{"2024-01-05", "A", 100}}},
        {"multi-line record counts once",
         "Date,Description,Amount\n2024-01-05,\"two\nlines\",1.00\nx,y,z",
         false,
         {{"2024-01-05", "two\nlines", 100}},
         {"CSV row 3 skipped because its date or amount is invalid."}},
    };
    // Each case is parsed month-first; a thrown error fails only that case.
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.name);
        Statement statement;
        try {
            statement = CSVStatement::parse(c.text, DateOrder::monthFirst, c.invert);
        } catch (const OstrelError &error) {
            // Reported with its message, so the loop goes on to the other cases.
            ADD_FAILURE() << error.what();
            continue;
        }
        EXPECT_EQ(statement.rows, c.rows);
        EXPECT_EQ(statement.warnings, c.warnings);
        EXPECT_EQ(statement.opening, c.opening);
        EXPECT_EQ(statement.closing, c.closing);
    }
}

TEST(CSVParse, TakesAccountAndCurrencyFromRecords)
{
    const Statement statement = CSVStatement::parse(
        "Account,Date,Description,Amount,Currency\n123,2024-01-05,A,1.00,usd\n,2024-01-06,B,2.00,USD\n",
        DateOrder::monthFirst, false);
    // The account comes from the record that has one; the empty cell on the second record does not
    // count as a second account.
    EXPECT_EQ(statement.account, "123");
    // "usd" and "USD" are one currency, reported in upper case.
    EXPECT_EQ(statement.currency, "USD");

    const Statement plain =
        CSVStatement::parse("Date,Description,Amount\n2024-01-05,A,1.00\n", DateOrder::monthFirst, false);
    EXPECT_EQ(plain.account, "");
    EXPECT_EQ(plain.currency, "");
}

TEST(CSVParse, ReadsAmbiguousDatesInTheChosenOrder)
{
    const std::string text = "Date,Description,Amount\n03/04/2024,A,1.00\n";
    // 03/04/2024 is 4 March month-first and 3 April day-first.
    EXPECT_EQ(CSVStatement::parse(text, DateOrder::monthFirst, false).rows.at(0).date, "2024-03-04");
    EXPECT_EQ(CSVStatement::parse(text, DateOrder::dayFirst, false).rows.at(0).date, "2024-04-03");
}

TEST(CSVParse, FailsWholeFileWithItsMessage)
{
    const struct {
        const char *name;
        std::string text;
        std::string message;
    } cases[] = {
        {"unknown header words", "Buchungstag;Verwendungszweck;Betrag\n05.01.2024;Miete;-500,00",
         headerMessage},
        {"header-less with four fields", "2024-01-05,Coffee,-3.50,x", headerMessage},
        {"date without money column", "Date,Description\n2024-01-05,A", headerMessage},
        {"header below record 25", repeated("x\n", 25) + "Date,Description,Amount\n2024-01-05,A,1.00",
         headerMessage},
        {"empty text", "", headerMessage},
        {"two accounts", "Date,Description,Amount,Account\n2024-01-05,A,1.00,123\n2024-01-06,B,1.00,456",
         "CSV contains multiple accounts."},
        {"accounts differ in letter case",
         "Date,Description,Amount,Account\n2024-01-05,A,1.00,ab\n2024-01-06,B,1.00,AB",
         "CSV contains multiple accounts."},
        {"two currencies on an invalid record",
         "Date,Description,Amount,Currency\n2024-01-05,A,1.00,USD\nsoon,B,x,EUR",
         "CSV contains multiple currencies."},
        {"no readable dates", "Date,Description,Amount\nsoon,A,1.00\nlater,B,2.00",
         "No valid transactions were found in the CSV."},
        {"only balance lines", "Date,Description,Amount\n,Opening balance,1.00",
         "No valid transactions were found in the CSV."},
        {"reading failure does not try the next delimiter", "Date,Description,Amount\nx;y;z\n2024;A;1",
         "No valid transactions were found in the CSV."},
        {"unclosed quote below the header", "Date,Description,Amount\n2024-01-05,\"A,1.00",
         "CSV has an unclosed quoted field, opened on line 2."},
        // Rows are read as they are split, yet a quoting fault further down still comes first.
        {"unclosed quote below a row the reading refuses",
         "Date,Description,Amount,Account\n2024-01-05,A,1.00,123\n2024-01-06,B,1.00,456\n2024-01-07,\"C,1.00",
         "CSV has an unclosed quoted field, opened on line 4."},
        {"malformed quote below a row the reading refuses",
         "Date,Description,Amount,Account\n2024-01-05,A,1,1\n2024-01-06,B,1,2\n2024-01-07,\"C\"x,1",
         headerMessage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The whole file fails with exactly this message.
        EXPECT_THROW_MSG(CSVStatement::parse(c.text, DateOrder::monthFirst, false), OstrelError, c.message);
    }
}

// Sanitizer builds run unoptimised; a smaller text walks the same paths there.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t hostileSize = 4 * 1024 * 1024;
#else
constexpr size_t hostileSize = 32 * 1024 * 1024;
#endif

TEST(CSVParse, SurvivesHostileText)
{
    // A field of a megabyte, a line of delimiters as long as the largest file, and junk.
    EXPECT_NO_THROW(
        CSVStatement::parse("Date,Description,Amount\n2024-01-05,\"" + std::string(1 << 20, 'x') + "\",1.00",
                            DateOrder::monthFirst, false));
    // 32 MiB of delimiters (4 MiB under the sanitizer) must end in the header message, not a
    // crash.
    EXPECT_THROW_MSG(CSVStatement::parse(std::string(hostileSize, ';'), DateOrder::monthFirst, false),
                     OstrelError, headerMessage);
    std::string junk;
    std::mt19937 random(3);
    // 200000 random 7-bit bytes from a fixed seed.
    for (int i = 0; i < 200000; ++i)
        junk.push_back(static_cast<char>(random() % 128));
    try {
        CSVStatement::parse(junk, DateOrder::monthFirst, false);
        // Reached only if the junk parsed without throwing.
        ADD_FAILURE() << "random bytes were read as a statement";
    } catch (const OstrelError &error) {
        // Junk may fail either at finding a header or at finding valid rows; either message is
        // accepted.
        EXPECT_THAT(error.what(),
                    ::testing::AnyOf(::testing::StrEq(headerMessage),
                                     ::testing::StrEq("No valid transactions were found in the CSV.")));
    }
}

}  // namespace
