/*
 * Tests renderOFX and the FITID rules behind it. The full SGML document of one row is spelled out
 * line by line, and the XML form is derived from it by closing each value element. Further tests
 * cover text encoding in each form, the dates, types, amounts and balance taken from the rows, the
 * card aggregates, and how OFXExportDetail::assignFITIDs keeps bank references or builds
 * OS-<fingerprint>-<n> identifiers. The values helper pulls element values out of either form for
 * comparison.
 */
#include <gtest/gtest.h>

#include "export/ofx_export.h"
#include "export/ofx_export_detail.h"
#include "model/ostrel_error.h"
#include "review/fingerprint_table.h"
#include "review/review.h"
#include "review/review_text.h"
#include "support/expect_message.h"
#include "values/pattern.h"

namespace {

// The ampersand in the institution shows the escaping in the ORG element.
const QBOSettings checking{"021000021", "ACC1", "USD", "12345", "First & Bank", BankAccountType::checking};

// Puts CRLF after every line, including the last, matching the line ends both forms write.
std::string joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\r\n";
    return text;
}

// The values of every element line `<tag>value` in document order.
std::vector<std::string> values(const std::string &document, const std::string &tag, bool xml = false)
{
    std::vector<std::string> found;
    // Starting the match with the CRLF before '<' and ending it with '>' finds only whole element
    // lines of exactly this tag.
    const std::string start = "\r\n<" + tag + ">";
    for (size_t at = document.find(start); at != std::string::npos; at = document.find(start, at + 1)) {
        const size_t from = at + start.size();
        size_t to = document.find("\r\n", from);
        // SGML values run to the end of the line; XML values stop at the end tag.
        if (xml)
            to = document.find("</" + tag + ">", from);
        found.push_back(document.substr(from, to - from));
    }
    return found;
}

}  // namespace

TEST(RenderOFX, SGMLDocumentOfOneCheckingRow)
{
    // A closing balance of 5000 cents gives BALAMT 50.00, and the single row's date supplies every
    // date in the file.
    const Statement statement{.closing = 5000, .rows = {BankRow("2024-03-05", "Coffee", -1234, "R1")}};
    const std::vector<std::string> body{"<OFX>",
                                        "<SIGNONMSGSRSV1>",
                                        "<SONRS>",
                                        "<STATUS>",
                                        "<CODE>0",
                                        "<SEVERITY>INFO",
                                        "</STATUS>",
                                        "<DTSERVER>20240305120000",
                                        "<LANGUAGE>ENG",
                                        "<FI>",
                                        "<ORG>First &amp; Bank",
                                        "<FID>12345",
                                        "</FI>",
                                        "<INTU.BID>12345",
                                        "</SONRS>",
                                        "</SIGNONMSGSRSV1>",
                                        "<BANKMSGSRSV1>",
                                        "<STMTTRNRS>",
                                        "<TRNUID>1",
                                        "<STATUS>",
                                        "<CODE>0",
                                        "<SEVERITY>INFO",
                                        "</STATUS>",
                                        "<STMTRS>",
                                        "<CURDEF>USD",
                                        "<BANKACCTFROM>",
                                        "<BANKID>021000021",
                                        "<ACCTID>ACC1",
                                        "<ACCTTYPE>CHECKING",
                                        "</BANKACCTFROM>",
                                        "<BANKTRANLIST>",
                                        "<DTSTART>20240305120000",
                                        "<DTEND>20240305120000",
                                        "<STMTTRN>",
                                        "<TRNTYPE>DEBIT",
                                        "<DTPOSTED>20240305120000",
                                        "<TRNAMT>-12.34",
                                        "<FITID>R1",
                                        "<NAME>Coffee",
                                        "<MEMO>Coffee",
                                        "</STMTTRN>",
                                        "</BANKTRANLIST>",
                                        "<LEDGERBAL>",
                                        "<BALAMT>50.00",
                                        "<DTASOF>20240305120000",
                                        "</LEDGERBAL>",
                                        "</STMTRS>",
                                        "</STMTTRNRS>",
                                        "</BANKMSGSRSV1>",
                                        "</OFX>"};
    // The OFX 1 header lines end with a blank line before the body.
    std::vector<std::string> sgml{
        "OFXHEADER:100", "DATA:OFXSGML",     "VERSION:102",     "SECURITY:NONE",   "ENCODING:USASCII",
        "CHARSET:1252",  "COMPRESSION:NONE", "OLDFILEUID:NONE", "NEWFILEUID:NONE", ""};
    sgml.insert(sgml.end(), body.begin(), body.end());
    EXPECT_EQ(renderOFX(statement, checking, false), joined(sgml));

    // The XML form: the prolog, then the same lines with every element closed.
    std::vector<std::string> xml{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                 "<?OFX OFXHEADER=\"200\" VERSION=\"203\" SECURITY=\"NONE\" "
                                 "OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>"};
    for (const std::string &line : body) {
        // Lines holding a tag and a value get a matching end tag, while aggregate open and close
        // lines have no value and pass unchanged. The dot in [A-Z.] lets INTU.BID match.
        const auto groups = OstrelPattern::firstMatchGroups("^<([A-Z.]+)>(.+)$", line);
        xml.push_back(groups ? line + "</" + (*groups)[1] + ">" : line);
    }
    EXPECT_EQ(renderOFX(statement, checking, true), joined(xml));
}

TEST(RenderOFX, TextEncodingOfEachForm)
{
    const Statement statement{.closing = 0, .rows = {BankRow("2024-03-05", "Zo\u00EB \u20AC \u0150", 1)}};
    // The SGML form writes single bytes where Windows-1252 has them and folds the last letter to a
    // plain O; the XML form keeps the UTF-8 text unchanged.
    EXPECT_EQ(values(renderOFX(statement, checking, false), "NAME"),
              std::vector<std::string>{"Zo\xEB \x80 O"});
    EXPECT_EQ(values(renderOFX(statement, checking, true), "NAME", true),
              std::vector<std::string>{"Zo\u00EB \u20AC \u0150"});
}

TEST(RenderOFX, DatesAccountKindsAmountsAndBalance)
{
    // The rows are out of date order. DTSTART takes the earliest date and DTEND, DTSERVER and
    // DTASOF the latest, while DTPOSTED keeps row order.
    const Statement statement{.closing = 99999,
                              .rows = {BankRow("2024-03-07", "c", 0), BankRow("2024-03-01", "a", -5),
                                       BankRow("2024-03-04", "b", 700)}};
    const std::string bank = renderOFX(statement, checking, false);
    EXPECT_EQ(values(bank, "DTSTART"), std::vector<std::string>{"20240301120000"});
    for (const char *tag : {"DTEND", "DTSERVER", "DTASOF"})
        EXPECT_EQ(values(bank, tag), std::vector<std::string>{"20240307120000"}) << tag;
    EXPECT_EQ(values(bank, "DTPOSTED"),
              (std::vector<std::string>{"20240307120000", "20240301120000", "20240304120000"}));
    // A zero amount counts as CREDIT, like any amount that is not below zero.
    EXPECT_EQ(values(bank, "TRNTYPE"), (std::vector<std::string>{"CREDIT", "DEBIT", "CREDIT"}));
    EXPECT_EQ(values(bank, "TRNAMT"), (std::vector<std::string>{"0.00", "-0.05", "7.00"}));
    EXPECT_EQ(values(bank, "BALAMT"),
              std::vector<std::string>{"999.99"});  // written as stated, not reconciled

    QBOSettings savings = checking;
    savings.type = BankAccountType::savings;
    EXPECT_EQ(values(renderOFX(statement, savings, true), "ACCTTYPE", true),
              std::vector<std::string>{"SAVINGS"});

    QBOSettings card = checking;
    card.type = BankAccountType::creditCard;
    // A credit card needs no bank ID, and none is written.
    card.bankID = "";
    const std::string cardText = renderOFX(statement, card, false);
    // Card statements use the credit card message set, and CCACCTFROM holds only the account ID.
    for (const char *line : {"\r\n<CREDITCARDMSGSRSV1>\r\n<CCSTMTTRNRS>\r\n",
                             "\r\n<CCSTMTRS>\r\n<CURDEF>USD\r\n<CCACCTFROM>\r\n<ACCTID>ACC1\r\n</"
                             "CCACCTFROM>\r\n<BANKTRANLIST>\r\n",
                             "\r\n</CCSTMTRS>\r\n</CCSTMTTRNRS>\r\n</CREDITCARDMSGSRSV1>\r\n</OFX>\r\n"})
        EXPECT_NE(cardText.find(line), std::string::npos) << line;
    EXPECT_EQ(cardText.find("BANKID"), std::string::npos);
    EXPECT_EQ(cardText.find("ACCTTYPE"), std::string::npos);
    EXPECT_EQ(cardText.find("BANKMSGSRSV1"), std::string::npos);
}

TEST(FITIDAssignment, UniqueReferencesStandAndOtherRowsCountTheirContent)
{
    const BankRow plain("2024-03-05", "Coffee", -100);
    const std::string print = fingerprint(plain);
    const std::vector<BankRow> rows{BankRow("2024-03-05", "a", 1, "R1"),
                                    BankRow("2024-03-05", "b", 2, "R1"),
                                    BankRow("2024-03-05", "c", 3, "R2"),
                                    plain,
                                    plain,
                                    BankRow("2024-03-05", "x", 4, "OS-" + print + "-3"),
                                    BankRow("2024-03-05", "Coffee", -100, std::string(65, 'r')),
                                    BankRow("2024-03-05", "Coffee", -100, "A B"),
                                    BankRow("2024-03-05", "Coffee", -100, "A/B"),
                                    BankRow("2024-03-05", "Coffee", -100, "R3\n"),
                                    BankRow("2024-03-05", "d", 5, std::string(64, 'r'))};
    // R1 appears twice, so neither copy keeps it, while the unique R2 and the 64-character
    // reference stand. Rows with unusable references (65 characters, a space, a slash, a line
    // break) share the plain row's fingerprint and continue its counter. The sixth row's own
    // reference takes -3, so the count skips to -4.
    const std::vector<std::string> expected{"OS-" + fingerprint(rows[0]) + "-1",  // R1 repeats
                                            "OS-" + fingerprint(rows[1]) + "-1",
                                            "R2",
                                            "OS-" + print + "-1",
                                            "OS-" + print + "-2",
                                            "OS-" + print + "-3",
                                            "OS-" + print + "-4",  // -3 is another row's bank reference
                                            "OS-" + print + "-5",
                                            "OS-" + print + "-6",
                                            "OS-" + print + "-7",
                                            std::string(64, 'r')};
    EXPECT_EQ(OFXExportDetail::assignFITIDs(rows), expected);

    // The fingerprints the caller kept give the same identifiers; a list of the wrong length
    // is not used.
    std::vector<FingerprintTable::Digest> digests;
    // Digests computed ahead with fingerprintBytes give the same result. Dropping one makes the
    // list shorter than the rows, and it is then ignored.
    for (const BankRow &row : rows)
        digests.push_back(ReviewText::fingerprintBytes(row));
    EXPECT_EQ(OFXExportDetail::assignFITIDs(rows, digests), expected);
    digests.pop_back();
    EXPECT_EQ(OFXExportDetail::assignFITIDs(rows, digests), expected);

    // The document carries them in row order.
    const Statement statement{.closing = 0, .rows = rows};
    EXPECT_EQ(values(renderOFX(statement, checking, false), "FITID"), expected);
    EXPECT_EQ(values(renderOFX(statement, checking, true), "FITID", true), expected);
}

TEST(FITIDAssignment, SkipsEveryNumberAReferenceTookAndNothingElse)
{
    const BankRow plain("2024-03-05", "Tea", -50);
    const std::string print = fingerprint(plain);
    // References taking -1 and -2 sit after the rows that would have used them: the whole
    // statement is looked at first.
    const std::vector<BankRow> rows{plain, plain, BankRow("2024-03-06", "y", 7, "OS-" + print + "-1"),
                                    BankRow("2024-03-06", "z", 8, "OS-" + print + "-2")};
    // Both plain rows get numbers from 3 upward, because the references ending in -1 and -2 later
    // in the statement are reserved before numbering starts.
    EXPECT_EQ(OFXExportDetail::assignFITIDs(rows),
              (std::vector<std::string>{"OS-" + print + "-3", "OS-" + print + "-4", "OS-" + print + "-1",
                                        "OS-" + print + "-2"}));
    // An empty row list gives an empty list.
    EXPECT_TRUE(OFXExportDetail::assignFITIDs({}).empty());
}

TEST(FITIDAssignment, AReferenceThatNamesAnAccountIsNoIdentifier)
{
    // A counterparty's IBAN, the statement's own account, and an IBAN with wrong check digits
    // (a reference like any other in a file whose own account is a valid IBAN).
    const std::vector<BankRow> rows{BankRow("2024-03-05", "Rent", -2000, "NL91ABNA0417164300"),
                                    BankRow("2024-03-06", "Transfer", 500, "DE89370400440532013000"),
                                    BankRow("2024-03-07", "Savings", 700, "GB82WEST12345698765432"),
                                    BankRow("2024-03-08", "Fee", -10, "NL08ABNA9999999999")};
    // The third argument is the statement's own account. A reference that is a valid IBAN or
    // equals this account is not used, while one with bad check digits stays as the FITID.
    const std::string own = "DE89370400440532013000";
    EXPECT_EQ(
        OFXExportDetail::assignFITIDs(rows, {}, own),
        (std::vector<std::string>{"OS-" + fingerprint(rows[0]) + "-1", "OS-" + fingerprint(rows[1]) + "-1",
                                  "OS-" + fingerprint(rows[2]) + "-1", "NL08ABNA9999999999"}));

    // The writer passes the statement's account.
    const Statement statement{.account = "R9", .closing = 0, .rows = {BankRow("2024-03-05", "a", 1, "R9")}};
    EXPECT_EQ(values(renderOFX(statement, checking, false), "FITID"),
              (std::vector<std::string>{"OS-" + fingerprint(statement.rows[0]) + "-1"}));
}

TEST(RenderOFX, UsableReferenceEqualsItsPattern)
{
    // Letters, digits and the three allowed punctuation marks, plus a space, a slash and two
    // non-ASCII bytes that must be refused.
    const std::string_view alphabet = "aZ09_.- /\xC3\xA9";
    for (int length = 0; length <= 3; ++length) {
        // `at` works as an odometer of alphabet indexes, so every string of length 0 to 3 over the
        // 11 bytes is built once, 1,464 strings in all.
        std::vector<size_t> at(static_cast<size_t>(length), 0);
        for (;;) {
            std::string text;
            for (size_t i : at)
                text += alphabet[i];
            ASSERT_EQ(OFXExportDetail::isUsableReference(text),
                      OstrelPattern::matches("^[A-Za-z0-9_.-]{1,64}$", text))
                << text;
            size_t k = 0;
            // Increments the lowest digit and carries on wrap; a carry past the last digit means
            // every string of this length has been seen. Length 0 runs once, for the empty string.
            while (k < at.size() && ++at[k] == alphabet.size())
                at[k++] = 0;
            if (k == at.size())
                break;
        }
    }
    // The 64-character limit holds even for a string made only of dots.
    EXPECT_TRUE(OFXExportDetail::isUsableReference(std::string(64, '.')));
    EXPECT_FALSE(OFXExportDetail::isUsableReference(std::string(65, '.')));
    // "$" would let a final line break through; it must never reach a FITID line.
    EXPECT_FALSE(OFXExportDetail::isUsableReference("R1\n"));
}

TEST(RenderOFX, RefusesInvalidSettingsBeforeWriting)
{
    // There is no closing balance, so valid settings still fail before anything is written.
    const Statement statement{.rows = {BankRow("2024-03-05", "x", 1)}};
    const std::string invalid =
        "Enter a valid account ID, bank ID, currency, institution, INTU.BID and stated closing balance.";
    EXPECT_THROW_MSG(renderOFX(statement, checking, false), OstrelError, invalid);
    // A lower-case currency fails the XML form even with a closing balance.
    QBOSettings bad = checking;
    bad.currency = "usd";
    EXPECT_THROW_MSG(renderOFX(Statement{.closing = 1, .rows = statement.rows}, bad, true), OstrelError,
                     invalid);
}
