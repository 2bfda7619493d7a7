/*
 * Tests reading CSV text under an explicit CSVMapping, which gives each column a role and sets
 * options: delimiter, decimal mark, date order or pattern, sign rule, direction words, skip rules,
 * header lines and encoding. Two helpers build a mapping from a role list and turn a thrown
 * OstrelError into its message. The cases check several things: the first row's ISO date, joined
 * description and cents; how rows split into statements by account; the warnings gathered on each
 * statement; the exact messages that refuse impossible mappings; and that a guessed mapping reads
 * the file it was guessed from.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "import/csv/csv_mapping.h"
#include "model/ostrel_error.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using enum CSVRole;

// Only the roles are set; every other option keeps CSVMapping's default, so each case below
// differs from the plain reading only in the fields it assigns.
CSVMapping mapping(std::vector<CSVRole> roles)
{
    CSVMapping result;
    result.roles = std::move(roles);
    return result;
}

// Runs the parse only for its failure. It returns the OstrelError's message, or "read" when
// parsing succeeded, so comparing against an expected message also fails when nothing is thrown;
// other exception types pass through.
std::string messageOf(std::string_view text, const CSVMapping &mapping)
{
    try {
        CSVStatement::parseMapped(text, mapping);
    } catch (const OstrelError &error) {
        return error.what();
    }
    return "read";
}

// Each option changes exactly what it says: one text per case, its first row's date,
// description and cents.
TEST(CSVMapped, ReadsEveryRoleAndOption)
{
    // One input text, the mapping to read it with, and what its single row must hold; an empty
    // date marks a case whose reading must be refused instead.
    struct Case {
        const char *name;
        std::string text;
        CSVMapping mapping;
        std::string date;
        std::string description;
        int64_t cents;
    };
    // With ';' between fields and a decimal comma, '.' groups thousands: "-1.234,56" becomes
    // -123456 cents.
    CSVMapping semicolonComma = mapping({date, description, amount});
    semicolonComma.delimiter = ';';
    semicolonComma.decimal = CSVDecimal::comma;
    // The pattern lets "20091224120000[0:GMT]" read as 2009-12-24 with the time after the day
    // dropped; the same text under a default date is refused, as the "pattern with a time" case
    // shows.
    CSVMapping pattern = mapping({date, amount, description});
    pattern.datePattern = "yyyyMMdd";
    CSVMapping patternNoTime = pattern;
    patternNoTime.ignoreTime = false;
    CSVMapping monthFirst = mapping({date, description, amount});
    monthFirst.dateOrder = CSVDateOrder::monthFirst;
    CSVMapping yearFirst = mapping({date, description, amount});
    yearFirst.dateOrder = CSVDateOrder::yearFirst;
    CSVMapping shortYear = mapping({date, description, amount});
    shortYear.datePattern = "dd.MM.yy";
    CSVMapping monthName = mapping({date, description, amount});
    monthName.datePattern = "d MMM yyyy";
    // A direction word overrides the written sign, and matching ignores case: "af" with 12.00
    // gives -1200, and "BIJ" with -12.00 gives 1200.
    CSVMapping direction = mapping({date, description, amount, CSVRole::direction});
    direction.outWords = {"Af"};
    direction.inWords = {"Bij"};
    // With Debit and Credit columns the direction word does not change anything: "CR" beside a
    // debit of 12.00 still gives -1200, and "DR" beside a credit of -12.00 still gives 1200.
    CSVMapping directedDebitCredit = mapping({date, description, debit, credit, CSVRole::direction});
    directedDebitCredit.outWords = {"DR"};
    directedDebitCredit.inWords = {"CR"};
    // Inverted flips a single amount (12.00 to -1200), and card reads a positive single amount as
    // money out (also -1200). With debit and credit columns, card leaves a debit of 12.00 at
    // -1200, while inverted turns it into +1200.
    CSVMapping inverted = mapping({date, description, amount});
    inverted.sign = CSVSign::inverted;
    CSVMapping card = mapping({date, description, amount});
    card.sign = CSVSign::card;
    CSVMapping cardDebitCredit = mapping({date, description, debit, credit});
    cardDebitCredit.sign = CSVSign::card;
    CSVMapping invertedDebitCredit = cardDebitCredit;
    invertedDebitCredit.sign = CSVSign::inverted;
    // The two lines above the header ("Account 123", "Exported today") are passed over before the
    // header is read.
    CSVMapping preamble = mapping({date, description, amount});
    preamble.linesBeforeHeader = 2;
    CSVMapping noHeader = mapping({date, description, amount});
    noHeader.hasHeader = false;
    // Without quoting, quote characters are plain text, so a field that opens with a quote keeps
    // it, and a field with inner quotes keeps only its inner quotes, not its outer pair.
    CSVMapping unquoted = mapping({date, description, amount});
    unquoted.quoting = CSVQuoting::none;
    // The point-decimal amount is quoted in its text because its grouping comma is also the field
    // delimiter.
    CSVMapping pointDecimal = mapping({date, description, amount});
    pointDecimal.decimal = CSVDecimal::point;

    // Under the default mapping "05/03/2024" and "05/03/2024 10:15" both read day first, as
    // 2024-03-05. Several description columns are joined with " - " in column order; ignored
    // columns and empty parts are left out. A payee column alone supplies the description.
    const std::vector<Case> cases = {
        {"plain", "D,T,A\n2024-03-05,Coffee,-4.50\n", mapping({date, description, amount}), "2024-03-05",
         "Coffee", -450},
        {"comma decimals and groups", "D;T;A\n05.03.2024;Rent;-1.234,56\n", semicolonComma, "2024-03-05",
         "Rent", -123456},
        {"point decimals and groups", "D,T,A\n05/03/2024,Rent,\"-1,234.56\"\n", pointDecimal, "2024-03-05",
         "Rent", -123456},
        {"pattern with a time", "id,amount,memo\n20091224120000[0:GMT],-10.00,Gift\n",
         mapping({date, amount, description}), "", "", 0},
        {"pattern, time ignored", "D,A,T\n20091224120000[0:GMT],-10.00,Gift\n", pattern, "2009-12-24", "Gift",
         -1000},
        {"month first", "D,T,A\n03/05/2024,Tea,-2.00\n", monthFirst, "2024-03-05", "Tea", -200},
        {"day first with a time", "D,T,A\n05/03/2024 10:15,Tea,-2.00\n", mapping({date, description, amount}),
         "2024-03-05", "Tea", -200},
        {"year first", "D,T,A\n2024/03/05,Tea,-2.00\n", yearFirst, "2024-03-05", "Tea", -200},
        {"two-digit year", "D,T,A\n05.03.24,Tea,-2.00\n", shortYear, "2024-03-05", "Tea", -200},
        {"month name", "D,T,A\n5 Mar 2024,Tea,-2.00\n", monthName, "2024-03-05", "Tea", -200},
        {"descriptions joined", "D,Type,Name,Purpose,A\n2024-03-05,Card,Shop,Bread,-3.00\n",
         mapping({date, description, ignored, description, amount}), "2024-03-05", "Card - Bread", -300},
        {"empty description parts left out", "D,Type,Purpose,A\n2024-03-05,,Bread,-3.00\n",
         mapping({date, description, description, amount}), "2024-03-05", "Bread", -300},
        {"payee alone describes", "D,Name,A\n2024-03-05,Shop,-3.00\n", mapping({date, payee, amount}),
         "2024-03-05", "Shop", -300},
        {"debit and credit", "D,T,Out,In\n2024-03-05,Fee,12.00,\n",
         mapping({date, description, debit, credit}), "2024-03-05", "Fee", -1200},
        {"direction out", "D,T,A,Dir\n2024-03-05,Fee,12.00,af\n", direction, "2024-03-05", "Fee", -1200},
        {"direction in", "D,T,A,Dir\n2024-03-05,Pay,-12.00,BIJ\n", direction, "2024-03-05", "Pay", 1200},
        {"a direction word leaves the debit column's sign", "D,T,Out,In,Dir\n2024-03-05,Fee,12.00,,CR\n",
         directedDebitCredit, "2024-03-05", "Fee", -1200},
        {"a direction word leaves the credit column's sign", "D,T,Out,In,Dir\n2024-03-05,Pay,,-12.00,DR\n",
         directedDebitCredit, "2024-03-05", "Pay", 1200},
        {"inverted", "D,T,A\n2024-03-05,Fee,12.00\n", inverted, "2024-03-05", "Fee", -1200},
        {"card single amount", "D,T,A\n2024-03-05,Shop,12.00\n", card, "2024-03-05", "Shop", -1200},
        {"card keeps debit and credit", "D,T,Out,In\n2024-03-05,Shop,12.00,\n", cardDebitCredit, "2024-03-05",
         "Shop", -1200},
        {"inverted debit and credit", "D,T,Out,In\n2024-03-05,Shop,12.00,\n", invertedDebitCredit,
         "2024-03-05", "Shop", 1200},
        {"lines above the header", "Account 123\nExported today\nD,T,A\n2024-03-05,Tea,-2.00\n", preamble,
         "2024-03-05", "Tea", -200},
        {"no header", "2024-03-05,Tea,-2.00\n", noHeader, "2024-03-05", "Tea", -200},
        {"quotes inside fields", "D,T,A\n2024-03-05,\"UAB \"Naktida\"\",-2.00\n", unquoted, "2024-03-05",
         "UAB \"Naktida\"", -200},
        {"a lone quote is text", "D,T,A\n2024-03-05,\"Tea,-2.00\n", unquoted, "2024-03-05", "\"Tea", -200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the "pattern with a time" case has no expected date: without datePattern its one
        // row has no valid date, so no row is left and parseMapped throws.
        if (c.date.empty()) {
            // Without the pattern, the long date is no date: the row is refused.
            EXPECT_EQ(messageOf(c.text, c.mapping), "No valid transactions were found in the CSV.");
            continue;
        }
        // No case has an account column, so a successful reading yields exactly one statement
        // holding the single data row.
        const std::vector<Statement> statements = CSVStatement::parseMapped(c.text, c.mapping);
        ASSERT_EQ(statements.size(), 1u);
        ASSERT_EQ(statements[0].rows.size(), 1u);
        const BankRow &row = statements[0].rows[0];
        EXPECT_EQ(row.date, c.date);
        EXPECT_EQ(row.description, c.description);
        EXPECT_EQ(row.cents, c.cents);
    }
}

// Rows are grouped into statements by their account column, in the order each account first
// appears: DE01's two rows form statements[0] and DE02's one row statements[1]. The currency is
// upper-cased ("eur" becomes "EUR"), and the description comes from Memo, not from Payee.
TEST(CSVMapped, ReadsPayeeReferenceAccountAndCurrency)
{
    const std::string text = "Date,Payee,Ref,Amount,Account,Cur,Memo\n"
                             "2024-03-05,Shop,R1,-3.00,DE01,eur,Bread\n"
                             "2024-03-06,Firm,R2,100.00,DE01,EUR,Salary\n"
                             "2024-03-06,Other,R3,5.00,DE02,USD,Refund\n";
    const std::vector<Statement> statements = CSVStatement::parseMapped(
        text, mapping({date, payee, reference, amount, account, currency, description}));
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0].account, "DE01");
    EXPECT_EQ(statements[0].currency, "EUR");
    ASSERT_EQ(statements[0].rows.size(), 2u);
    EXPECT_EQ(statements[0].rows[0].payee, "Shop");
    EXPECT_EQ(statements[0].rows[0].reference, "R1");
    EXPECT_EQ(statements[0].rows[0].description, "Bread");
    EXPECT_EQ(statements[1].account, "DE02");
    EXPECT_EQ(statements[1].currency, "USD");
    EXPECT_EQ(statements[1].rows[0].cents, 500);
}

TEST(CSVMapped, SkipsRecordsByRuleAndSaysSo)
{
    CSVMapping rules = mapping({date, description, amount, ignored});
    rules.skip = {{3, "Pending"}};
    const std::string text = "D,T,A,State\n"
                             "2024-03-05,Tea,-2.00,Booked\n"
                             "2024-03-06,Cake,-3.00,pending\n"
                             "2024-03-07,Bun,-1.00,PENDING\n"
                             "2024-03-08,Bad,x,Booked\n";
    const std::vector<Statement> statements = CSVStatement::parseMapped(text, rules);
    ASSERT_EQ(statements.size(), 1u);
    ASSERT_EQ(statements[0].rows.size(), 1u);
    EXPECT_THAT(statements[0].warnings,
                ElementsAre("2 records were skipped because column 4 holds \"Pending\".",
                            "CSV row 5 skipped because its date or amount is invalid."));
}

TEST(CSVMapped, RowNumbersCountTheLinesAboveTheHeader)
{
    CSVMapping above = mapping({date, description, amount});
    above.linesBeforeHeader = 3;
    const std::string text = "Bank\nAccount 1\n\nD,T,A\n2024-03-05,Tea,-2.00\n2024-13-45,Bad,-1.00\n";
    const std::vector<Statement> statements = CSVStatement::parseMapped(text, above);
    EXPECT_THAT(statements[0].warnings,
                ElementsAre("CSV row 6 skipped because its date or amount is invalid."));
}

TEST(CSVMapped, ChecksAmountsAgainstTheBalanceColumn)
{
    const std::string text = "D,T,A,Bal\n"
                             "Opening balance,,,100.00\n"
                             "2024-03-05,Tea,-2.00,98.00\n"
                             "2024-03-06,Cake,-3.00,90.00\n";
    const std::vector<Statement> statements =
        CSVStatement::parseMapped(text, mapping({date, description, amount, balance}));
    ASSERT_EQ(statements[0].rows.size(), 2u);
    EXPECT_EQ(statements[0].opening, 10000);
    EXPECT_EQ(statements[0].closing, 9000);
    EXPECT_THAT(
        statements[0].warnings,
        ElementsAre("The amount of CSV row 4 does not match the change in the balance column.",
                    "Read leniently: the statement's opening and closing balances were taken from the "
                    "balance column."));
}

// Each mapping breaks exactly one rule against the three-column text. Column numbers in messages
// are one-based (skip index 9 reads "column 10"). The header-less mapping measures against the
// first record, not a header. The 5 passed lines exceed the text's 2 lines.
TEST(CSVMapped, RefusesMappingsThatCannotApply)
{
    CSVMapping wide = mapping({date, description, ignored, ignored, amount});
    CSVMapping wideRule = mapping({date, description, amount});
    wideRule.skip = {{9, "x"}};
    CSVMapping noWords = mapping({date, description, amount, CSVRole::direction});
    CSVMapping badPattern = mapping({date, description, amount});
    badPattern.datePattern = "dd.MM";
    CSVMapping noHeader = mapping({date, description, ignored, ignored, amount});
    noHeader.hasHeader = false;
    CSVMapping tooManyLines = mapping({date, description, amount});
    tooManyLines.linesBeforeHeader = 5;
    const std::string text = "D,T,A\n2024-03-05,Tea,-2.00\n";
    const struct {
        CSVMapping mapping;
        std::string message;
    } cases[] = {
        {mapping({ignored, description, amount}), "The mapping needs a Date column."},
        {mapping({date, description}), "The mapping needs an Amount column, or Debit and Credit columns."},
        {mapping({date, amount, amount}),
         "The mapping gives two columns the role Amount; choose one of them."},
        {mapping({date, amount, debit}),
         "The mapping needs either an Amount column or Debit and Credit columns, not both."},
        {wide, "The mapping reads column 5, but the file's header has only 3 columns."},
        {wideRule, "The mapping reads column 10, but the file's header has only 3 columns."},
        {noHeader, "The mapping reads column 5, but the file's first record has only 3 columns."},
        {noWords, "The Direction column needs the words that mean money out and money in."},
        {badPattern, "The date pattern \"dd.MM\" needs a day (d), a month (M) and a year (y)."},
        {tooManyLines, "The mapping passes over 5 lines, but the file has no records below them."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(messageOf(text, c.mapping), c.message);
    }
}

// The bytes are decoded from the named encoding, and the description is compared as UTF-8 bytes;
// an encoding name that is not recognised throws OstrelError instead of reading.
TEST(CSVMapped, DecodesTheChosenEncoding)
{
    CSVMapping cyrillic = mapping({date, description, amount});
    cyrillic.encoding = "KOI8-R";
    // "Чай" in KOI8-R.
    const std::string bytes = "D,T,A\n2024-03-05,\xFE\xC1\xCA,-2.00\n";
    const std::vector<Statement> statements = CSVStatement::parseMappedBytes(bytes, cyrillic);
    EXPECT_EQ(statements[0].rows[0].description, "\xD0\xA7\xD0\xB0\xD0\xB9");
    cyrillic.encoding = "no-such-encoding";
    EXPECT_THROW(CSVStatement::parseMappedBytes(bytes, cyrillic), OstrelError);
}

// guessedMapping returns no value when it cannot guess. Here the German header after one preamble
// line yields ';', one passed line, the roles, a decimal comma and day-first dates. The
// header-less '|' text reads month first, since "25" and "26" cannot be months.
TEST(CSVMapped, GuessesAKnownHeaderAndAHeaderlessLayout)
{
    const std::optional<CSVMapping> known = CSVStatement::guessedMapping(
        "Bank export\nBuchungstag;Verwendungszweck;Betrag\n05.03.2024;Tea;-2,00\n");
    ASSERT_TRUE(known);
    EXPECT_EQ(known->delimiter, ';');
    EXPECT_EQ(known->linesBeforeHeader, 1u);
    EXPECT_THAT(known->roles, ElementsAre(date, description, amount));
    EXPECT_EQ(known->decimal, CSVDecimal::comma);
    EXPECT_EQ(known->dateOrder, CSVDateOrder::dayFirst);

    const std::optional<CSVMapping> bare =
        CSVStatement::guessedMapping("03/25/2024|Tea|-2.00\n03/26/2024|Cake|-3.50\n03/27/2024|Bun|-1.00\n");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->delimiter, '|');
    EXPECT_FALSE(bare->hasHeader);
    EXPECT_THAT(bare->roles, ElementsAre(date, description, amount));
    EXPECT_EQ(bare->dateOrder, CSVDateOrder::monthFirst);
    // What is guessed reads the file.
    EXPECT_EQ(CSVStatement::parseMapped("03/25/2024|Tea|-2.00\n", *bare)[0].rows[0].date, "2024-03-25");
}

}  // namespace
