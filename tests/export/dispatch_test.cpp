#include <gtest/gtest.h>

#include "export/csv_export.h"
#include "export/ofx_export.h"
#include "export/statement_export.h"
#include "export/statement_export_detail.h"
#include "export_test_support.h"
#include "values/ostrel_value.h"

namespace {

const std::string dateMessage = "Export requires at least one transaction with a valid ISO date.";
const std::string xeroMessage = "Xero CSV requires at most 100,000 rows with no zero-amount transactions.";
const QBOSettings settings{"021000021", "ACC1", "USD", "12345", "First Bank", BankAccountType::checking};

std::string renderMessage(const Statement &statement, ExportFormat format, const std::optional<QBOSettings> &s = settings)
{
    return thrownMessage([&] { StatementExport::render(statement, format, s); });
}

Statement rowsOf(size_t count, int64_t cents)
{
    Statement statement{.closing = 0};
    statement.rows.assign(count, BankRow("2024-03-05", "x", cents));
    return statement;
}

}  // namespace

TEST(StatementExportRender, EveryRowNeedsACanonicalISODate)
{
    for (ExportFormat format : allExportFormats)
        EXPECT_EQ(renderMessage(Statement{.closing = 0}, format, std::nullopt), dateMessage);
    for (const char *date : {"03/05/2024", " 2024-03-05", "2024-03-05 ", "2024-3-5", "2024-02-30", "someday", ""}) {
        SCOPED_TRACE(date);
        Statement statement{.closing = 0, .rows = {BankRow("2024-03-05", "ok", 1), BankRow(date, "bad", 1)}};
        for (ExportFormat format : allExportFormats)
            EXPECT_EQ(renderMessage(statement, format), dateMessage);
    }
}

TEST(StatementExportRender, HandsEachFormatToItsWriter)
{
    const Statement statement{.closing = 0, .rows = {BankRow("2024-03-05", "Coffee", -1234, "R1")}};
    EXPECT_EQ(StatementExport::render(statement, ExportFormat::qboSGML, settings), renderOFX(statement, settings, false));
    EXPECT_EQ(StatementExport::render(statement, ExportFormat::qboXML, settings), renderOFX(statement, settings, true));
    EXPECT_EQ(StatementExport::render(statement, ExportFormat::xero, std::nullopt), renderCSV(statement, true));
    EXPECT_EQ(StatementExport::render(statement, ExportFormat::excel, std::nullopt), renderCSV(statement, false));
    EXPECT_EQ(StatementExport::render(statement, ExportFormat::excel, std::nullopt),
              StatementExport::render(statement, ExportFormat::excel, std::nullopt));
}

TEST(StatementExportRender, FormatChecks)
{
    const Statement statement{.rows = {BankRow("2024-03-05", "x", 1)}};
    EXPECT_EQ(renderMessage(statement, ExportFormat::qboSGML, std::nullopt), "Enter the QuickBooks bank settings.");
    EXPECT_EQ(renderMessage(statement, ExportFormat::qboXML),
              "Enter a valid account ID, bank ID, currency, institution, INTU.BID and stated closing balance.");

    EXPECT_EQ(renderMessage(rowsOf(100000, 1), ExportFormat::xero), "no error");
    EXPECT_EQ(renderMessage(rowsOf(100001, 1), ExportFormat::xero), xeroMessage);
    EXPECT_EQ(renderMessage(rowsOf(1, 0), ExportFormat::xero), xeroMessage);
    EXPECT_EQ(renderMessage(rowsOf(1, 0), ExportFormat::excel), "no error");
}

TEST(StatementExportRender, DateCheckEqualsTheDateReader)
{
    // Every day of 1899 to 2101 and the days around each month end, by shape and by reader.
    for (int year = 1899; year <= 2101; ++year) {
        for (int month = 0; month <= 13; ++month) {
            for (int day = 0; day <= 32; ++day) {
                char text[16];
                std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
                const auto normalized = OstrelValue::normalizeDate(text, DateOrder::monthFirst);
                ASSERT_EQ(StatementExportDetail::isCanonicalISODate(text), normalized && *normalized == text) << text;
            }
        }
    }
}
