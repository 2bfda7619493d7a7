/*
 * Checks how each importer fills a row's payee and description in the payee-and-purpose reading
 * against the standard reading, and how the exporters and redaction carry the payee. Importers are
 * fed inline text or a test-data file, and their rows are flattened into Text pairs so that whole
 * lists can be compared. The exports are checked by picking out element values or by comparing the
 * full CSV output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/csv_export.h"
#include "export/ofx_export.h"
#include "import/camt/camt_statement.h"
#include "import/csv/csv_statement.h"
#include "import/ofx/ofx_statement.h"
#include "review/review.h"
#include "support/corpus.h"

namespace {

// Holds a row's payee and description so that they compare and print together.
struct Text {
    std::string payee;
    std::string description;
    friend bool operator==(const Text &, const Text &) = default;
    friend std::ostream &operator<<(std::ostream &out, const Text &text)
    {
        return out << '{' << text.payee << " | " << text.description << '}';
    }
};

std::vector<Text> texts(const Statement &statement)
{
    std::vector<Text> found;
    for (const BankRow &row : statement.rows)
        found.push_back({row.payee, row.description});
    return found;
}

std::vector<Text> texts(const std::vector<Statement> &statements)
{
    // Each importer here is expected to yield exactly one statement; at() turns an empty result
    // into an exception rather than an out-of-range access.
    EXPECT_EQ(statements.size(), 1u);
    return texts(statements.at(0));
}

// The date is fixed, so rows differ only in text, amount and reference; the payee is set after
// construction because the constructor takes none.
BankRow rowWith(std::string description, std::string payee, int64_t cents, std::string reference = {})
{
    BankRow row("2024-03-05", std::move(description), cents, std::move(reference));
    row.payee = std::move(payee);
    return row;
}

// The values of every element line `<tag>value` of an SGML document, in order.
std::vector<std::string> values(const std::string &document, const std::string &tag)
{
    std::vector<std::string> found;
    // Each element must start a CRLF-terminated line, and its value runs to the next CRLF. For
    // example, "\r\n<NAME>ACME\r\n" gives "ACME". Searching again from at + 1 moves past the match
    // just found.
    const std::string start = "\r\n<" + tag + ">";
    for (size_t at = document.find(start); at != std::string::npos; at = document.find(start, at + 1)) {
        const size_t from = at + start.size();
        found.push_back(document.substr(from, document.find("\r\n", from) - from));
    }
    return found;
}

}  // namespace

// The counterparty is the creditor of money out and the debtor of money in, a reversal's
// other side included; the standard reading keeps it in the description.
TEST(Payees, CamtNamesTheCounterparty)
{
    const std::string text = TestCorpus::bytes(std::filesystem::path(OSTREL_TEST_DATA_DIR) / "camt" /
                                               "camt053_batch_and_reversal.xml");
    // The last row has no counterparty, so its payee stays empty.
    const std::vector<Text> full = texts(CamtStatement::parse(text, RowText::payeeAndPurpose));
    const std::vector<Text> expected{
        {"Anna Example", "Invoice 17 and 18 & 19"},
        {"Power Company", "RF18539007547034"},
        // Without remittance or a bank transaction code the name describes the row.
        {"Water Works", "Water Works"},
        {"Power Company", "Power Company"},
        {"Gym Membership Ltd", "Direct debit returned"},
        {"", "Account fee January"},
    };
    EXPECT_EQ(full, expected);
    const std::vector<Text> standard = texts(CamtStatement::parse(text));
    // The standard reading never sets the payee: it joins the name and the remittance with " - "
    // in the description, and a row with only a name keeps just the name.
    EXPECT_EQ(standard.at(0), (Text{"", "Anna Example - Invoice 17 and 18 & 19"}));
    EXPECT_EQ(standard.at(2), (Text{"", "Water Works"}));
}

TEST(Payees, OFXNameIsThePayeeAndMemoTheDescription)
{
    const std::string text =
        "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD"
        "<BANKACCTFROM><ACCTID>1</BANKACCTFROM><BANKTRANLIST>"
        "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240105<TRNAMT>-12.50<FITID>A<NAME>ACME STORE<MEMO>Card 1234 "
        "groceries</STMTTRN>"
        "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240106<TRNAMT>-3.00<FITID>B<NAME>BANK FEE</STMTTRN>"
        "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240107<TRNAMT>9.00<FITID>C<PAYEE><NAME>Jo "
        "Smith</PAYEE><MEMO>Refund</STMTTRN>"
        "</BANKTRANLIST><LEDGERBAL><BALAMT>10.00<DTASOF>20240131</LEDGERBAL></STMTRS></STMTTRNRS>"
        "</BANKMSGSRSV1></OFX>";
    // NAME becomes the payee and MEMO the description, and a NAME nested in PAYEE is read too.
    // Without a MEMO, the name doubles as the description. The standard reading instead joins name
    // and memo with a space.
    EXPECT_EQ(texts(OFXStatement::parse(text, RowText::payeeAndPurpose)),
              (std::vector<Text>{
                  {"ACME STORE", "Card 1234 groceries"}, {"BANK FEE", "BANK FEE"}, {"Jo Smith", "Refund"}}));
    EXPECT_EQ(texts(OFXStatement::parse(text)),
              (std::vector<Text>{
                  {"", "ACME STORE Card 1234 groceries"}, {"", "BANK FEE"}, {"", "Jo Smith Refund"}}));
}

// Name columns give the payee; the posting type, the description and the purpose columns
// make the description, joined with " - ". The standard reading keeps its description column.
TEST(Payees, CSVColumnsOfPayeeAndPurpose)
{
    // Each case holds one CSV text with the expected rows of both readings, so every input is
    // checked both ways.
    struct Case {
        const char *csv;
        std::vector<Text> full;
        std::vector<Text> standard;
    };
    // In the first case, a row with neither payee nor memo gets the placeholder "Transaction" in
    // both readings, while a payee alone also describes its row.
    const Case cases[] = {
        {"Date,Payee,Memo,Amount\n2024-01-05,ACME,Invoice 7,-5.00\n2024-01-06,Jo,,1.00\n"
         "2024-01-07,,,2.00\n",
         {{"ACME", "Invoice 7"}, {"Jo", "Jo"}, {"", "Transaction"}},
         {{"", "ACME"}, {"", "Jo"}, {"", "Transaction"}}},
        {"Date,Description,Memo,Amount\n2024-01-05,Card payment,Coffee,-5.00\n",
         {{"", "Card payment - Coffee"}},
         {{"", "Card payment"}}},
        // A balance line is still known by the column the standard reading describes rows by.
        {"Date,Name,Amount,Balance\n,Opening balance,,10.00\n2024-01-05,Shop,-5.00,5.00\n",
         {{"Shop", "Shop"}},
         {{"", "Shop"}}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.csv);
        const Statement full =
            CSVStatement::parse(test.csv, DateOrder::monthFirst, false, RowText::payeeAndPurpose);
        EXPECT_EQ(texts(full), test.full);
        EXPECT_EQ(texts(CSVStatement::parse(test.csv, DateOrder::monthFirst, false)), test.standard);
    }
    const Statement balance =
        CSVStatement::parse(cases[2].csv, DateOrder::monthFirst, false, RowText::payeeAndPurpose);
    // The balance line is not a row; it sets the opening balance instead, and 10.00 becomes 1000
    // cents.
    EXPECT_EQ(balance.opening, 1000);

    // German columns, read leniently: posting type and purpose, and the name apart.
    const Statement german = CSVStatement::parseLenient(
        "Buchungstag;Buchungstext;Verwendungszweck;Beguenstigter/Zahlungspflichtiger;Betrag\n"
        "05.01.2024;DAUERAUFTRAG;Miete Januar;Haus GmbH;-500,00\n"
        "06.01.2024;ENTGELT;;;-3,00\n",
        DateOrder::dayFirst, false);
    // The fee row's empty purpose and name leave only the posting type as its description and an
    // empty payee.
    EXPECT_EQ(texts(german),
              (std::vector<Text>{{"Haus GmbH", "DAUERAUFTRAG - Miete Januar"}, {"", "ENTGELT"}}));
}

// QBO NAME is the payee when there is one, Xero's Payee column carries it, Excel keeps its
// columns and puts the payee before the description; redaction blanks it.
TEST(Payees, ExportsCarryThePayee)
{
    Statement statement{.account = "A", .closing = 0};
    statement.rows = {rowWith("Invoice 7", "ACME & Sons", -500, "R1"), rowWith("Bank fee", "", -100, "R2"),
                      rowWith("ACME refund", "ACME", 200, "R3")};
    const QBOSettings settings{"021000021", "ACC1", "USD", "12345", "Bank", BankAccountType::checking};
    const std::string qbo = renderOFX(statement, settings, false);
    // NAME falls back to the description when the payee is empty, as for the bank fee, and the
    // ampersand is written as an entity.
    EXPECT_EQ(values(qbo, "NAME"), (std::vector<std::string>{"ACME &amp; Sons", "Bank fee", "ACME"}));
    EXPECT_EQ(values(qbo, "MEMO"), (std::vector<std::string>{"Invoice 7", "Bank fee", "ACME refund"}));

    // With true, the payee has its own column, left blank when empty, and cents print with two
    // decimals: -500 gives -5.00.
    EXPECT_EQ(renderCSV(statement, true), "Date,Amount,Payee,Description,Reference\r\n"
                                          "2024/03/05,-5.00,\"ACME & Sons\",\"Invoice 7\",\"R1\"\r\n"
                                          "2024/03/05,-1.00,,\"Bank fee\",\"R2\"\r\n"
                                          "2024/03/05,2.00,\"ACME\",\"ACME refund\",\"R3\"\r\n");
    // With false, the payee has no column and is put before the description with " - ". The signed
    // amount goes to Debit or Credit, while Net keeps its sign.
    EXPECT_EQ(renderCSV(statement, false), "\xEF\xBB\xBF"
                                           "Date,Description,Debit,Credit,Net,Reference\r\n"
                                           "2024-03-05,\"ACME & Sons - Invoice 7\",5.00,,-5.00,\"R1\"\r\n"
                                           "2024-03-05,\"Bank fee\",1.00,,-1.00,\"R2\"\r\n"
                                           "2024-03-05,\"ACME refund\",,2.00,2.00,\"R3\"\r\n");

    // redacted is called on an lvalue and on a temporary, and every payee in each result must come
    // back blank.
    for (const Statement &copy : {redacted(statement), redacted(Statement(statement))}) {
        for (const BankRow &row : copy.rows)
            EXPECT_EQ(row.payee, "");
    }
}
