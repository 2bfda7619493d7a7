/*
 * Pins down the enumerations behind the export choices and the bank settings rule. It fixes the
 * order of allExportFormats and allBankAccountTypes, each format's label and file extension, and
 * exact round trips from label to enum. It also shows which single-field changes
 * qboSettingsAreValid accepts, tested one field at a time from a valid baseline, and that
 * checkQBOSettings throws when the rule fails.
 */
#include <gtest/gtest.h>

#include "export/export_format.h"
#include "model/ostrel_error.h"
#include "support/expect_message.h"

TEST(ExportFormat, CasesLabelsAndExtensions)
{
    // The order of allExportFormats is fixed, since the labels below are matched to it by index.
    const std::vector<ExportFormat> cases(allExportFormats.begin(), allExportFormats.end());
    EXPECT_EQ(cases, (std::vector{ExportFormat::qboSGML, ExportFormat::qboXML, ExportFormat::xero,
                                  ExportFormat::excel, ExportFormat::qfx, ExportFormat::ofx,
                                  ExportFormat::qboCSV3, ExportFormat::qboCSV4, ExportFormat::qif}));
    const std::pair<std::string_view, std::string_view> labels[] = {
        {"QBO \xC2\xB7 OFX 1.02", "qbo"},
        {"QBO \xC2\xB7 OFX 2.03", "qbo"},
        {"Xero CSV", "csv"},
        {"Excel CSV", "csv"},
        {"QFX \xC2\xB7 Quicken", "qfx"},
        {"OFX 2.03", "ofx"},
        {"QuickBooks Online CSV \xC2\xB7 3 columns", "csv"},
        {"QuickBooks Online CSV \xC2\xB7 4 columns", "csv"},
        {"QIF", "qif"}};
    // Each label must round-trip: the enum gives the label, and the label parses back to the same
    // enum.
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(rawValue(cases[i]), labels[i].first);
        EXPECT_EQ(fileExtension(cases[i]), labels[i].second);
        EXPECT_EQ(exportFormatFromRawValue(labels[i].first), cases[i]);
    }
    // Parsing matches bytes exactly, so a lower-case label and a plain dot in place of the
    // separator both give nullopt.
    EXPECT_EQ(exportFormatFromRawValue("xero csv"), std::nullopt);
    EXPECT_EQ(exportFormatFromRawValue("QBO . OFX 1.02"), std::nullopt);
}

TEST(BankAccountType, CasesAndRawValues)
{
    const std::vector<BankAccountType> cases(allBankAccountTypes.begin(), allBankAccountTypes.end());
    EXPECT_EQ(cases, (std::vector{BankAccountType::checking, BankAccountType::savings,
                                  BankAccountType::creditCard}));
    EXPECT_EQ(rawValue(BankAccountType::creditCard), "CREDITCARD");
    EXPECT_EQ(bankAccountTypeFromRawValue("SAVINGS"), BankAccountType::savings);
    EXPECT_EQ(bankAccountTypeFromRawValue("CHECKING"), BankAccountType::checking);
    // Raw account types are upper case and compared case-sensitively.
    EXPECT_EQ(bankAccountTypeFromRawValue("checking"), std::nullopt);
}

TEST(QBOSettingsRules, EachRuleOnItsOwn)
{
    const QBOSettings valid{"021000021", "ACC-1_2", "USD", "12345", "First Bank", BankAccountType::checking};
    const Statement withClosing{.closing = 0};
    struct Case {
        const char *what;
        std::function<void(QBOSettings &)> change;
        bool passes;
    };
    // These cases set the limits. The account ID has 1 to 22 characters with no leading space or
    // line break, and checking and savings need a bank ID that credit cards ignore. The currency
    // is three upper-case letters and INTU.BID has 4 or 5 characters. The institution may be
    // padded but not all whitespace.
    const Case cases[] = {
        {"valid", [](QBOSettings &) {}, true},
        {"account 22", [](QBOSettings &s) { s.accountID = std::string(22, 'a'); }, true},
        {"account 23", [](QBOSettings &s) { s.accountID = std::string(23, 'a'); }, false},
        {"account empty", [](QBOSettings &s) { s.accountID = ""; }, false},
        {"account leading space", [](QBOSettings &s) { s.accountID = " ACC"; }, false},
        {"account trailing line break", [](QBOSettings &s) { s.accountID = "ACC\n"; }, false},
        {"bank slash", [](QBOSettings &s) { s.bankID = "021/000"; }, false},
        {"bank empty", [](QBOSettings &s) { s.bankID = ""; }, false},
        {"savings bank empty", [](QBOSettings &s) { s.bankID = "", s.type = BankAccountType::savings; },
         false},
        {"card bank empty", [](QBOSettings &s) { s.bankID = "", s.type = BankAccountType::creditCard; },
         true},
        {"card bank invalid",
         [](QBOSettings &s) { s.bankID = "no way!", s.type = BankAccountType::creditCard; }, true},
        {"currency lower", [](QBOSettings &s) { s.currency = "usd"; }, false},
        {"currency four", [](QBOSettings &s) { s.currency = "USDX"; }, false},
        {"currency line break", [](QBOSettings &s) { s.currency = "USD\r\n"; }, false},
        {"intubid 4", [](QBOSettings &s) { s.intubid = "1234"; }, true},
        {"intubid 3", [](QBOSettings &s) { s.intubid = "123"; }, false},
        {"intubid 6", [](QBOSettings &s) { s.intubid = "123456"; }, false},
        {"intubid line break", [](QBOSettings &s) { s.intubid = "1234\n"; }, false},
        {"institution spaces", [](QBOSettings &s) { s.institution = " \t\n "; }, false},
        {"institution padded", [](QBOSettings &s) { s.institution = " Bank "; }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QBOSettings settings = valid;
        c.change(settings);
        EXPECT_EQ(qboSettingsAreValid(settings, withClosing), c.passes);
    }
    // A statement with no stated closing balance fails even with valid settings.
    EXPECT_FALSE(qboSettingsAreValid(valid, Statement{}));
    // checkQBOSettings throws the shared settings message in the same case where the predicate
    // returns false.
    EXPECT_THROW_MSG(
        checkQBOSettings(valid, Statement{}), OstrelError,
        "Enter a valid account ID, bank ID, currency, institution, INTU.BID and stated closing balance.");
    EXPECT_NO_THROW(checkQBOSettings(valid, withClosing));
}
