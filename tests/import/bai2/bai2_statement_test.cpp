/*
 * Tests BAI2Statement::parse (the standard reading) and parseLenient directly on text joined from
 * record lines. A minimal file of headers, one account, one detail and three trailers is the base
 * that most cases edit. The tests cover how records are cut and numbered by line, and how trailer
 * totals and counts are compared by value into warnings on the statements they cover. They also
 * cover which structural faults throw OstrelError with which message, totals too large for 64
 * bits, and which non-standard forms only the lenient reading accepts with a warning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/bai2/bai2_statement.h"
#include "model/ostrel_error.h"
#include "support/expect_message.h"

namespace {

// The ninth field, 2, is the version number; other tests replace it with 3, 4 or nothing to reach
// the version checks.
const std::string fileHeader = "01,SENDER,RECEIVER,240115,1200,1,,,2/";
const std::string groupHeader = "02,RECEIVER,ORIGINATOR,1,240115,1200,,2/";
// Summary codes 010 and 015 carry 100000 and 150000, which the statement reports as its opening
// and closing balances.
const std::string account = "03,123,USD,010,100000,,,015,150000,,/";
// Type 195 is read as a credit of 50000, and the row keeps B1 as its reference.
const std::string detail = "16,195,50000,0,B1,C1,Deposit/";

// Appends the separator after every line, the last included, so the text ends in a line break
// unless lines is empty.
std::string joined(const std::vector<std::string> &lines, const char *separator = "\n")
{
    std::string text;
    for (const std::string &line : lines)
        text += line + separator;
    return text;
}

// The smallest complete file: one group, one account with two summaries and one detail.
std::vector<std::string> minimalFile()
{
    // The trailer counts include the records they close. The 49 counts 03, 16 and itself, giving
    // 3; the 98 counts 02 to 98, giving 5; the 99 counts all 7. Each total, 300000, is 100000 +
    // 150000 from the summaries plus the detail's 50000.
    return {fileHeader, groupHeader, account, detail, "49,300000,3/", "98,300000,1,5/", "99,300000,1,7/"};
}

// Tests compare these texts for equality, so they must match the reader's wording character for
// character.
const std::string accountWarning = "BAI2 account trailer total or record count differs from the records.";
const std::string groupWarning = "BAI2 group trailer total or counts differ from the records.";
const std::string fileWarning = "BAI2 file trailer total or counts differ from the records.";

}  // namespace

TEST(BAI2Statement, ReadsAMinimalFile)
{
    const std::vector<Statement> statements = BAI2Statement::parse(joined(minimalFile()));
    ASSERT_EQ(statements.size(), 1u);
    const Statement &statement = statements[0];
    EXPECT_EQ(statement.account, "123");
    EXPECT_EQ(statement.currency, "USD");
    EXPECT_EQ(statement.opening, 100000);
    EXPECT_EQ(statement.closing, 150000);
    ASSERT_EQ(statement.rows.size(), 1u);
    EXPECT_EQ(statement.rows[0], BankRow("2024-01-15", "Deposit", 50000, "B1"));
    EXPECT_TRUE(statement.warnings.empty());

    // CR LF, blank lines, a byte-order mark on a line and records sharing one line change nothing.
    std::vector<std::string> lines = minimalFile();
    lines[1] = "\xEF\xBB\xBF" + lines[1] + "\r\n\r\n";
    // The 49 trailer moves onto the detail's line after a space and its own line is erased. The
    // record counts in the trailers still hold, because they count records, not lines.
    lines[3] += " 49,300000,3/";
    lines.erase(lines.begin() + 4);
    const std::vector<Statement> same = BAI2Statement::parse(joined(lines, "\r\n"));
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0].rows, statement.rows);
    EXPECT_TRUE(same[0].warnings.empty());
}

TEST(BAI2Statement, ComparesTrailersByValue)
{
    // line is a zero-based index into minimalFile(): 4 is the 49 trailer, 5 the 98 and 6 the 99.
    struct Case {
        size_t line;
        std::string trailer;
        std::vector<std::string> warnings;
    };
    // Totals and counts are compared as numbers: 300000.00 and +0300000 equal 300000, and +3
    // equals 3. A fraction, a blank, an exponent, a wrong or missing count, a count of 3.0 or a
    // 5000-digit total each give the account warning rather than an error.
    const Case cases[] = {
        {4, "49,300000.00,3/", {}},
        {4, "49,+0300000,+3/", {}},
        {4, "49,300001,3/", {accountWarning}},
        {4, "49,300000.5,3/", {accountWarning}},
        {4, "49,,3/", {accountWarning}},
        {4, "49,3e5,3/", {accountWarning}},
        {4, "49,300000,4/", {accountWarning}},
        {4, "49,300000/", {accountWarning}},
        {4, "49,300000,3.0/", {accountWarning}},
        {4, "49," + std::string(5000, '9') + ",3/", {accountWarning}},
        {5, "98,300000,2,5/", {groupWarning}},
        {5, "98,300000,1,99999999999999999999/", {groupWarning}},
        {6, "99,300000,1,8/", {fileWarning}},
        {6, "99,-300000,1,7/", {fileWarning}},
        {6, "99/", {fileWarning}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.trailer);
        std::vector<std::string> lines = minimalFile();
        lines[c.line] = c.trailer;
        // A faulty trailer never throws; the statement is still returned, and only its warnings
        // change.
        const std::vector<Statement> statements = BAI2Statement::parse(joined(lines));
        ASSERT_EQ(statements.size(), 1u);
        EXPECT_EQ(statements[0].warnings, c.warnings);
    }
}

TEST(BAI2Statement, PutsGroupAndFileWarningsOnTheirStatements)
{
    // In this file A1 has no currency and the group gives none, so it reads as USD. B1 takes the
    // second group's EUR, and B2's lowercase usd reads as USD. The first group's trailers are
    // right, 500 with counts 2 and 4. The second group's trailers are wrong: B1's total is 1
    // against 700, and the 98 and 99 totals are 0.
    const std::vector<Statement> statements = BAI2Statement::parse(joined({
        fileHeader,
        groupHeader,
        "03,A1,,010,500/",
        "49,500,2/",
        "98,500,1,4/",
        "02,RECEIVER,ORIGINATOR,1,240116,,EUR/",
        "03,B1,,015,700/",
        "49,1,2/",
        "03,B2,usd/",
        "16,475,200,,,,Cheque/",
        "49,200,3/",
        "98,0,2,8/",
        "99,0,2,15/",
    }));
    // A group warning goes on each statement of its group and the file warning on every statement,
    // each after any account warning.
    ASSERT_EQ(statements.size(), 3u);
    EXPECT_EQ(statements[0].currency, "USD");
    EXPECT_EQ(statements[0].warnings, std::vector<std::string>{fileWarning});
    EXPECT_EQ(statements[1].currency, "EUR");
    EXPECT_EQ(statements[1].warnings, (std::vector<std::string>{accountWarning, groupWarning, fileWarning}));
    EXPECT_EQ(statements[2].currency, "USD");
    EXPECT_EQ(statements[2].warnings, (std::vector<std::string>{groupWarning, fileWarning}));
    ASSERT_EQ(statements[2].rows.size(), 1u);
    // Type 475 is read as a debit, so the written 200 becomes -200. The date 240116 comes from the
    // second group header, and the trailer total of 200 counts it unsigned.
    EXPECT_EQ(statements[2].rows[0], BankRow("2024-01-16", "Cheque", -200));
}

TEST(BAI2Statement, CutsRecordsAtEverySlashBeforeARecordCode)
{
    // A text field holding "/16," is cut there, as a bank's own reader would cut it.
    const std::vector<Statement> statements = BAI2Statement::parse(joined({
        fileHeader,
        groupHeader,
        "03,123,USD/",
        "16,195,100,0,B1,,Invoice a/16,475,200,0,,C2,Fee/88,charged monthly/ \t49,300,5/",
        "98,300,1,7/",
        "99,300,1,9/",
    }));
    // Each cut piece counts as its own record: the 49 counts 03, both 16s, the 88 and itself,
    // giving 5, and the total is 100 + 200. The spaces and tab before 49 do not stop the cut.
    ASSERT_EQ(statements.size(), 1u);
    ASSERT_EQ(statements[0].rows.size(), 2u);
    EXPECT_EQ(statements[0].rows[0], BankRow("2024-01-15", "Invoice a", 100, "B1"));
    // The 88 continues the second detail, so its text is appended after a space.
    EXPECT_EQ(statements[0].rows[1], BankRow("2024-01-15", "Fee charged monthly", -200, "C2"));
    EXPECT_TRUE(statements[0].warnings.empty());
}

TEST(BAI2Statement, RefusesBrokenStructure)
{
    const std::string outOfOrder = " is out of order or incomplete.";
    const std::string noFile = "No complete BAI2 file with an account was found.";
    struct Case {
        std::vector<std::string> lines;
        std::string message;
    };
    // An 88 or 16 with nothing open to attach to is refused, as is a version other than 2 or a
    // missing one. Also refused are a 02 whose date is not a calendar day or that lacks fields, a
    // 03 without an account number, a second 03 while one is open, a 99 while a group is open,
    // anything after a closed group, and a 02 before any 01. Texts that end before the 99, or
    // whose file holds no account, give noFile rather than naming a line.
    const Case cases[] = {
        {{fileHeader, groupHeader, "88,more/"}, "BAI2 record 88 on line 3" + outOfOrder},
        {{fileHeader, groupHeader, detail}, "BAI2 record 16 on line 3" + outOfOrder},
        {{"01,S,R,240115,1200,1,,,3/"}, "BAI2 record 01 on line 1" + outOfOrder},
        {{"01,S,R,240115,1200,1/"}, "BAI2 record 01 on line 1" + outOfOrder},
        {{fileHeader, "02,R,O,1,240230/"}, "BAI2 record 02 on line 2" + outOfOrder},
        {{fileHeader, "02,R,O,1/"}, "BAI2 record 02 on line 2" + outOfOrder},
        {{fileHeader, groupHeader, "03,,USD/"}, "BAI2 record 03 on line 3" + outOfOrder},
        {{fileHeader, groupHeader, account, "03,124/"}, "BAI2 record 03 on line 4" + outOfOrder},
        {{fileHeader, groupHeader, account, "49,1,2/", "99,1,1,5/"}, "BAI2 record 99 on line 5" + outOfOrder},
        {{fileHeader, groupHeader, account, "49,1,2/", "98,1,1,4/", "88,x/"},
         "BAI2 record 88 on line 6" + outOfOrder},
        {{groupHeader}, "BAI2 record 02 on line 1" + outOfOrder},
        {{fileHeader, groupHeader, "17,1/"}, "BAI2 line 3 contains an unsupported record type."},
        {{fileHeader, " 1,2/"}, "BAI2 line 2 contains an unsupported record type."},
        {{fileHeader, groupHeader, account, "49,1,2/", "98,1,1,4/"}, noFile},
        {{fileHeader, groupHeader, "98,0,0,2/", "99,0,1,4/"}, noFile},
        {{fileHeader, groupHeader, account, "16,195,1,0/"}, noFile},
        {{"", "  "}, noFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(joined(c.lines));
        EXPECT_THROW_MSG(BAI2Statement::parse(joined(c.lines)), OstrelError, c.message);
    }
    std::vector<std::string> twoFiles = minimalFile();
    const std::vector<std::string> again = minimalFile();
    twoFiles.insert(twoFiles.end(), again.begin(), again.end());
    EXPECT_THROW_MSG(BAI2Statement::parse(joined(twoFiles)), OstrelError,
                     "BAI2 record 01 on line 8" + outOfOrder);
}

TEST(BAI2Statement, ErrorsNameTheLineWhereTheFaultyRecordBegins)
{
    struct Case {
        std::vector<std::string> lines;
        std::string message;
    };
    // Each case throws on an earlier record; this trailer only makes the record before it be read,
    // so its values are never compared.
    const std::string tail = "49,1,4/";
    const Case cases[] = {
        // A detail is read only when the next record comes: the message still names its own line.
        {{fileHeader, groupHeader, account, "", "16,195,x,0/", "88,more text/", tail},
         "BAI2 line 5 has an invalid transaction code or amount."},
        {{fileHeader, groupHeader, account, detail, "16,195,1,Q/", tail},
         "BAI2 line 5 has an unsupported funds availability type."},
        {{fileHeader, groupHeader, account, "16,700,1,0/", tail},
         "BAI2 line 4 has a transaction type outside the supported credit/debit ranges."},
        // Summaries belong to the "03" record, even when a continuation brought them.
        {{fileHeader, groupHeader, "03,123,USD,010,1,,/", "88,abc,2,,/", detail, tail},
         "BAI2 line 3 has an invalid account summary."},
        {{fileHeader, groupHeader, "03,123,BHD,010,1005/", tail},
         "BAI2 amount on line 3 contains a fractional cent."},
        // The currency is the account's, whichever amount needs it first.
        {{fileHeader, groupHeader, "03,123,US/", detail, tail},
         "BAI2 account on line 3 has an invalid currency code."},
        // Records sharing a line share its number.
        {{fileHeader, groupHeader + " " + account, detail + " 16,195,1,Q/", tail},
         "BAI2 line 3 has an unsupported funds availability type."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(joined(c.lines));
        EXPECT_THROW_MSG(BAI2Statement::parse(joined(c.lines)), OstrelError, c.message);
    }
}

TEST(BAI2Statement, KeepsControlTotalsExactBeyondSixtyFourBits)
{
    // 20,000 amounts just under 10^15 sum to about 2 * 10^19, past the signed 64-bit range.
    const int count = 20000;
    std::vector<std::string> lines = {fileHeader, groupHeader, "03,123,JPY/"};
    for (int i = 0; i < count; ++i)
        lines.push_back("16,195,999999999999999,0,,,x/");
    // 20000 × 999999999999999 = 19999999999999980000, which is above the int64 maximum of about
    // 9.22 × 10^18. The reader must compare this total without overflowing a 64-bit sum.
    const std::string total = "19999999999999980000";
    // The counts are 20000 details plus 03 and 49 for the account, plus 02 and 98 for the group,
    // plus 01 and 99 for the file: 20002, 20004 and 20006.
    lines.push_back("49," + total + "," + std::to_string(count + 2) + "/");
    lines.push_back("98," + total + ",1," + std::to_string(count + 4) + "/");
    // Appending 00 makes the file total 100 times too large, so only the file trailer disagrees.
    lines.push_back("99," + total + "00,1," + std::to_string(count + 6) + "/");
    const std::vector<Statement> statements = BAI2Statement::parse(joined(lines));
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].rows.size(), static_cast<size_t>(count));
    // JPY amounts carry no minor units, so the written 999999999999999 is stored multiplied by 100
    // in the cents field.
    EXPECT_EQ(statements[0].rows[0].cents, 99999999999999900);
    EXPECT_EQ(statements[0].warnings, std::vector<std::string>{fileWarning});
}

TEST(BAI2Statement, LenientReadingTakesOtherVersionsAndRecordsRunOnOverLines)
{
    struct Case {
        std::vector<std::string> lines;
        std::string warning;
    };
    std::vector<std::string> runOn = minimalFile();
    runOn[3] = "16,195,50000,0,B1,C1,Depo";
    runOn.insert(runOn.begin() + 4, "sit/");
    const Case cases[] = {
        {{"01,S,R,240115,1200,1,,,3/"},
         "Read leniently: the file header gives version 3 (BTRS) rather than 2."},
        {{"01,S,R,240115,1200,1,,,/"}, "Read leniently: the file header gives no version number."},
        {{"01,S,R,240115,1200,1/"}, "Read leniently: the file header gives no version number."},
        {{}, "Read leniently: 1 line without a record code continues the record before it."},
    };
    for (const Case &c : cases) {
        // An entry with no lines selects the run-on file; every other case replaces only the file
        // header of the minimal file.
        std::vector<std::string> lines = c.lines.empty() ? runOn : minimalFile();
        if (!c.lines.empty())
            lines[0] = c.lines[0];
        const std::string text = joined(lines);
        SCOPED_TRACE(text);
        // Each case must fail the standard reading first, so the single warning marks exactly what
        // leniency admitted.
        EXPECT_THROW(BAI2Statement::parse(text), OstrelError);
        const std::vector<Statement> statements = BAI2Statement::parseLenient(text);
        ASSERT_EQ(statements.size(), 1u);
        // The joined line is one record, so the trailers' counts still hold.
        EXPECT_EQ(statements[0].rows, std::vector<BankRow>{BankRow("2024-01-15", "Deposit", 50000, "B1")});
        EXPECT_EQ(statements[0].warnings, std::vector<std::string>{c.warning});
    }

    // Other versions, and a line after a finished record, still fail with the standard message.
    std::vector<std::string> version4 = minimalFile();
    version4[0] = "01,S,R,240115,1200,1,,,4/";
    EXPECT_THROW_MSG(BAI2Statement::parseLenient(joined(version4)), OstrelError,
                     "BAI2 record 01 on line 1 is out of order or incomplete.");
    // "sit/" after a detail that already ended in its slash is a stray line, not a continuation,
    // so even the lenient reading refuses it.
    std::vector<std::string> stray = minimalFile();
    stray.insert(stray.begin() + 4, "sit/");
    EXPECT_THROW_MSG(BAI2Statement::parseLenient(joined(stray)), OstrelError,
                     "BAI2 line 5 contains an unsupported record type.");
}

TEST(BAI2Statement, LenientRecordsJoinedOneAfterAnotherKeepTheirOwnFields)
{
    // Each record waits, as views into its line, until the next is read; here the next is joined
    // over the same buffer the record before it came from.
    const std::vector<std::string> lines = {fileHeader,
                                            groupHeader,
                                            "03,123,USD,010,100000,,,015,1",
                                            "50000,,/",
                                            "16,195,50000,0,B1,C1,Depo",
                                            "sit/",
                                            "16,495,20000,0,B2,C2,Fee for,",
                                            "the month/",
                                            "88,paid/",
                                            "49,300000,3/",
                                            "98,300000,1,5/",
                                            "99,300000,1,7/"};
    // A line without a closing slash is joined to the next with nothing between. So "1" + "50000"
    // gives 150000, "Depo" + "sit" gives Deposit, and the 495 text keeps "Fee for,the month" whole
    // before the 88 adds "paid" after a space. Type 495 turns 20000 into -20000.
    const std::vector<Statement> statements = BAI2Statement::parseLenient(joined(lines));
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].opening, 100000);
    EXPECT_EQ(statements[0].closing, 150000);
    EXPECT_EQ(statements[0].rows,
              (std::vector<BankRow>{BankRow("2024-01-15", "Deposit", 50000, "B1"),
                                    BankRow("2024-01-15", "Fee for,the month paid", -20000, "B2")}));
}
