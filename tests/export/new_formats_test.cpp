// QuickBooks Online CSV, QIF, QFX and plain OFX: what each writes, row by row.
#include <gtest/gtest.h>

#include "export/statement_export.h"
#include "model/ostrel_error.h"
#include "support/expect_message.h"

namespace {

// Valid checking settings reused by every case; the forms that need no settings are also run with
// nullopt.
const QBOSettings bank{"021000021", "ACC1", "USD", "12345", "First Bank", BankAccountType::checking};

// Four rows: one with a bank reference, one with a spreadsheet formula, one with a zero amount,
// and one with a payee and a two-line description.
Statement sample()
{
    Statement statement{.closing = 100,
                        .rows = {BankRow("2024-03-05", "Coffee", -1234, "R1"),
                                 BankRow("2024-03-14", "=SUM(A1)", 500), BankRow("2024-03-15", "Fee", 0)}};
    // The reference is empty, so its QIF record has no N line.
    BankRow withPayee("2024-03-16", "Invoice 7\nMarch", -99, "");
    withPayee.payee = "ACME Ltd";
    statement.rows.push_back(withPayee);
    return statement;
}

std::string render(ExportFormat format, ExportChoices choices = {}, const QBOSettings &settings = bank)
{
    return StatementExport::render(sample(), format, settings, {}, choices);
}

}  // namespace

TEST(OnlineCSV, ThreeAndFourColumnsInEitherDateForm)
{
    struct Case {
        ExportFormat format;
        DateForm form;
        std::string expected;
    };
    // The formula gets a leading apostrophe inside its quotes, and payee and description are
    // joined with " - ", keeping the line break inside the quotes. In four columns zero counts as
    // a credit and a debit shows its magnitude, so -1234 cents gives an empty credit and 12.34.
    const Case cases[] = {
        {ExportFormat::qboCSV3, DateForm::monthFirst,
         "Date,Description,Amount\r\n"
         "03/05/2024,\"Coffee\",-12.34\r\n"
         "03/14/2024,\"'=SUM(A1)\",5.00\r\n"
         "03/15/2024,\"Fee\",0.00\r\n"
         "03/16/2024,\"ACME Ltd - Invoice 7\nMarch\",-0.99\r\n"},
        {ExportFormat::qboCSV4, DateForm::dayFirst,
         "Date,Description,Credit,Debit\r\n"
         "05/03/2024,\"Coffee\",,12.34\r\n"
         "14/03/2024,\"'=SUM(A1)\",5.00,\r\n"
         "15/03/2024,\"Fee\",0.00,\r\n"
         "16/03/2024,\"ACME Ltd - Invoice 7\nMarch\",,0.99\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.format)));
        EXPECT_EQ(render(c.format, {.dateForm = c.form}), c.expected);
        // The CSV formats need no bank settings.
        EXPECT_EQ(StatementExport::render(sample(), c.format, std::nullopt, {}, {.dateForm = c.form}),
                  c.expected);
    }
}

TEST(QIF, RecordsForBankAndCardInEitherDateForm)
{
    // One record per row, each ending in ^. N appears only with a reference and M only when a
    // payee took the P line. The description's line break becomes a space, and the formula is
    // written unchanged.
    const std::string records = "D03/05/2024\r\nT-12.34\r\nPCoffee\r\nNR1\r\n^\r\n"
                                "D03/14/2024\r\nT5.00\r\nP=SUM(A1)\r\n^\r\n"
                                "D03/15/2024\r\nT0.00\r\nPFee\r\n^\r\n"
                                "D03/16/2024\r\nT-0.99\r\nPACME Ltd\r\nMInvoice 7 March\r\n^\r\n";
    EXPECT_EQ(render(ExportFormat::qif), "!Type:Bank\r\n" + records);
    QBOSettings card = bank;
    card.type = BankAccountType::creditCard;
    EXPECT_EQ(render(ExportFormat::qif, {}, card), "!Type:CCard\r\n" + records);
    // Day-first swaps only the day and the month: 2024-03-05 becomes D05/03/2024.
    const std::string dayFirst = render(ExportFormat::qif, {.dateForm = DateForm::dayFirst});
    EXPECT_NE(dayFirst.find("\r\nD05/03/2024\r\n"), std::string::npos);
    EXPECT_NE(dayFirst.find("\r\nD16/03/2024\r\n"), std::string::npos);
}

TEST(QIF, EncodingIsUTF8OrWindows1252)
{
    Statement statement{.rows = {BankRow("2024-03-05", "Caf\u00E9 \u20AC Dvo\u0159\u00E1k \u4E2D", -1)}};
    const std::string utf8 = StatementExport::render(statement, ExportFormat::qif, std::nullopt);
    EXPECT_NE(utf8.find("PCaf\u00E9 \u20AC Dvo\u0159\u00E1k \u4E2D\r\n"), std::string::npos);
    const std::string cp1252 =
        StatementExport::render(statement, ExportFormat::qif, std::nullopt, {}, {.windows1252 = true});
    // é and € have bytes of their own, ř folds to r, a character with neither becomes "?".
    EXPECT_NE(cp1252.find("PCaf\xE9 \x80 Dvor\xE1k ?\r\n"), std::string::npos);
}

TEST(OFXForms, QFXIsTheSGMLFormAndPlainOFXLeavesOutIntuit)
{
    // The qfx form is byte for byte the SGML form.
    EXPECT_EQ(render(ExportFormat::qfx), render(ExportFormat::qboSGML));
    const std::string plain = render(ExportFormat::ofx);
    // Plain OFX starts with the XML declaration and the version 203 processing instruction.
    EXPECT_EQ(plain.rfind(
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?OFX OFXHEADER=\"200\" VERSION=\"203\"", 0),
              0u);
    EXPECT_EQ(plain.find("INTU.BID"), std::string::npos);
    EXPECT_NE(plain.find("<FI>\r\n<ORG>First Bank</ORG>\r\n<FID>12345</FID>\r\n</FI>\r\n"),
              std::string::npos);
    EXPECT_NE(plain.find("<FITID>R1</FITID>"), std::string::npos);

    // Plain OFX asks for neither INTU.BID nor the institution, and then names no institution.
    QBOSettings bare = bank;
    bare.intubid.clear();
    bare.institution.clear();
    // With no institution the whole <FI> aggregate is left out.
    const std::string withoutInstitution = render(ExportFormat::ofx, {}, bare);
    EXPECT_EQ(withoutInstitution.find("<FI>"), std::string::npos);
    // The same bare settings fail every form that needs INTU.BID and the institution.
    for (ExportFormat format : {ExportFormat::qboSGML, ExportFormat::qboXML, ExportFormat::qfx})
        EXPECT_THROW_MSG(render(format, {}, bare), OstrelError, std::string(qboSettingsMessage));

    // Its own rules: account ID, bank ID, currency and a closing balance.
    QBOSettings noAccount = bare;
    noAccount.accountID.clear();
    EXPECT_THROW_MSG(render(ExportFormat::ofx, {}, noAccount), OstrelError, std::string(ofxSettingsMessage));
    Statement open = sample();
    // Without a closing balance the plain OFX rules fail too.
    open.closing.reset();
    EXPECT_THROW_MSG(StatementExport::render(open, ExportFormat::ofx, bare), OstrelError,
                     std::string(ofxSettingsMessage));
    // A missing settings object is refused with the general message, before any plain OFX rule is
    // checked.
    EXPECT_THROW_MSG(StatementExport::render(open, ExportFormat::ofx, std::nullopt), OstrelError,
                     "Enter the QuickBooks bank settings.");
}
