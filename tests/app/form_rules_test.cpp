#include <gtest/gtest.h>

#include "app/form_rules.h"
#include "values/text.h"

using namespace FormRules;

namespace {

Statement withDates(std::vector<std::string> dates, std::string account = "NL91ABNA0417164300")
{
    Statement statement{.account = std::move(account)};
    for (const std::string &date : dates)
        statement.rows.emplace_back(date, "Row", 100, "");
    return statement;
}

}  // namespace

TEST(StatementPickerTitle, CarriesAccountDateRangeAndRowCount)
{
    struct Case {
        Statement statement;
        std::size_t index;
        bool masked;
        const char *title;
    } cases[] = {
        {withDates({"2024-01-31", "2024-01-01", "2024-01-15"}), 0, false,
         "NL91ABNA0417164300 \u00B7 2024-01-01 to 2024-01-31 \u00B7 3 rows"},
        {withDates({"2024-01-31", "2024-01-01"}), 4, true,
         "Statement 5 \u00B7 2024-01-01 to 2024-01-31 \u00B7 2 rows"},
        {withDates({"2024-02-03"}, ""), 1, false, "Statement 2 \u00B7 2024-02-03 \u00B7 1 row"},
        {withDates({}), 0, false, "NL91ABNA0417164300 \u00B7 0 rows"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(statementPickerTitle(c.statement, c.index, c.masked), c.title);
    }
}

TEST(StatusReport, NamesTheFilesThatFailedAndCountsTheWholeList)
{
    const std::vector<FileFailure> failures{
        {2, "/home/a/lloyds.csv", "CSV needs a Date and Amount header, or Date with Debit and Credit."},
        {3, "/tmp/x/File 3.sta", "Unsupported file extension."}};
    const StatusReport report = statusReport("any text", StatusKind::imported, 3, failures);
    EXPECT_EQ(report.summary.text, "3 statements loaded \u00B7 2 files could not be read");
    EXPECT_TRUE(report.summary.error);
    ASSERT_EQ(report.details.size(), 2u);
    EXPECT_EQ(report.details[0].text,
              "File 2 (lloyds.csv): CSV needs a Date and Amount header, or Date with Debit and Credit.");
    EXPECT_EQ(report.details[1].text, "File 3 (File 3.sta): Unsupported file extension.");
    EXPECT_TRUE(report.details[1].error);

    const StatusReport allFailed = statusReport("any text", StatusKind::imported, 0, {failures[1]});
    EXPECT_EQ(allFailed.summary.text, "No statements loaded \u00B7 1 file could not be read");

    const StatusReport fine = statusReport("1 statement(s) loaded", StatusKind::imported, 1, {});
    EXPECT_EQ(fine.summary.text, "1 statement loaded");
    EXPECT_FALSE(fine.summary.error);
    EXPECT_TRUE(fine.details.empty());
}

TEST(StatusReport, ShowsOtherOutcomesAsTheyStand)
{
    // The last import's failures belong to the status only while it shows that import.
    const std::vector<FileFailure> earlier{{1, "/a.csv", "Unsupported file extension."}};
    const StatusReport exported = statusReport("Statement exported.", StatusKind::exportWritten, 1, earlier);
    EXPECT_EQ(exported.summary.text, "Statement exported.");
    EXPECT_FALSE(exported.summary.error);
    EXPECT_TRUE(exported.details.empty());
    for (StatusKind kind : {StatusKind::exportFailed, StatusKind::exportRefused,
                            StatusKind::exportSettingsInvalid, StatusKind::pickerFailed}) {
        const StatusReport failed = statusReport("The statement could not be saved.", kind, 1, earlier);
        EXPECT_EQ(failed.summary.text, "The statement could not be saved.");
        EXPECT_TRUE(failed.summary.error);
        EXPECT_TRUE(failed.details.empty());
    }
    EXPECT_TRUE(statusReport("", StatusKind::none, 0, {}).empty());
}

// The marks agree with the writer's own rules: no mark exactly when the settings pass.
TEST(InvalidQBOFields, MarksOnlyVisibleFieldsThatBreakARule)
{
    const ExportForm valid{.accountID = "ACC-1",
                           .bankID = "021000021",
                           .currency = "eur",
                           .bid = "12345",
                           .institution = "Bank",
                           .hasClosingBalance = true};
    struct Case {
        const char *name;
        ExportForm form;
        std::vector<QBOField> marked;
    };
    std::vector<Case> cases = {
        {"valid", valid, {}},
        {"everything empty",
         ExportForm{},
         {QBOField::accountID, QBOField::bankID, QBOField::currency, QBOField::intubid, QBOField::institution,
          QBOField::closingBalance}},
    };
    auto with = [&](const char *name, auto change, std::vector<QBOField> marked) {
        ExportForm form = valid;
        change(form);
        cases.push_back({name, form, std::move(marked)});
    };
    with("long account", [](ExportForm &f) { f.accountID = std::string(23, 'A'); }, {QBOField::accountID});
    with("spaced bank", [](ExportForm &f) { f.bankID = " 0210"; }, {QBOField::bankID});
    with("credit card ignores the bank",
         [](ExportForm &f) {
             f.bankID = "";
             f.accountType = BankAccountType::creditCard;
         },
         {});
    with("currency", [](ExportForm &f) { f.currency = "EURO"; }, {QBOField::currency});
    with("bid", [](ExportForm &f) { f.bid = "123"; }, {QBOField::intubid});
    with("institution", [](ExportForm &f) { f.institution = " \n"; }, {QBOField::institution});
    with("closing", [](ExportForm &f) { f.hasClosingBalance = false; }, {QBOField::closingBalance});
    with("sharing hides account, bank and institution",
         [](ExportForm &f) {
             f.masked = true;
             f.accountID = f.bankID = f.institution = "";
             f.bid = "1";
         },
         {QBOField::intubid});
    with("csv formats check nothing",
         [](ExportForm &f) {
             f.format = ExportFormat::xero;
             f.bid = "";
         },
         {});

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(invalidQBOFields(c.form), c.marked);
        if (c.form.format == ExportFormat::xero)
            continue;
        const QBOSettings settings{.bankID = c.form.masked ? "REDACTED" : c.form.bankID,
                                   .accountID = c.form.masked ? "REDACTED" : c.form.accountID,
                                   .currency = OstrelText::upper(c.form.currency),
                                   .intubid = c.form.bid,
                                   .institution = c.form.masked ? "Redacted" : c.form.institution,
                                   .type = c.form.accountType};
        Statement statement;
        if (c.form.hasClosingBalance)
            statement.closing = 0;
        EXPECT_EQ(qboSettingsAreValid(settings, statement), c.marked.empty());
    }
}
