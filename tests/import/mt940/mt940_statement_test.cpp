#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/mt940/mt940_statement.h"
#include "model/ostrel_error.h"

namespace {

// The message of the OstrelError that parsing `text` throws, or "" when it does not throw.
std::string failureOf(std::string_view text)
{
    try {
        MT940Statement::parse(text);
    } catch (const OstrelError &error) {
        return error.what();
    }
    return {};
}

// One statement around a single :61: line, so the line's own reading can be checked.
BankRow onlyRow(const std::string &statementLine)
{
    const std::vector<Statement> statements =
        MT940Statement::parse(":20:REF\n:25:ACC\n:61:" + statementLine + "\n:62F:C240131EUR1,00");
    EXPECT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements.at(0).rows.size(), 1u);
    return statements.at(0).rows.at(0);
}

}  // namespace

TEST(MT940Statement, ReadsStatementLinesSignsAndReferences)
{
    struct Case {
        const char *line;
        int64_t cents;
        const char *description;
        const char *reference;
    };
    const Case cases[] = {
        {"2401150115RC100,00NTRFNONREF//B123", -10000, "NTRF", "B123"},  // reversal of a credit goes out
        {"2401150115RD100,00NTRFNONREF//B123", 10000, "NTRF", "B123"},
        {"2401150115C100,00NTRFNONREF//B123", 10000, "NTRF", "B123"},
        {"240115C5,NMSCnotprovided", 500, "NMSC", ""},
        {"240115C5,NMSCAB-77", 500, "NMSC", "AB-77"},
        {"240115D1,5NTRFREF1//BANK2//X", -150, "NTRF", "BANK2"},
        {"240115DR0,5S202 own ref", -50, "S202", " own ref"},  // R is a funds code here; reference untrimmed
        {"240115C1,00NTRFREF//", 100, "NTRF", ""},
        {"240115C1,00NTRF", 100, "NTRF", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const BankRow row = onlyRow(c.line);
        EXPECT_EQ(row.date, "2024-01-15");
        EXPECT_EQ(row.cents, c.cents);
        EXPECT_EQ(row.description, c.description);
        EXPECT_EQ(row.reference, c.reference);
    }
}

TEST(MT940Statement, RefusesUnreadableLinesWithTheirLineNumber)
{
    struct Case {
        const char *text;
        const char *message;
    };
    const Case cases[] = {
        {":20:A\n:61:240115D1,234NTRF", "MT940 line 2 has an invalid transaction."},
        {":20:A\n\n:61:240230D1,00NTRF", "MT940 line 3 has an invalid transaction."},
        {":20:A\n:61:240115D1234567890123,00NTRF", "MT940 line 2 has an invalid transaction."},
        {":20:A\n:61:240115X1,00NTRF", "MT940 line 2 has an invalid transaction."},
        {":20:A\n:60F:C240101EUR1,00\n:62F:C240131USD2,00", "MT940 line 3 has an invalid balance or currency."},
        {":60F:C240230EUR1,00", "MT940 line 1 has an invalid balance or currency."},
        {":60F:C240101EUR1,000", "MT940 line 1 has an invalid balance or currency."},
        {":62M:C240101EUR99999999999999,00", "MT940 line 1 has an invalid balance or currency."},
        {":62F:C240101eur1,00", "MT940 line 1 has an invalid balance or currency."},
        // CR LF, CR, VT and the Unicode separators each end one line; blank lines count.
        {":20:A\r\n:25:B\r\n\r\n:61:bad", "MT940 line 4 has an invalid transaction."},
        {":20:A\r:25:B\v\f\xE2\x80\xA8\xC2\x85\xE2\x80\xA9:61:bad", "MT940 line 7 has an invalid transaction."},
        {":20:A\n:25:B\n:28C:1", "No MT940 statement was found."},
        {"", "No MT940 statement was found."},
        {"{1:F01}{2:I940}{4:\n-}", "No MT940 statement was found."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(failureOf(c.text), c.message);
    }
}

TEST(MT940Statement, JoinsInformationLinesOntoTheirRow)
{
    const std::vector<Statement> statements = MT940Statement::parse(
        ":20:X\n"
        ":61:240115C1,00NTRF\n"
        ":86:  Payment from\n"
        "  ACME Ltd  \n"
        "invoice 7\n"
        "-\n"
        "-}\n"
        ":61:240116C2,00NMSC\n"
        ":86:first\n"
        ":86:second\n"
        ":61:240117C3,00NCHK\n"
        ":86:\n"
        "line one\n"
        "line two\n"
        ":61:240118C4,00NTRF\n"
        "supplementary details\n"
        ":62F:C240131EUR10,00\n"
        ":86:after the balance\n"
        "more text\n");
    ASSERT_EQ(statements.size(), 1u);
    const std::vector<BankRow> &rows = statements[0].rows;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].description, "Payment from ACME Ltd invoice 7");
    EXPECT_EQ(rows[1].description, "second");
    EXPECT_EQ(rows[2].description, "NCHK line one line two");
    EXPECT_EQ(rows[3].description, "NTRF");
}

TEST(MT940Statement, SplitsStatementsAtEachTransactionReference)
{
    const std::vector<Statement> statements = MT940Statement::parse(
        ":20:FIRST\n"
        ":25:NL91ABNA0417164300\n"
        ":60F:D240101EUR10,5\n"
        ":61:240102D1,00NTRF\n"
        ":60M:C240101EUR11,\n"
        ":62F:C240131EUR2,00\n"
        ":62M:C240131EUR3,00\n"
        ":20:EMPTY\n"
        ":25:dropped\n"
        ":20:SECOND\n"
        ":25P:not an account\n"
        ":61:240103C5,00NTRF\n"
        ":20:THIRD\n"
        ":25:\n"
        ":60F:C240101USD1,00\n"
        ":61:240104C6,00NTRF\n"
        ":64:C240131USD9,00\n");
    ASSERT_EQ(statements.size(), 3u);
    EXPECT_EQ(statements[0].account, "NL91ABNA0417164300");
    EXPECT_EQ(statements[0].currency, "EUR");
    EXPECT_EQ(statements[0].opening, 1100);  // the last opening of a statement counts
    EXPECT_EQ(statements[0].closing, 300);
    EXPECT_EQ(statements[0].rows.size(), 1u);
    // A statement without balances has no currency and gets no warning unless it is the last.
    EXPECT_EQ(statements[1].account, "");
    EXPECT_EQ(statements[1].currency, "");
    EXPECT_FALSE(statements[1].opening);
    EXPECT_TRUE(statements[1].warnings.empty());
    EXPECT_EQ(statements[2].currency, "USD");
    EXPECT_EQ(statements[2].opening, 100);
    EXPECT_FALSE(statements[2].closing);
    EXPECT_TRUE(statements[2].warnings.empty());
    for (const Statement &statement : statements)
        EXPECT_EQ(statement.rows.size(), 1u);
}

TEST(MT940Statement, WarnsWhenTheLastStatementHasNoLedgerBalance)
{
    const std::vector<Statement> warned = MT940Statement::parse(
        ":20:A\n:61:240102C1,00NTRF\n:20:B\n:61:240103C1,00NTRF");
    ASSERT_EQ(warned.size(), 2u);
    EXPECT_TRUE(warned[0].warnings.empty());
    EXPECT_EQ(warned[1].warnings, std::vector<std::string>{"MT940 has no opening or closing ledger balance."});

    // Without any :20: line there is no transaction reference, and so no warning.
    const std::vector<Statement> silent = MT940Statement::parse(":61:240102C1,00NTRF");
    ASSERT_EQ(silent.size(), 1u);
    EXPECT_TRUE(silent[0].warnings.empty());
}

TEST(MT940Statement, SurvivesHugeLinesAndNumbers)
{
    const std::string longText(1 << 20, 'x');
    const std::vector<Statement> statements =
        MT940Statement::parse(":20:A\n:61:240102C1,00NTRF" + longText + "\n:86:" + longText + "\n" + longText);
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].rows[0].reference, longText);
    EXPECT_EQ(statements[0].rows[0].description.size(), 2 * longText.size() + 1);

    EXPECT_EQ(failureOf(":61:240102C" + std::string(100000, '9') + ",00NTRF"),
              "MT940 line 1 has an invalid transaction.");
    EXPECT_EQ(failureOf(":60F:C240101EUR" + std::string(100000, '9') + ","),
              "MT940 line 1 has an invalid balance or currency.");
}
