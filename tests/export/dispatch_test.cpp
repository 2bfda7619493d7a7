/*
 * Checks StatementExport::render as the one entry point for every ExportFormat. Every format
 * refuses a statement unless each row carries a valid ISO date. Each format then writes its own
 * bytes and applies its own checks, and the date rule agrees with OstrelValue::normalizeDate. The
 * shared constants hold the exact error texts and one valid set of bank settings, and rowsOf
 * builds statements of identical rows for the row-count limits.
 */
#include <gtest/gtest.h>

#include "export/statement_export.h"
#include "export/statement_export_detail.h"
#include "model/ostrel_error.h"
#include "support/expect_message.h"
#include "values/ostrel_value.h"

namespace {

const std::string dateMessage = "Export requires at least one transaction with a valid ISO date.";
const std::string xeroMessage = "Xero CSV requires at most 100,000 rows with no zero-amount transactions.";
const QBOSettings settings{"021000021", "ACC1", "USD", "12345", "First Bank", BankAccountType::checking};

// Builds a statement with a stated closing balance of zero and `count` copies of one dated row, so
// only the row count and the amount vary between cases.
Statement rowsOf(size_t count, int64_t cents)
{
    Statement statement{.closing = 0};
    statement.rows.assign(count, BankRow("2024-03-05", "x", cents));
    return statement;
}

}  // namespace

TEST(StatementExportRender, EveryRowNeedsACanonicalISODate)
{
    // An empty statement fails the date rule too: at least one dated row is required, whatever the
    // format.
    for (ExportFormat format : allExportFormats)
        EXPECT_THROW_MSG(StatementExport::render(Statement{.closing = 0}, format, std::nullopt), OstrelError,
                         dateMessage);
    // Each bad date sits beside a good one, so a single bad row refuses the whole export. Padded
    // text, single-digit fields, impossible days and empty text are all refused.
    for (const char *date :
         {"03/05/2024", " 2024-03-05", "2024-03-05 ", "2024-3-5", "2024-02-30", "someday", ""}) {
        SCOPED_TRACE(date);
        Statement statement{.closing = 0, .rows = {BankRow("2024-03-05", "ok", 1), BankRow(date, "bad", 1)}};
        for (ExportFormat format : allExportFormats)
            EXPECT_THROW_MSG(StatementExport::render(statement, format, settings), OstrelError, dateMessage);
    }
}

TEST(StatementExportRender, EachFormatGivesItsOwnFile)
{
    const Statement statement{.closing = 0, .rows = {BankRow("2024-03-05", "Caf\u00E9", -1234, "R1")}};
    const auto rendered = [&](ExportFormat format) {
        return StatementExport::render(statement, format, settings);
    };

    // SGML: the version 1 header, Windows-1252 text, elements without end tags.
    const std::string sgml = rendered(ExportFormat::qboSGML);
    // rfind with a start of 0 only tests for a prefix, so a result of 0 means the document begins
    // with these header lines.
    EXPECT_EQ(sgml.rfind("OFXHEADER:100\r\nDATA:OFXSGML\r\n", 0), 0u);
    EXPECT_NE(sgml.find("\r\n<FITID>R1\r\n<NAME>Caf\xE9\r\n"), std::string::npos);
    // XML: the XML declaration, UTF-8 text, end tags.
    const std::string xml = rendered(ExportFormat::qboXML);
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
    EXPECT_NE(xml.find("\r\n<FITID>R1</FITID>\r\n<NAME>Caf\u00E9</NAME>\r\n"), std::string::npos);
    // The two CSV forms: their own columns, dates and signs; only the Excel one has a BOM.
    EXPECT_EQ(rendered(ExportFormat::xero), "Date,Amount,Payee,Description,Reference\r\n"
                                            "2024/03/05,-12.34,,\"Caf\u00E9\",\"R1\"\r\n");
    // Only this form begins with the UTF-8 byte order mark. Debit holds the magnitude and Net
    // keeps the sign, so -1234 cents gives 12.34 and -12.34.
    EXPECT_EQ(rendered(ExportFormat::excel), "\xEF\xBB\xBF"
                                             "Date,Description,Debit,Credit,Net,Reference\r\n"
                                             "2024-03-05,\"Caf\u00E9\",12.34,,-12.34,\"R1\"\r\n");
    // The CSV forms need no bank settings.
    EXPECT_EQ(StatementExport::render(statement, ExportFormat::excel, std::nullopt),
              rendered(ExportFormat::excel));
}

TEST(StatementExportRender, FormatChecks)
{
    // No closing balance is given, so the settings check fails for the XML form even with valid
    // settings.
    const Statement statement{.rows = {BankRow("2024-03-05", "x", 1)}};
    EXPECT_THROW_MSG(StatementExport::render(statement, ExportFormat::qboSGML, std::nullopt), OstrelError,
                     "Enter the QuickBooks bank settings.");
    EXPECT_THROW_MSG(
        StatementExport::render(statement, ExportFormat::qboXML, settings), OstrelError,
        "Enter a valid account ID, bank ID, currency, institution, INTU.BID and stated closing balance.");

    // 100,000 rows is the largest count the xero format accepts; one more is refused with the same
    // message as a zero amount.
    EXPECT_NO_THROW(StatementExport::render(rowsOf(100000, 1), ExportFormat::xero, settings));
    EXPECT_THROW_MSG(StatementExport::render(rowsOf(100001, 1), ExportFormat::xero, settings), OstrelError,
                     xeroMessage);
    EXPECT_THROW_MSG(StatementExport::render(rowsOf(1, 0), ExportFormat::xero, settings), OstrelError,
                     xeroMessage);
    // A zero amount is refused only by the xero format; the excel form writes it.
    EXPECT_NO_THROW(StatementExport::render(rowsOf(1, 0), ExportFormat::excel, settings));
}

TEST(StatementExportRender, DateCheckEqualsTheDateReader)
{
    // Every day of 1899 to 2101 and the days around each month end, by shape and by reader.
    for (int year = 1899; year <= 2101; ++year) {
        // Months 0 and 13 and days 0 and 32 reach past each valid range, so both checks must
        // reject them. A date counts as canonical only when the reader normalizes it back to the
        // very same text.
        for (int month = 0; month <= 13; ++month) {
            for (int day = 0; day <= 32; ++day) {
                char text[16];
                std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
                const auto normalized = OstrelValue::normalizeDate(text, DateOrder::monthFirst);
                ASSERT_EQ(StatementExportDetail::isCanonicalISODate(text), normalized && *normalized == text)
                    << text;
            }
        }
    }
}
