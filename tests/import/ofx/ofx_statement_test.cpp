/*
 * Tests of the OFX reader. Most cases build a small OFX 1 statement in memory with sgmlStatement
 * and transaction, so that each case varies only the piece under test, then pass it to
 * OFXStatement::parse. They compare rows, balances and warnings, or the text of the OstrelError
 * thrown. Two tests read sample files through loadStatements, and one writes a scratch .txt file
 * to check that the intake picks OFX by its content. The last test drives OFXMarkup::Scanner
 * directly and flattens its tokens into a string.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "import/ofx/ofx_markup.h"
#include "import/ofx/ofx_statement.h"
#include "import/statement_intake.h"
#include "model/ostrel_error.h"
#include "support/expect_message.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The sample files sit in the ofx subfolder of the directory named by OSTREL_TEST_DATA_DIR.
const fs::path dataFolder = fs::path(OSTREL_TEST_DATA_DIR) / "ofx";

// A bank statement in OFX 1 form around the given transaction blocks and balance element.
std::string sgmlStatement(const std::string &transactions, const std::string &balance = "<BALAMT>10.00")
{
    // The body leaves CURDEF, ACCTID and BALAMT unclosed, as OFX 1 allows. The default balance
    // "<BALAMT>10.00" reads back as a closing of 1000 cents. Passing "" leaves out BALAMT
    // altogether, and the balance is then read as absent.
    return "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nCHARSET:1252\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS>"
           "<CURDEF>USD<BANKACCTFROM><ACCTID>1</BANKACCTFROM><BANKTRANLIST>" +
           transactions + "</BANKTRANLIST><LEDGERBAL>" + balance +
           "<DTASOF>20240131</LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>";
}

// The default rest gives each row the reference "F1" and no NAME or MEMO, so the description reads
// back empty. A caller's rest replaces the FITID entirely.
std::string transaction(const std::string &date, const std::string &amount,
                        const std::string &rest = "<FITID>F1")
{
    // The amount and date go in untouched, so cases such as " 42.10 " reach the parser with their
    // spaces.
    return "<STMTTRN><TRNTYPE>OTHER<DTPOSTED>" + date + "<TRNAMT>" + amount + rest + "</STMTTRN>";
}

}  // namespace

// OFX 1 SGML in Windows-1252 with unclosed elements, a bare "&", a payee aggregate, a
// transfer's target account and a bank and a card statement, read through the intake.
TEST(OFXStatement, ReadsSGMLBankAndCardStatements)
{
    const ImportResult result = loadStatements({dataFolder / "ofx_sgml_bank_and_card.qfx"},
                                               DateOrder::dayFirst, true, Leniency::strict);
    // The streamed message is evaluated only when the assertion fails, which is only when errors
    // is non-empty, so errors[0] exists whenever it is read.
    ASSERT_TRUE(result.errors.empty()) << failureText(result.errors[0]);
    // The one file yields two statements, kept in the order the file holds them: the bank
    // statement first, then the card.
    ASSERT_EQ(result.statements.size(), 2u);
    const Statement &bank = result.statements[0];
    EXPECT_EQ(bank.account, "12345-678");
    EXPECT_EQ(bank.currency, "USD");
    // The reader takes only a ledger balance from OFX, so the opening balance stays empty.
    EXPECT_EQ(bank.opening, std::nullopt);
    EXPECT_EQ(bank.closing, 248750);
    // 23:00 EST is the next day in UTC; the day stays the one written. Invert does not reach OFX.
    EXPECT_EQ(bank.rows,
              (std::vector<BankRow>{BankRow("2024-01-05", "Fish & Chips Caf\u00E9 & tip", -1250, "A-1"),
                                    BankRow("2024-01-10", "Payroll Inc", 250000, "A-2")}));
    EXPECT_TRUE(bank.warnings.empty());
    const Statement &card = result.statements[1];
    EXPECT_EQ(card.account, "4111");
    EXPECT_EQ(card.currency, "EUR");
    EXPECT_EQ(card.closing, -99);
    EXPECT_EQ(card.rows, std::vector<BankRow>{BankRow("2024-02-01", "Shop online", -99, "C-1")});
}

// OFX 2 XML with entities, character references, CDATA, a comment inside a value and an
// empty element.
TEST(OFXStatement, ReadsXMLCreditCardStatement)
{
    const ImportResult result = loadStatements({dataFolder / "ofx_xml_credit_card.ofx"},
                                               DateOrder::monthFirst, false, Leniency::strict);
    ASSERT_TRUE(result.errors.empty()) << failureText(result.errors[0]);
    ASSERT_EQ(result.statements.size(), 1u);
    const Statement &card = result.statements[0];
    // The account number keeps its inner spaces as written.
    EXPECT_EQ(card.account, "5500 0000 0000 0004");
    EXPECT_EQ(card.currency, "GBP");
    EXPECT_EQ(card.closing, -345100);
    // The expected description shows entities, character references and CDATA all decoded into
    // plain text.
    EXPECT_EQ(card.rows,
              (std::vector<BankRow>{
                  BankRow("2024-03-01", "Tesco <Metro> & Co Zo\u00EB \u20AC5 \"promo\" AT&T", -4510, "TX-9"),
                  BankRow("2024-03-15", "Refund", 10000, "TX-10")}));
}

TEST(OFXStatement, RecognisesOFXByTheStartOfItsText)
{
    struct Case {
        const char *start;
        bool ofx;
    };
    // The check is case-sensitive: "<ofx>" is refused. An XML prolog counts only when the OFX
    // processing instruction follows it, so the camt document is refused.
    const Case cases[] = {
        {"OFXHEADER:100\r\nDATA:OFXSGML", true},
        {"DATA:OFXSGML\nENCODING:UTF-8\n<OFX>", true},
        {"<OFX>\n<SIGNONMSGSRSV1>", true},
        {"<?OFX OFXHEADER=\"200\" VERSION=\"200\"?><OFX>", true},
        {"<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\"?>", true},
        {"<?xml version=\"1.0\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">",
         false},
        {"Date,Amount,Description\n", false},
        {"<ofx>", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(OFXStatement::looksLikeOFX(c.start), c.ofx);
    }
}

// A .txt file is read by its OFX header.
TEST(OFXStatement, IntakeRecognisesOFXByItsHeader)
{
    const TestSupport::ScratchFolder folder("ofx-intake");
    const fs::path file = folder.write("download.txt", sgmlStatement(transaction("20240102", "-1")));
    // The .txt extension gives no hint of the format, so only the header can route the file to the
    // OFX reader.
    const ImportResult result = loadStatements({file}, DateOrder::monthFirst, false, Leniency::strict);
    ASSERT_TRUE(result.errors.empty()) << failureText(result.errors[0]);
    ASSERT_EQ(result.statements.size(), 1u);
    // The amount "-1" becomes -100 cents.
    EXPECT_EQ(result.statements[0].rows, std::vector<BankRow>{BankRow("2024-01-02", "", -100, "F1")});
}

TEST(OFXStatement, ReadsAmountsExactlyToTheCent)
{
    struct Case {
        const char *amount;
        int64_t cents;
    };
    // A comma works as the decimal point, and zeros past the cents are dropped
    // ("000000000115.8300" gives 11583). Surrounding spaces are trimmed. Twelve integer digits
    // with cents is the largest value shown to be read.
    const Case cases[] = {
        {"-12.34", -1234},
        {"+5", 500},
        {"0.5", 50},
        {"-.75", -75},
        {"1234,56", 123456},
        {"-0", 0},
        {"7.", 700},
        {"000000000115.8300", 11583},
        {"-20.2800", -2028},
        {" 42.10 ", 4210},
        {"999999999999.99", 99999999999999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        const std::vector<Statement> statements =
            OFXStatement::parse(sgmlStatement(transaction("20240102", c.amount)));
        // Asserting the row count stops the case before rows[0] is read from an empty list.
        ASSERT_EQ(statements[0].rows.size(), 1u);
        EXPECT_EQ(statements[0].rows[0].cents, c.cents);
    }
}

TEST(OFXStatement, RefusesAmountsItCannotReadExactly)
{
    struct Case {
        const char *amount;
        const char *message;
    };
    // The second transaction is the faulty one: the message counts transactions from 1.
    const Case cases[] = {
        {"995.4190396554627", "OFX transaction 2 has an amount with a fraction of a cent."},
        {"-0.001", "OFX transaction 2 has an amount with a fraction of a cent."},
        {"$120", "OFX transaction 2 has an invalid amount."},
        {"1,234.56", "OFX transaction 2 has an invalid amount."},
        {"", "OFX transaction 2 has an invalid amount."},
        {"-", "OFX transaction 2 has an invalid amount."},
        {"1e3", "OFX transaction 2 has an invalid amount."},
        {"1000000000000", "OFX transaction 2 has an invalid amount."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        // The first transaction's amount "1" is valid, so the error can only come from the second
        // one.
        EXPECT_THROW_MSG(OFXStatement::parse(
                             sgmlStatement(transaction("20240102", "1") + transaction("20240102", c.amount))),
                         OstrelError, c.message);
    }
}

TEST(OFXStatement, TakesTheDayAsWrittenWhateverTimeAndZoneFollow)
{
    struct Case {
        const char *posted;
        const char *date;  // nullptr: refused
    };
    // Everything after the eight date digits (time, fraction, a bracketed zone with a fractional
    // offset, or a space before the bracket) is ignored. A well-formed tail is still required: an
    // unclosed bracket or a "T" separator is refused. 2023-02-29 fails because 2023 is not a leap
    // year, and "201120000000" fails on month 20.
    const Case cases[] = {
        {"20240105", "2024-01-05"},
        {"202401051230", "2024-01-05"},
        {"20240105120000", "2024-01-05"},
        {"20240105120000.000", "2024-01-05"},
        {"20240105235959.999[-5:EST]", "2024-01-05"},
        {"20240105000000[+12.75:CHAST]", "2024-01-05"},
        {"20240105120000 [-8]", "2024-01-05"},
        {"20240229", "2024-02-29"},
        {"20230229", nullptr},
        {"201120000000", nullptr},
        {"2024010", nullptr},
        {"2024-01-05", nullptr},
        {"20240105T1200", nullptr},
        {"20240105120000[-5:EST", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.posted);
        const std::string text = sgmlStatement(transaction(c.posted, "1"));
        // A null expected date marks the cases that must be refused.
        if (c.date) {
            const std::vector<Statement> statements = OFXStatement::parse(text);
            EXPECT_EQ(statements[0].rows.at(0).date, c.date);
        } else {
            EXPECT_THROW_MSG(OFXStatement::parse(text), OstrelError,
                             "OFX transaction 1 has an invalid posting date.");
        }
    }
}

TEST(OFXStatement, JoinsNameAndMemoWithoutRepeatingEither)
{
    struct Case {
        const char *elements;
        const char *description;
    };
    // The NAME is dropped when the MEMO starts with it or equals it, as with the truncated "Coffee
    // Shop Lond". An empty MEMO adds nothing. A PAYEE's NAME is used only when there is no direct
    // NAME, and the payee's CITY is never added.
    const Case cases[] = {
        {"<NAME>Coffee<MEMO>Card 1234", "Coffee Card 1234"},
        {"<NAME>Coffee Shop Lond<MEMO>Coffee Shop London", "Coffee Shop London"},
        {"<NAME>Coffee<MEMO>Coffee", "Coffee"},
        {"<MEMO>Only memo", "Only memo"},
        {"<NAME>Only name<MEMO>", "Only name"},
        {"<PAYEE><NAME>Payee Ltd<CITY>Leeds</PAYEE><MEMO>Invoice 7", "Payee Ltd Invoice 7"},
        {"<NAME>Name wins<PAYEE><NAME>Payee Ltd</PAYEE>", "Name wins"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.elements);
        const std::vector<Statement> statements =
            OFXStatement::parse(sgmlStatement(transaction("20240102", "1", c.elements)));
        EXPECT_EQ(statements[0].rows.at(0).description, c.description);
    }
}

TEST(OFXStatement, ReadsLedgerBalanceAsClosingAndLeavesOpeningOpen)
{
    struct Case {
        const char *balance;
        std::optional<int64_t> closing;
        const char *message;  // nullptr: read
    };
    // An empty or missing BALAMT gives no closing rather than an error. A balance with a fraction
    // of a cent, or one that is not a number, is refused, with the statement counted from 1.
    const Case cases[] = {
        {"<BALAMT>-2356.38", -235638, nullptr},
        {"<BALAMT>", std::nullopt, nullptr},
        {"<BALAMT></BALAMT>", std::nullopt, nullptr},
        {"", std::nullopt, nullptr},
        {"<BALAMT>2607.1664944585727", std::nullopt,
         "OFX statement 1 has a ledger balance with a fraction of a cent."},
        {"<BALAMT>n/a", std::nullopt, "OFX statement 1 has an invalid ledger balance."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.balance);
        const std::string text = sgmlStatement(transaction("20240102", "1"), c.balance);
        if (c.message) {
            EXPECT_THROW_MSG(OFXStatement::parse(text), OstrelError, c.message);
            // A refused case has no statements to check, so the reads below are skipped.
            continue;
        }
        const std::vector<Statement> statements = OFXStatement::parse(text);
        EXPECT_EQ(statements[0].closing, c.closing);
        // The opening balance is absent in every case that is read.
        EXPECT_EQ(statements[0].opening, std::nullopt);
    }
}

TEST(OFXStatement, RefusesFilesWithoutABankOrCardStatement)
{
    struct Case {
        std::string text;
        const char *message;
    };
    // Only an investment aggregate is present. The STMTTRN inside INVBANKTRAN must not be taken as
    // a bank transaction.
    const std::string investment = "<OFX><INVSTMTMSGSRSV1><INVSTMTTRNRS><INVSTMTRS><CURDEF>USD<INVTRANLIST>"
                                   "<INVBANKTRAN><STMTTRN><DTPOSTED>20240102<TRNAMT>5<FITID>I1</STMTTRN>"
                                   "<SUBACCTFUND>CASH</INVBANKTRAN></INVTRANLIST></INVSTMTRS>"
                                   "</INVSTMTTRNRS></INVSTMTMSGSRSV1></OFX>";
    // Cutting just before the first </STMTTRN> makes the text end inside a transaction.
    const std::string truncated = sgmlStatement(transaction("20240102", "1"));
    // An error STATUS with no statement, an empty OFX body, CSV text and an empty string each get
    // their own message. A transaction missing DTPOSTED or TRNAMT is refused by name.
    const Case cases[] = {
        {investment, "OFX investment statements are not supported. Import a bank or credit card statement."},
        {"<OFX><BANKMSGSRSV1><STMTTRNRS><STATUS><CODE>2000<SEVERITY>ERROR<MESSAGE>General Server Error"
         "</STATUS></STMTTRNRS></BANKMSGSRSV1></OFX>",
         "The OFX file holds the bank's error response instead of a statement."},
        {"OFXHEADER:100\n\n<OFX></OFX>", "No OFX bank or credit card statement was found."},
        {"Date,Amount\n2024-01-02,5.00\n", "No OFX bank or credit card statement was found."},
        {"", "No OFX bank or credit card statement was found."},
        {truncated.substr(0, truncated.find("</STMTTRN>")),
         "The OFX file ends before its statement is complete."},
        {sgmlStatement("<STMTTRN><TRNAMT>1<FITID>X</STMTTRN>"),
         "OFX transaction 1 has an invalid posting date."},
        {sgmlStatement("<STMTTRN><DTPOSTED>20240102<FITID>X</STMTTRN>"),
         "OFX transaction 1 has an invalid amount."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_THROW_MSG(OFXStatement::parse(c.text), OstrelError, c.message);
    }
}

// The bank statement is read and the investment statement beside it named in a warning.
TEST(OFXStatement, WarnsAboutAnInvestmentStatementBesideABankStatement)
{
    // Two OFX documents are joined in one text. Unlike the investment-only file above, the
    // investment part is skipped with a warning instead of failing the parse.
    const std::string text =
        sgmlStatement(transaction("20240102", "-3")) +
        "<OFX><INVSTMTMSGSRSV1><INVSTMTTRNRS><INVSTMTRS><INVTRANLIST><INVBANKTRAN><STMTTRN><DTPOSTED>20240102"
        "<TRNAMT>5<FITID>I1</STMTTRN></INVBANKTRAN></INVTRANLIST></INVSTMTRS></INVSTMTTRNRS></"
        "INVSTMTMSGSRSV1></OFX>";
    const std::vector<Statement> statements = OFXStatement::parse(text);
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].rows.size(), 1u);
    // The warning is carried by the bank statement, the only one returned.
    EXPECT_EQ(statements[0].warnings,
              std::vector<std::string>{"The investment statement in this OFX file was not read."});
}

// Every STMTRS is a statement, even one without transactions; a transaction after a stray
// end of the transaction list still belongs to its statement.
TEST(OFXStatement, KeepsEveryStatementAndEveryTransactionOfIt)
{
    // A stray "<OFX>" comes first, and each sgmlStatement brings its own header lines. The first
    // statement has no transactions. In the second, a stray </BANKTRANLIST> sits between its two
    // transactions.
    const std::string text = "<OFX>" + sgmlStatement("") +
                             sgmlStatement(transaction("20240102", "1") + "</BANKTRANLIST>" +
                                           transaction("20240103", "2", "<FITID>F2"));
    const std::vector<Statement> statements = OFXStatement::parse(text);
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_TRUE(statements[0].rows.empty());
    // 1000 comes from the default "<BALAMT>10.00" of sgmlStatement.
    EXPECT_EQ(statements[0].closing, 1000);
    EXPECT_EQ(statements[1].rows, (std::vector<BankRow>{BankRow("2024-01-02", "", 100, "F1"),
                                                        BankRow("2024-01-03", "", 200, "F2")}));
}

TEST(OFXMarkup, ReadsTagsAndValuesOfBothForms)
{
    struct Case {
        const char *text;
        const char *tokens;  // start tags as NAME=value, end tags as /NAME, separated by spaces
    };
    // An unclosed element's value runs to the next tag, with its trailing line break trimmed. <B/>
    // gives a start tag with an empty value and no end tag. Text such as "<2>" or "a < b" stays in
    // the value. Unknown or incomplete references stay literal. CDATA content is kept undecoded.
    // Comments, processing instructions and attributes are dropped. An unterminated "<" stays in
    // the value, and an unclosed comment ends the scan.
    const Case cases[] = {
        {"<A>1<B>two words\r\n</A>", "A=1 B=two words /A"},
        {"<A>x</A><B/><C></C>", "A=x /A B= C= /C"},
        {"<N>Fish <2> & Chips<M>", "N=Fish <2> & Chips M="},
        {"<N>a < b</N>", "N=a < b /N"},
        {"<N>AT&amp;T &lt;&gt; &#233;&#xE9; &bogus; &#1; &amp</N>",
         "N=AT&T <> \u00E9\u00E9 &bogus; &#1; &amp /N"},
        {"<N><![CDATA[<not a tag> &amp;]]></N>", "N=<not a tag> &amp; /N"},
        {"<N>a<!-- <M>hidden --></N>", "N=a /N"},
        {"<?xml version=\"1.0\"?><?OFX OFXHEADER=\"200\"?><A>1</A>", "A=1 /A"},
        // Declared entities are never expanded, so a document cannot grow itself.
        {"<!DOCTYPE OFX [<!ENTITY big \"<X>boom\">]><N>&big;</N>", "N=&big; /N"},
        {"<N STATUS=\"1\">v</N>", "N=v /N"},
        {"<N>unterminated <", "N=unterminated <"},
        {"<A>1<!-- never closed <B>2", "A=1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // next fills token and returns false once the text is exhausted.
        OFXMarkup::Scanner scanner(c.text);
        OFXMarkup::Token token;
        std::string seen;
        while (scanner.next(token)) {
            if (!seen.empty())
                seen += ' ';
            // End tags print only their name. Start tags always print "NAME=", even when the value
            // is empty.
            if (token.kind == OFXMarkup::TokenKind::endTag)
                seen += "/" + std::string(token.name);
            else
                seen += std::string(token.name) + "=" + std::string(token.value);
        }
        EXPECT_EQ(seen, c.tokens);
    }
}
