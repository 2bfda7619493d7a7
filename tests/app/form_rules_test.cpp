/*
 * Tests the text rules behind the window's form: statement picker titles, the status summary with
 * its detail list, and the QuickBooks field checks with their reasons. Each test builds its inputs
 * directly and compares the returned strings or field lists exactly. The field-mark test also
 * builds, from each form, the settings the export would use. It then checks that the form's marks
 * agree with the writer's own validity check.
 */
#include <gtest/gtest.h>

#include "app/form_rules.h"
#include "values/text.h"

using namespace FormRules;

namespace {

// Every row is 100 cents with the description "Row" and no reference, so only the dates and the
// account vary.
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
    // Dates are given out of order, and the title shows the earliest and latest. The index counts
    // from 0 but appears from 1. A masked or empty account becomes "Statement N", a single date
    // stands alone, one row takes the singular, and no rows leaves out the dates.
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
        {withDates({}), 0, false, "NL91ABNA0417164300 \u00B7 no rows"},
    };
    for (const Case &c : cases) {
        // Names a failing case by its expected title.
        SCOPED_TRACE(c.title);
        EXPECT_EQ(statementPickerTitle(c.statement, c.index, c.masked), c.title);
    }
}

// The file comes first, so that ten files give ten names; the account is cut to its start.
TEST(StatementPickerTitle, StartsWithTheFileItCameFrom)
{
    // An account with spaces is cut after its first group and shown with an ellipsis.
    Statement ing = withDates({"2024-03-31", "2024-03-01"}, "DE89 3704 0044 0532 0130 00");
    ing.sourceFile = "ing-2024-03.csv";
    EXPECT_EQ(statementPickerTitle(ing, 0, false),
              "ing-2024-03.csv \u00B7 DE89\u2026 \u00B7 2024-03-01 to 2024-03-31 \u00B7 2 rows");
    // Masking drops the account without putting a statement number in its place.
    EXPECT_EQ(statementPickerTitle(ing, 0, true),
              "ing-2024-03.csv \u00B7 2024-03-01 to 2024-03-31 \u00B7 2 rows");
    Statement second = withDates({}, "12345678");
    second.sourceFile = "multi.sta";
    second.sourcePosition = 2;
    // A position in the file follows the name in brackets, the index 5 does not appear, and an
    // account without spaces shows whole.
    EXPECT_EQ(statementPickerTitle(second, 5, false), "multi.sta (2) \u00B7 12345678 \u00B7 no rows");
}

TEST(StatusReport, NamesTheFilesThatFailedAndCountsTheWholeList)
{
    const std::vector<FileFailure> failures{
        {2,
         "/home/a/lloyds.csv",
         {ProblemCode::unreadable, "CSV needs a Date and Amount header, or Date with Debit and Credit."}},
        {3, "/tmp/x/File 3.sta", {ProblemCode::unsupportedExtension, "Unsupported file extension."}}};
    // For an import the given text is not used: the summary is built from the 3 statements and the
    // 2 failures.
    const StatusReport report = statusReport("any text", StatusKind::imported, 3, failures);
    EXPECT_EQ(report.summary.text, "3 statements loaded \u00B7 2 files could not be read");
    EXPECT_TRUE(report.summary.error);
    ASSERT_EQ(report.details.size(), 2u);
    // Each detail names the file by its number and last path part, then gives the problem's
    // message.
    EXPECT_EQ(report.details[0].text,
              "File 2 (lloyds.csv): CSV needs a Date and Amount header, or Date with Debit and Credit.");
    EXPECT_EQ(report.details[1].text, "File 3 (File 3.sta): Unsupported file extension.");
    EXPECT_TRUE(report.details[1].error);

    const StatusReport allFailed = statusReport("any text", StatusKind::imported, 0, {failures[1]});
    // With no statement loaded the summary says so, and one failure takes the singular.
    EXPECT_EQ(allFailed.summary.text, "No statements loaded \u00B7 1 file could not be read");

    const StatusReport fine = statusReport("1 statement(s) loaded", StatusKind::imported, 1, {});
    // A clean import of one statement is rewritten in the singular and has no details.
    EXPECT_EQ(fine.summary.text, "1 statement loaded");
    EXPECT_FALSE(fine.summary.error);
    EXPECT_TRUE(fine.details.empty());
}

TEST(StatusReport, ShowsOtherOutcomesAsTheyStandAndKeepsTheFileList)
{
    // The last import's failed and skipped files stay listed whatever the summary says next.
    const std::vector<FileFailure> earlier{
        {1, "/a.csv", {ProblemCode::unsupportedExtension, "Unsupported file extension."}}};
    const std::vector<std::string> skipped{"b.csv"};
    const StatusReport exported =
        statusReport("Exported 2 rows to ~/b.qbo.", StatusKind::exportWritten, 1, earlier, skipped);
    // Outcomes other than an import keep their text exactly as given.
    EXPECT_EQ(exported.summary.text, "Exported 2 rows to ~/b.qbo.");
    EXPECT_FALSE(exported.summary.error);
    ASSERT_EQ(exported.details.size(), 2u);
    // The earlier failure comes first, then the skipped file, which is noted but not marked as an
    // error.
    EXPECT_EQ(exported.details[0].text, "File 1 (a.csv): Unsupported file extension.");
    EXPECT_EQ(exported.details[1].text, "b.csv is open already and was not imported again.");
    EXPECT_FALSE(exported.details[1].error);
    // Each failure kind is marked as an error, while its text and the earlier failure's detail
    // stay.
    for (StatusKind kind : {StatusKind::exportFailed, StatusKind::exportRefused,
                            StatusKind::exportSettingsInvalid, StatusKind::pickerFailed}) {
        const StatusReport failed = statusReport("The statement could not be saved.", kind, 1, earlier);
        EXPECT_EQ(failed.summary.text, "The statement could not be saved.");
        EXPECT_TRUE(failed.summary.error);
        EXPECT_EQ(failed.details.size(), 1u);
    }
    // A skipped file on its own adds its count to an import's summary.
    EXPECT_EQ(statusReport("1 statement(s) loaded", StatusKind::imported, 1, {}, skipped).summary.text,
              "1 statement loaded \u00B7 1 file open already");
    // No outcome and no text leave nothing to show.
    EXPECT_TRUE(statusReport("", StatusKind::none, 0, {}).empty());
}

// The marks agree with the writer's own rules: no mark exactly when the settings pass.
TEST(InvalidQBOFields, MarksOnlyVisibleFieldsThatBreakARule)
{
    // "eur" passes in lower case, and the mirror below upper-cases it when building the settings.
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
    // An empty form marks all six checked fields.
    std::vector<Case> cases = {
        {"valid", valid, {}},
        {"everything empty",
         ExportForm{},
         {QBOField::accountID, QBOField::bankID, QBOField::currency, QBOField::intubid, QBOField::institution,
          QBOField::closingBalance}},
    };
    // Each added case copies the valid form, applies one change, and lists the fields that change
    // alone should mark.
    auto with = [&](const char *name, auto change, std::vector<QBOField> marked) {
        ExportForm form = valid;
        change(form);
        cases.push_back({name, form, std::move(marked)});
    };
    // 23 characters, one more than the 22 QuickBooks takes.
    with("long account", [](ExportForm &f) { f.accountID = std::string(23, 'A'); }, {QBOField::accountID});
    with("spaced IBAN and bank",
         [](ExportForm &f) {
             // Spaces in the account and the bank are not marked, and the mirror below removes
             // them before the writer's check.
             f.accountID = "DE89 3704 0044 0532 0130 00";
             f.bankID = " 0210";
         },
         {});
    with("bank with a slash", [](ExportForm &f) { f.bankID = "0210/1"; }, {QBOField::bankID});
    with("credit card ignores the bank",
         [](ExportForm &f) {
             f.bankID = "";
             // A credit card needs no bank, so an empty one is not marked.
             f.accountType = BankAccountType::creditCard;
         },
         {});
    with("currency", [](ExportForm &f) { f.currency = "EURO"; }, {QBOField::currency});
    // Three digits, one short of the four or five required.
    with("bid", [](ExportForm &f) { f.bid = "123"; }, {QBOField::intubid});
    // Whitespace alone counts as an empty institution.
    with("institution", [](ExportForm &f) { f.institution = " \n"; }, {QBOField::institution});
    with("closing", [](ExportForm &f) { f.hasClosingBalance = false; }, {QBOField::closingBalance});
    with("sharing hides account, bank and institution",
         [](ExportForm &f) {
             // Masking hides the account, bank and institution, so their emptiness is not marked,
             // while the bid is still checked.
             f.masked = true;
             f.accountID = f.bankID = f.institution = "";
             f.bid = "1";
         },
         {QBOField::intubid});
    with("csv formats check nothing",
         [](ExportForm &f) {
             // A CSV format checks no QuickBooks field, and the mirror comparison is skipped for
             // it.
             f.format = ExportFormat::xero;
             f.bid = "";
         },
         {});

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(invalidQBOFields(c.form), c.marked);
        if (c.form.format == ExportFormat::xero)
            continue;
        // Builds the settings as the export would: masked fields get placeholder text, spaces are
        // removed and the currency is upper-cased.
        const QBOSettings settings{
            .bankID = c.form.masked ? "REDACTED" : Workbench::withoutSpaces(c.form.bankID),
            .accountID = c.form.masked ? "REDACTED" : Workbench::withoutSpaces(c.form.accountID),
            .currency = OstrelText::upper(c.form.currency),
            .intubid = c.form.bid,
            .institution = c.form.masked ? "Redacted" : c.form.institution,
            .type = c.form.accountType};
        Statement statement;
        if (c.form.hasClosingBalance)
            statement.closing = 0;
        // The writer's check passes exactly when the form marks nothing.
        EXPECT_EQ(qboSettingsAreValid(settings, statement), c.marked.empty());
    }
}

// Each refused field says what must change in its own words.
TEST(QBOFieldProblems, SayWhatMustChange)
{
    const ExportForm form{.accountID = "37040044/0532013000",
                          .bankID = "",
                          .currency = "EURO",
                          .bid = "123",
                          .institution = "Bank",
                          .hasClosingBalance = true};
    const std::vector<FieldProblem> problems = qboFieldProblems(form);
    // Four problems come in field order (account, bank, currency, bid), and the institution raises
    // none.
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0].field, QBOField::accountID);
    EXPECT_EQ(problems[0].reason, "Only letters, digits, - and _ can be used: remove \"/\".");
    EXPECT_EQ(problems[1].reason, "Enter the bank's routing number (or sort code or bank code).");
    EXPECT_EQ(problems[2].reason, "Use the three-letter code, such as USD, EUR or GBP.");
    EXPECT_EQ(problems[3].reason, "Use 4 or 5 digits, nothing else.");

    ExportForm french = form;
    // 27 characters once the spaces are taken out, five over the limit.
    french.accountID = "FR76 3000 6000 0112 3456 7890 189";
    EXPECT_EQ(qboFieldProblems(french)[0].reason,
              "QuickBooks takes at most 22 characters; this has 27. Shorten it, for example to the account "
              "number alone.");
    french.accountID = "Konto\u00E4";
    // The non-ASCII letter is named whole in the reason.
    EXPECT_EQ(qboFieldProblems(french)[0].reason,
              "Only letters, digits, - and _ can be used: remove \"\u00E4\".");
    EXPECT_FALSE(fieldHelp(QBOField::intubid).empty());
}
