/*
 * Tests for reading camt XML bank statements through CamtStatement::parse, the camt check
 * looksLikeCamt and file intake through loadStatements. The helpers statementWith, entry and
 * booked put together small camt.053 documents, and onlyRow parses one and hands back its single
 * row. Each test compares the parsed Statement values with expected ones: account, currency,
 * opening and closing balances in cents, rows and warnings. The refusal cases expect an
 * OstrelError whose message names the line, and on very long lines also the column.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/camt/camt_statement.h"
#include "import/statement_intake.h"
#include "model/ostrel_error.h"
#include "support/corpus.h"
#include "support/expect_message.h"
#include "support/scratch_folder.h"

namespace {

// A camt.053 document of one statement in EUR around `inside` (balances and entries).
std::string statementWith(const std::string &inside, const std::string &version = "053.001.08")
{
    return "<?xml version=\"1.0\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt." + version +
           "\"><BkToCstmrStmt><GrpHdr><MsgId>M</MsgId></GrpHdr><Stmt>\n"
           "<Acct><Id><IBAN>NL91ABNA0417164300</IBAN></Id><Ccy>EUR</Ccy></Acct>\n" +
           inside + "\n</Stmt></BkToCstmrStmt></Document>";
}

// An entry of 12.34 with the given indicator and further elements.
std::string entry(const std::string &inside, const std::string &indicator = "DBIT",
                  const std::string &amount = "12.34")
{
    // The amount text goes in unchanged, which lets the refusal cases pass badly written amounts;
    // `inside` follows the indicator, after the two elements every entry has.
    return "<Ntry><Amt Ccy=\"EUR\">" + amount + "</Amt><CdtDbtInd>" + indicator + "</CdtDbtInd>" + inside +
           "</Ntry>";
}

// Status BOOK with a booking date of 2024-01-15: the minimum for an entry to become a row dated
// 2024-01-15.
const std::string booked = "<Sts>BOOK</Sts><BookgDt><Dt>2024-01-15</Dt></BookgDt>";

// Parses a one-statement document and expects exactly one row; at() throws std::out_of_range when
// the statement or row is missing, so a wrong count fails the test instead of reading past the
// end.
BankRow onlyRow(const std::string &entryText)
{
    const std::vector<Statement> statements = CamtStatement::parse(statementWith(entryText));
    EXPECT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements.at(0).rows.size(), 1u);
    return statements.at(0).rows.at(0);
}

// Fixtures sit in the camt folder of the test data directory named by OSTREL_TEST_DATA_DIR.
std::filesystem::path fixture(const char *name)
{
    return std::filesystem::path(OSTREL_TEST_DATA_DIR) / "camt" / name;
}

}  // namespace

TEST(CamtStatement, ReadsStatementBatchReversalAndPendingEntry)
{
    const std::vector<Statement> statements =
        CamtStatement::parse(TestCorpus::bytes(fixture("camt053_batch_and_reversal.xml")));
    ASSERT_EQ(statements.size(), 1u);
    const Statement &statement = statements[0];
    EXPECT_EQ(statement.account, "DE89370400440532013000");
    EXPECT_EQ(statement.currency, "EUR");
    EXPECT_EQ(statement.opening, 100000);  // OPBD wins over PRCD
    EXPECT_EQ(statement.closing, 124950);
    const std::vector<BankRow> expected{
        BankRow("2024-01-15", "Anna Example - Invoice 17 and 18 & 19", 25000, "BANK-REF-1"),
        // The batch adds up (20.00 + 12.50 - 2.00 = 30.50 out), so each payment is a row; the
        // reference that all share tells them apart from nothing and is left out.
        BankRow("2024-01-20", "Power Company - RF18539007547034", -2000),
        BankRow("2024-01-20", "Water Works", -1250),
        BankRow("2024-01-20", "Power Company", 200, "REFUND-3"),
        // A reversed debit comes back in; its creditor is the other party.
        BankRow("2024-01-25", "Gym Membership Ltd - Direct debit returned", 4000, "E2E-RETURN"),
        // 6.00 + 3.00 is not 10.00: one row, described by the entry, dated by its value date.
        BankRow("2024-01-31", "Account fee January", -1000),
    };
    // Comparing the whole vector checks the row order as well as each date, description, amount in
    // cents and reference.
    EXPECT_EQ(statement.rows, expected);
    EXPECT_EQ(statement.warnings, std::vector<std::string>{"1 pending camt entry was skipped."});

    // The rows must carry the opening balance to the closing one: 100000 + 25000 - 2000 - 1250 +
    // 200 + 4000 - 1000 = 124950.
    int64_t total = *statement.opening;
    for (const BankRow &row : statement.rows)
        total += row.cents;
    EXPECT_EQ(total, statement.closing);
}

// One wrapped file holding two reports, read as two statements in document order, and after it a
// notification of an early version.
TEST(CamtStatement, ReadsWrappedReportsWithPrefixesAndLaterVersions)
{
    // Declared ISO-8859-1 but handed over as UTF-8, as intake decodes every file.
    const std::vector<Statement> statements =
        CamtStatement::parse(TestCorpus::bytes(fixture("camt052_v13_wrapped_two_reports.xml")));
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0].account, "0012345678");
    EXPECT_EQ(statements[0].currency, "CHF");  // from the balances, the account names none
    EXPECT_EQ(statements[0].opening, -5000);
    EXPECT_EQ(statements[0].closing, 7000);  // the interim booked balance of an intraday report
    EXPECT_EQ(statements[0].rows,
              std::vector<BankRow>{BankRow("2024-03-01", "M\xC3\xBCller AG", 12000, "Z\xC3\x9CRICH-42")});
    EXPECT_EQ(statements[0].warnings, std::vector<std::string>{"1 pending camt entry was skipped."});
    // A report of pending entries only still tells the user what was left out.
    EXPECT_TRUE(statements[1].rows.empty());
    EXPECT_EQ(statements[1].warnings, std::vector<std::string>{"2 pending camt entries were skipped."});

    const std::vector<Statement> first =
        CamtStatement::parse(TestCorpus::bytes(fixture("camt054_v01_notification.xml")));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].account, "SE-4711");
    EXPECT_EQ(first[0].currency, "SEK");
    EXPECT_EQ(first[0].rows, std::vector<BankRow>{BankRow("2024-04-30", "Hyresv\xC3\xA4rd AB - Hyra maj",
                                                          -150000, "SE-REF-1")});
}

// Each case is a single entry inside the standard statement, read through onlyRow; an empty
// description or reference means the parser found none.
TEST(CamtStatement, ReadsEntryDatesSignsDescriptionsAndReferences)
{
    struct Case {
        const char *label;
        std::string entry;
        const char *date;
        int64_t cents;
        const char *description;
        const char *reference;
    };
    // Entry details open and close around the transaction-level elements of a case.
    const std::string transaction = "<NtryDtls><TxDtls>";
    const std::string end = "</TxDtls></NtryDtls>";
    // Together the cases fix the order of choice. Reference: AcctSvcrRef, trimmed, before
    // EndToEndId, and NOTPROVIDED gives none. Description: the other party (the creditor when
    // money goes out, the debtor when it comes in, with a reversal flipping the direction), then
    // transaction text before entry text with whitespace collapsed, then structured references
    // joined by spaces, and last the bank transaction code joined by slashes. An amount of 7.50000
    // still gives 750 cents.
    const Case cases[] = {
        {"date-time with nanoseconds keeps the date as written",
         entry("<BookgDt><DtTm>2024-01-31T23:59:59.999999999-05:00</DtTm></BookgDt>"), "2024-01-31", -1234,
         "", ""},
        {"value date when there is no booking date", entry("<ValDt><Dt>2024-02-29</Dt></ValDt>", "CRDT"),
         "2024-02-29", 1234, "", ""},
        {"end-to-end reference when the bank gives none",
         entry(booked + transaction + "<Refs><EndToEndId>E2E-7</EndToEndId></Refs>" + end), "2024-01-15",
         -1234, "", "E2E-7"},
        {"placeholder end-to-end reference",
         entry(booked + transaction + "<Refs><EndToEndId>NOTPROVIDED</EndToEndId></Refs>" + end),
         "2024-01-15", -1234, "", ""},
        {"bank reference first",
         entry(booked + "<AcctSvcrRef> ACC-1 </AcctSvcrRef>" + transaction +
               "<Refs><EndToEndId>E2E-7</EndToEndId></Refs>" + end),
         "2024-01-15", -1234, "", "ACC-1"},
        {"creditor of money out",
         entry(booked + transaction +
               "<RltdPties><Dbtr><Nm>Owner</Nm></Dbtr><Cdtr><Nm>Shop</Nm></Cdtr></RltdPties>" + end),
         "2024-01-15", -1234, "Shop", ""},
        {"debtor of money in",
         entry(booked + transaction +
                   "<RltdPties><Dbtr><Nm>Payer</Nm></Dbtr><Cdtr><Nm>Owner</Nm></Cdtr></RltdPties>" + end,
               "CRDT"),
         "2024-01-15", 1234, "Payer", ""},
        {"reversed credit goes out, the original payer named",
         entry("<RvslInd>true</RvslInd>" + booked + transaction +
               "<RltdPties><Dbtr><Nm>Payer</Nm></Dbtr><Cdtr><Nm>Owner</Nm></Cdtr></RltdPties>" + end),
         "2024-01-15", -1234, "Payer", ""},
        {"structured creditor references when no free text",
         entry(
             booked + transaction +
             "<RmtInf><Strd><CdtrRefInf><Ref>RF11</Ref></CdtrRefInf></Strd><Strd><CdtrRefInf><Ref>RF22</Ref>"
             "</CdtrRefInf></Strd></RmtInf>" +
             end),
         "2024-01-15", -1234, "RF11 RF22", ""},
        {"transaction information before the entry's",
         entry(booked + "<AddtlNtryInf>Entry text</AddtlNtryInf>" + transaction +
               "<AddtlTxInf>Card  payment\n  Berlin</AddtlTxInf>" + end),
         "2024-01-15", -1234, "Card payment Berlin", ""},
        {"bank transaction code as the last resort",
         entry(booked +
               "<BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>CCRD</Cd><SubFmlyCd>POSD</SubFmlyCd></Fmly></Domn>"
               "</BkTxCd>"),
         "2024-01-15", -1234, "PMNT/CCRD/POSD", ""},
        {"whole cents written with five decimals, text entities decoded",
         entry(booked + "<AddtlNtryInf>Fish &amp; chips &lt;3 caf&#xE9;</AddtlNtryInf>", "CRDT", "7.50000"),
         "2024-01-15", 750, "Fish & chips <3 caf\xC3\xA9", ""},
        {"status as a code, as from version 9",
         entry("<Sts><Cd>BOOK</Cd></Sts><ValDt><Dt>2024-01-16</Dt></ValDt>"), "2024-01-16", -1234, "", ""},
    };
    for (const Case &c : cases) {
        // The label names the failing case in gtest's output.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(onlyRow(c.entry), BankRow(c.date, c.description, c.cents, c.reference));
    }
}

// PDNG and FUTR both count as pending (2) and INFO has a count of its own; only the booked entry
// becomes a row, and each group adds one warning.
TEST(CamtStatement, SkipsEntriesThatAreNotBooked)
{
    const std::vector<Statement> statements = CamtStatement::parse(statementWith(
        entry("<Sts>PDNG</Sts>") + entry("<Sts>FUTR</Sts>") + entry("<Sts>INFO</Sts>") + entry(booked)));
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].rows.size(), 1u);
    EXPECT_EQ(statements[0].warnings,
              (std::vector<std::string>{"2 pending camt entries were skipped.",
                                        "1 camt entry given for information only was skipped."}));
}

// The proprietary balance type 015 is taken as the closing balance, here 100 cents.
TEST(CamtStatement, ReadsForeignEntriesAndUndatedEntriesWithWarnings)
{
    const std::string closing =
        "<Bal><Tp><CdOrPrtry><Prtry>015</Prtry></CdOrPrtry></Tp><Amt Ccy=\"EUR\">1.00</Amt>"
        "<CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2024-05-31</Dt></Dt></Bal>";
    // A USD entry that has an instructed amount in EUR is read at that amount, giving -2000; the
    // undated BOOK entry after it takes the closing balance date 2024-05-31 and gives -1234.
    const std::string foreign = "<Ntry><Amt Ccy=\"USD\">21.70</Amt><CdtDbtInd>DBIT</CdtDbtInd>" + booked +
                                "<AmtDtls><InstdAmt><Amt Ccy=\"EUR\">20.00</Amt></InstdAmt><TxAmt>"
                                "<Amt Ccy=\"USD\">21.70</Amt></TxAmt></AmtDtls></Ntry>";
    const std::vector<Statement> statements =
        CamtStatement::parse(statementWith(closing + foreign + entry("<Sts>BOOK</Sts>")));
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].closing, 100);  // a BAI2 type code as proprietary balance type
    EXPECT_EQ(statements[0].rows,
              (std::vector<BankRow>{BankRow("2024-01-15", "", -2000), BankRow("2024-05-31", "", -1234)}));
    EXPECT_EQ(statements[0].warnings,
              (std::vector<std::string>{
                  "1 camt entry without a booking or value date was given the closing balance date.",
                  "1 camt entry in another currency was read at its amount in the account's currency."}));
}

// Each text must throw exactly its message. Amounts must be unsigned, with a dot, at most two
// significant decimals and within range, and this holds for balances too. Indicators must be CRDT
// or DBIT and dates must exist. An entry with no date is refused here because no closing balance
// date is given, and a foreign currency amount is refused when it has no amount in the account's
// currency.
TEST(CamtStatement, RefusesWhatItCannotReadExactly)
{
    struct Case {
        std::string text;
        const char *message;
    };
    const Case cases[] = {
        {statementWith(entry(booked, "DBIT", "1.005")), "camt line 4 has an amount in fractions of a cent."},
        {statementWith(entry(booked, "DBIT", "1,00")), "camt line 4 has an invalid amount."},
        {statementWith(entry(booked, "DBIT", "-1.00")), "camt line 4 has an invalid amount."},
        {statementWith(entry(booked, "DBIT", "1234567890123456.00")), "camt line 4 has an invalid amount."},
        {statementWith(entry(booked, "DEBIT")), "camt line 4 has an invalid credit or debit indicator."},
        {statementWith(entry("<BookgDt><Dt>2024-02-30</Dt></BookgDt>")), "camt line 4 has an invalid date."},
        {statementWith(entry("<Sts>BOOK</Sts>")),
         "camt line 4 has an entry without a booking or value date."},
        {statementWith("<Ntry><Amt Ccy=\"USD\">1.00</Amt><CdtDbtInd>DBIT</CdtDbtInd>" + booked + "</Ntry>"),
         "camt line 4 has an amount in a currency other than the statement's."},
        {statementWith("<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">0.009</Amt>"
                       "<CdtDbtInd>CRDT</CdtDbtInd></Bal>"),
         "camt line 4 has an amount in fractions of a cent."},
        {statementWith(entry("<Sts>BOOK")), "The camt XML is not well-formed at line 4."},
        {statementWith(""), "No camt statement, report or notification with entries or balances was found."},
        {"<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt/></Document>",
         "No camt statement, report or notification with entries or balances was found."},
        {"", "The camt XML is not well-formed at line 1."},
        // A file written as one line: the column says which of its entries is meant.
        {statementWith(std::string(2'000, ' ') + entry(booked, "DBIT", "1,00")),
         "camt line 4, column 2021, has an invalid amount."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_THROW_MSG(CamtStatement::parse(c.text), OstrelError, c.message);
    }
    // XML holds no NUL; refusing it also keeps the parser from guessing UTF-16.
    const char withNul[] = "<Document>\n\n\0</Document>";
    EXPECT_THROW_MSG(CamtStatement::parse(std::string(withNul, sizeof withNul - 1)), OstrelError,
                     "The camt XML is not well-formed at line 3.");
}

// Only a camt namespace on an element counts, whether as a default or a prefixed namespace, after
// comments, or inside a wrapper; "camt.053" in text content, in a CSV file or under another
// message namespace does not.
TEST(CamtStatement, RecognisesCamtDocumentsByTheirNamespace)
{
    struct Case {
        const char *text;
        bool camt;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">", true},
        {"<Document xmlns='urn:iso:std:iso:20022:tech:xsd:camt.054.001.10'>", true},
        {"<?xml version=\"1.0\"?><!-- a comment --><Message><AppHdr/><c:Document "
         "xmlns:c=\"urn:iso:std:iso:20022:tech:xsd:camt.052.001.13\">",
         true},
        {"<Document xmlns=\"ISO:camt.053.001.02:APC:STUZZA:payments:003\">", true},
        {"<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03\"><Ustrd>camt.053</Ustrd>", false},
        {"Date,Amount\n2024-01-01,camt.053", false},
        {"<OFX>", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CamtStatement::looksLikeCamt(c.text), c.camt);
    }
}

// The same notification is saved under four extensions with a UTF-8 byte order mark and a CRLF in
// front, and every file must load as its own statement.
TEST(CamtIntake, XmlAndBankExtensionsImportThroughLoadStatements)
{
    const TestSupport::ScratchFolder folder("camt-intake");
    const std::string text = TestCorpus::bytes(fixture("camt054_v01_notification.xml"));
    std::vector<std::filesystem::path> files;
    for (const char *name : {"notification.XML", "statement.053", "statement.camt", "export.txt"})
        files.push_back(folder.write(name, "\xEF\xBB\xBF\r\n" + text));
    // The third argument is the invert option; it is true here, yet the amounts keep their camt
    // sign.
    const ImportResult result = loadStatements(files, DateOrder::monthFirst, true, Leniency::strict);
    // gtest evaluates the streamed message only when the expectation fails, so front() is called
    // only when errors is not empty.
    EXPECT_TRUE(result.errors.empty()) << failureText(result.errors.front());
    ASSERT_EQ(result.statements.size(), files.size());
    for (const Statement &statement : result.statements)
        EXPECT_EQ(statement.rows.at(0).cents, -150000);  // the invert option never reaches camt
}
