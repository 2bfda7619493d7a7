/*
 * Parses small MT940 texts with MT940Statement::parse and parseLenient and checks the resulting
 * Statement values. It covers how a :61: line becomes a BankRow's date, signed cents, description
 * and reference, and how :86: narrative and continuation lines join onto the row above. It also
 * covers how :20: lines split statements, which balance lines count, and when warnings appear.
 * Errors are OstrelError messages naming a line number counted from 1, including blank lines and
 * every kind of line break. Lenient cases are refused by parse and accepted by parseLenient with
 * one counted warning per form and statement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/mt940/mt940_statement.h"
#include "import/mt940/same_statements.h"
#include "model/ostrel_error.h"
#include "support/expect_message.h"

namespace {

// One statement around a single :61: line, so the line's own reading can be checked.
BankRow onlyRow(const std::string &statementLine)
{
    const std::vector<Statement> statements =
        MT940Statement::parse(":20:REF\n:25:ACC\n:61:" + statementLine + "\n:62F:C240131EUR1,00");
    // EXPECT lets the helper go on, and at() then throws instead of reading out of range when
    // nothing was read.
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
    // Signs, worked: 100,00 is 10000 cents; C and RD give +10000, while D and RC give -10000. D1,5
    // reads as one and a half, so -150 cents. With //, the reference is the text after it up to
    // any next //: REF1//BANK2//X gives BANK2 and REF// gives none. Without //, the text after the
    // type code is the reference, except notprovided, which gives none.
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
        // Every case expects the value date, the first six digits, even when an entry date follows
        // it.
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
        {":20:A\n:60F:C240101EUR1,00\n:62F:C240131USD2,00",
         "MT940 line 3 has an invalid balance or currency."},
        {":60F:C240230EUR1,00", "MT940 line 1 has an invalid balance or currency."},
        {":60F:C240101EUR1,000", "MT940 line 1 has an invalid balance or currency."},
        {":62M:C240101EUR99999999999999,00", "MT940 line 1 has an invalid balance or currency."},
        {":62F:C240101eur1,00", "MT940 line 1 has an invalid balance or currency."},
        // CR LF, CR, VT and the Unicode separators each end one line; blank lines count.
        {":20:A\r\n:25:B\r\n\r\n:61:bad", "MT940 line 4 has an invalid transaction."},
        {":20:A\r:25:B\v\f\xE2\x80\xA8\xC2\x85\xE2\x80\xA9:61:bad",
         "MT940 line 7 has an invalid transaction."},
        {":20:A\n:25:B\n:28C:1", "No MT940 statement was found."},
        {"", "No MT940 statement was found."},
        {"{1:F01}{2:I940}{4:\n-}", "No MT940 statement was found."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_THROW_MSG(MT940Statement::parse(c.text), OstrelError, c.message);
        // None of them is a form that banks write either.
        EXPECT_THROW_MSG(MT940Statement::parseLenient(c.text), OstrelError, c.message);
    }
}

TEST(MT940Statement, JoinsInformationLinesOntoTheirRow)
{
    // Narrative pieces are trimmed and joined by one space, and lone - and -} lines are dropped. A
    // second :86: replaces the first. An empty :86: lets the following lines follow the type code.
    // A plain line under a :61: with no :86: leaves the description as just the type code.
    // Narrative after the closing balance changes no row.
    const std::vector<Statement> statements = MT940Statement::parse(":20:X\n"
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
    // Four :20: lines give three statements, because EMPTY has only an account line. Only the tag
    // :25: sets the account, so :25P: leaves it empty. :64: is not taken as a closing balance.
    const std::vector<Statement> statements = MT940Statement::parse(":20:FIRST\n"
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
    // The closing balance follows the same rule as the opening one: :62M: 3,00 after :62F: 2,00
    // gives 300, not 200.
    EXPECT_EQ(statements[0].closing, 300);
    EXPECT_EQ(statements[0].rows.size(), 1u);
    // A statement without balances has no currency and gets no warning unless it is the last.
    EXPECT_EQ(statements[1].account, "");
    // The currency comes from the balance lines, so a statement without any has an empty currency.
    EXPECT_EQ(statements[1].currency, "");
    EXPECT_FALSE(statements[1].opening);
    EXPECT_TRUE(statements[1].warnings.empty());
    // USD comes from :60F:. The :64: line leaves the closing balance unset.
    EXPECT_EQ(statements[2].currency, "USD");
    EXPECT_EQ(statements[2].opening, 100);
    EXPECT_FALSE(statements[2].closing);
    EXPECT_TRUE(statements[2].warnings.empty());
    for (const Statement &statement : statements)
        EXPECT_EQ(statement.rows.size(), 1u);
}

TEST(MT940Statement, WarnsWhenTheLastStatementHasNoLedgerBalance)
{
    // Neither statement has a balance, yet only the last one carries the warning.
    const std::vector<Statement> warned =
        MT940Statement::parse(":20:A\n:61:240102C1,00NTRF\n:20:B\n:61:240103C1,00NTRF");
    ASSERT_EQ(warned.size(), 2u);
    EXPECT_TRUE(warned[0].warnings.empty());
    EXPECT_EQ(warned[1].warnings,
              std::vector<std::string>{"MT940 has no opening or closing ledger balance."});

    // Without any :20: line there is no transaction reference, and so no warning.
    const std::vector<Statement> silent = MT940Statement::parse(":61:240102C1,00NTRF");
    ASSERT_EQ(silent.size(), 1u);
    EXPECT_TRUE(silent[0].warnings.empty());
}

TEST(MT940Statement, SurvivesHugeLinesAndNumbers)
{
    // 1 << 20 = 1048576 bytes of x, appended both to the :61: line and to the narrative.
    const std::string longText(1 << 20, 'x');
    const std::vector<Statement> statements = MT940Statement::parse(":20:A\n:61:240102C1,00NTRF" + longText +
                                                                    "\n:86:" + longText + "\n" + longText);
    ASSERT_EQ(statements.size(), 1u);
    // With no //, all the text after the type code becomes the reference, whatever its length.
    EXPECT_EQ(statements[0].rows[0].reference, longText);
    // The :86: content and its continuation line joined by one space: 2 × 1048576 + 1 bytes.
    EXPECT_EQ(statements[0].rows[0].description.size(), 2 * longText.size() + 1);

    // 100000 nines before the comma must be refused with the usual message instead of overflowing
    // the cents.
    EXPECT_THROW_MSG(MT940Statement::parse(":61:240102C" + std::string(100000, '9') + ",00NTRF"), OstrelError,
                     "MT940 line 1 has an invalid transaction.");
    EXPECT_THROW_MSG(MT940Statement::parse(":60F:C240101EUR" + std::string(100000, '9') + ","), OstrelError,
                     "MT940 line 1 has an invalid balance or currency.");
}

// Placeholder words where the reference goes are no reference, so payments of the same day and
// amount are not taken for repeats of one another.
TEST(MT940Statement, PlaceholderReferencesGiveNoReference)
{
    struct Case {
        const char *line;
        int64_t cents;
        const char *description;
        const char *reference;
    };
    // EREF, PREF and marf after the type code count as no reference. When the type-code slot
    // starts with NONREF there is no type code: bare NONREF gives no reference, NONREF//B123 keeps
    // B123 after the //, and NONREFX keeps the whole word. EREF with //PREF gives none, while
    // EREFX is a real reference.
    const Case cases[] = {
        {"130403D000000000127,50N102EREF", -12750, "N102", ""},
        {"151208D000000000840,20N586PREF", -84020, "N586", ""},
        {"131231D50,00NICMmarf", -5000, "NICM", ""},
        {"2009020902D20,00NONREF", -2000, "", ""},  // not the type code NONR with the reference EF
        {"2401150115C1,00NONREF//B123", 100, "", "B123"},
        {"240115C1,00NONREFX", 100, "", "NONREFX"},
        {"240115C1,00NTRFEREF//PREF", 100, "NTRF", ""},
        {"240115C1,00NTRFEREFX", 100, "NTRF", "EREFX"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const BankRow row = onlyRow(c.line);
        EXPECT_EQ(row.cents, c.cents);
        EXPECT_EQ(row.description, c.description);
        EXPECT_EQ(row.reference, c.reference);
    }
    // Narrative under a row without a type code starts the description.
    const std::vector<Statement> statements =
        MT940Statement::parse(":20:A\n:61:240115C1,00NONREF\n:86:\nline one\nline two");
    // Compare the NCHK case earlier, where an empty :86: puts the type code first. With no type
    // code the narrative stands alone.
    EXPECT_EQ(statements.at(0).rows.at(0).description, "line one line two");
}

// Narrative is wrapped at 65 characters, cutting words; a piece of exactly that width joins
// the next line without a space unless that line begins with white space.
TEST(MT940Statement, JoinsNarrativeCutAtTheWrapWidthWithoutASpace)
{
    // The ASSERT below guards the 65-character width that every case depends on.
    const std::string full = "/EREF/02-04-2013 22:56 1120000153447185/BENM//NAME/Nespresso Nede";
    ASSERT_EQ(full.size(), 65u);
    const std::string accented =
        "/NAME/Caf\xC3\xA9 de la Gare/REMI/" + std::string(38, 'x');  // 65 characters, 66 bytes
    struct Case {
        std::string narrative;
        std::string description;
    };
    // Only a piece of exactly 65 characters joins without a space: 64 (substr(1)) and 66 (x
    // appended) both get one. Width counts characters, not bytes, so the 66-byte accented line
    // also joins. Trimming comes before measuring, yet a following line with leading white space
    // starts a new word. Full-width lines chain, an empty :86: still puts NTRF first, and a - line
    // between pieces does not break the join.
    const Case cases[] = {
        {":86:" + full + "\nrland B.V./REMI/6747", full + "rland B.V./REMI/6747"},
        {":86:  " + full + "  \nrland", full + "rland"},  // trimmed, the content is still the full width
        {":86:" + full + "\n rland", full + " rland"},    // written indented: a new word
        {":86:" + full.substr(1) + "\nrland", full.substr(1) + " rland"},
        {":86:" + full + "x\nrland", full + "x rland"},
        {":86:" + accented + "\nend", accented + "end"},
        {":86:start\n" + full + "\nrland\nmore", "start " + full + "rland more"},
        {":86:" + full + "\n" + full + "\nrland", full + full + "rland"},
        {":86:\n" + full + "\nrland", "NTRF " + full + "rland"},
        {":86:" + full + "\n-\nrland", full + "rland"},  // the block end is skipped
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.narrative);
        const std::vector<Statement> statements =
            MT940Statement::parse(":20:A\n:61:240115C1,00NTRF\n" + c.narrative);
        EXPECT_EQ(statements.at(0).rows.at(0).description, c.description);
    }
}

TEST(MT940Statement, LenientReadingTakesTheFormsBanksWrite)
{
    struct Case {
        const char *line;
        const char *date;
        int64_t cents;
        const char *description;
        const char *reference;
        const char *warning;
    };
    // Worked values: 160230 is no real day, so the entry date 0301 in year 16 gives 2016-03-01.
    // 52.58 with a full stop gives 5258 cents, negative under DR. 500 without a comma is 50000
    // cents. 0000000000012,50 has thirteen digits before the comma and gives 1250. Without a type
    // code, the text after // becomes the reference.
    const Case cases[] = {
        {"100722D25,03NOV NONREF", "2010-07-22", -2503, "NOV", "",
         "1 statement line has a transaction type code shorter than four characters, ended by a space."},
        {"1710111011DF2402,00S   X", "2017-10-11", -240200, "S", "X",
         "1 statement line has a transaction type code shorter than four characters, ended by a space."},
        {"2006080608D12,35 NRTIKREF+//2016021783252833", "2020-06-08", -1235, "NRTI", "2016021783252833",
         "1 statement line has a space before the transaction type code."},
        {"240312    DD212,39NMSCNONREF//", "2024-03-12", -21239, "NMSC", "",
         "1 statement line has blanks in place of its entry date."},
        {"1407290729C500NTRF29-07-2014//B4G29", "2014-07-29", 50000, "NTRF", "B4G29",
         "1 statement line has an amount without a decimal comma."},
        {"2011301130CN220000,00//19239782213", "2020-11-30", 22000000, "", "19239782213",
         "1 statement line has no transaction type code."},
        {"1602300301DR6,00N024NONREF", "2016-03-01", -600, "N024", "",
         "1 statement line has a value date that is not a real day, so its entry date was used."},
        {"1501260125DR52.58NTRFITM1", "2015-01-26", -5258, "NTRF", "ITM1",
         "1 amount has a full stop as its decimal separator."},
        {"240115C0000000000012,50NTRF", "2024-01-15", 1250, "NTRF", "",
         "1 amount has more than twelve digits before the decimal comma, padded with zeros."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = ":20:A\n:61:" + std::string(c.line) + "\n:62F:C240131EUR1,00";
        // The standard reading must refuse each line first, or the case would not test a lenient
        // form.
        EXPECT_THROW_MSG(MT940Statement::parse(text), OstrelError,
                         "MT940 line 2 has an invalid transaction.");
        const std::vector<Statement> statements = MT940Statement::parseLenient(text);
        ASSERT_EQ(statements.size(), 1u);
        ASSERT_EQ(statements[0].rows.size(), 1u);
        // The whole row is compared, built in BankRow's argument order of date, description, cents
        // and reference.
        EXPECT_EQ(statements[0].rows[0], BankRow(c.date, c.description, c.cents, c.reference));
        // Exactly one warning: the form's sentence after "Read leniently: ".
        EXPECT_EQ(statements[0].warnings,
                  std::vector<std::string>{std::string("Read leniently: ") + c.warning});
    }
}

TEST(MT940Statement, LenientWarningsCountEachFormPerStatement)
{
    // Statement A uses three forms: two short type codes, a zero-padded opening balance and a
    // full-stop closing balance. B uses one form, and the counts restart at its :20:.
    const std::string text = ":20:A\n"
                             ":60F:C110615EUR0000000001000,89\n"
                             ":61:100722D25,03NOV NONREF\n"
                             ":61:100723D25,03NIT NONREF\n"
                             ":61:100724C1,00NTRF\n"
                             ":62F:C150123EUR10235.43\n"
                             ":20:B\n"
                             ":61:100725D1,00NOV NONREF\n"
                             ":62F:C100731EUR1,00\n";
    EXPECT_THROW_MSG(MT940Statement::parse(text), OstrelError,
                     "MT940 line 2 has an invalid balance or currency.");
    const std::vector<Statement> statements = MT940Statement::parseLenient(text);
    ASSERT_EQ(statements.size(), 2u);
    // 0000000001000,89 gives 100089 cents, and 10235.43 gives 1023543.
    EXPECT_EQ(statements[0].opening, 100089);
    EXPECT_EQ(statements[0].closing, 1023543);
    // The vector comparison also fixes the order of the warnings, which differs from the order of
    // the lines they come from.
    EXPECT_EQ(
        statements[0].warnings,
        (std::vector<std::string>{
            "Read leniently: 2 statement lines have a transaction type code shorter than four characters, "
            "ended by a space.",
            "Read leniently: 1 amount has more than twelve digits before the decimal comma, padded with "
            "zeros.",
            "Read leniently: 1 amount has a full stop as its decimal separator.",
        }));
    // B's single short type code is counted on its own: 1, not 3.
    EXPECT_EQ(
        statements[1].warnings,
        std::vector<std::string>{"Read leniently: 1 statement line has a transaction type code shorter than "
                                 "four characters, ended by a space."});

    // A text the standard reading accepts reads the same either way.
    const std::string standard =
        ":20:A\n:60F:C240101EUR1,00\n:61:240115C1,00NTRFX//Y\n:86:text\n:62F:C240131EUR2,00";
    // expectSameStatements compares every field, warnings included, so the lenient reading may add
    // no warning here.
    expectSameStatements(MT940Statement::parseLenient(standard), MT940Statement::parse(standard));
}
