// Our own QuickBooks files, in both forms and for each account type, read back as the rows
// that were written, with the FITIDs of the file as references.
#include <gtest/gtest.h>

#include "export/statement_export.h"
#include "import/ofx/ofx_statement.h"
#include "import/statement_intake.h"
#include "values/pattern.h"

namespace {

// Rows as the writer keeps them: bank references, a reference on two rows, rows without one,
// a reference the writer cannot use, markup characters, accents, a zero amount, a description
// longer than a NAME, and dates out of order.
Statement writtenStatement()
{
    return Statement{
        .closing = -123456,
        .rows = {BankRow("2024-03-05", "Fish & Chips <2>", -1234, "R1"),
                 BankRow("2024-03-01", "Salary", 250000, "DUP"),
                 BankRow("2024-03-01", "Salary", 250000, "DUP"), BankRow("2024-02-29", "Fee refund", 0),
                 BankRow("2024-02-29", "Fee refund", 0),
                 BankRow("2024-03-07", "Caf\u00E9 Zo\u00EB \u20AC 5", -50, "has space"),
                 BankRow("2024-03-08", "Card payment to a merchant with a very long name in London GB", -9999,
                         "Z.9_x-1"),
                 BankRow("2023-12-31", "Year end", 1, "")}};
}

std::vector<std::string> fitidsOf(const std::string &document)
{
    std::vector<std::string> fitids;
    for (size_t at = document.find("<FITID>"); at != std::string::npos;
         at = document.find("<FITID>", at + 1)) {
        const size_t start = at + 7;
        fitids.push_back(document.substr(start, document.find_first_of("<\r", start) - start));
    }
    return fitids;
}

}  // namespace

TEST(OFXRoundTrip, OwnQBOFilesReadBackWithTheirRowsAndFITIDs)
{
    const Statement statement = writtenStatement();
    for (BankAccountType type : allBankAccountTypes) {
        const QBOSettings settings{"021000021", "ACC-1", "EUR", "12345", "First & Bank", type};
        for (ExportFormat format : {ExportFormat::qboSGML, ExportFormat::qboXML}) {
            SCOPED_TRACE(std::string(rawValue(format)) + " " + std::string(rawValue(type)));
            const std::string document = StatementExport::render(statement, format, settings);
            const std::optional<std::string> text = decodedStatementText(std::string(document));
            ASSERT_TRUE(text);
            ASSERT_TRUE(OFXStatement::looksLikeOFX(*text));
            const std::vector<Statement> read = OFXStatement::parse(*text);
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(read[0].account, "ACC-1");
            EXPECT_EQ(read[0].currency, "EUR");
            EXPECT_EQ(read[0].closing, statement.closing);
            EXPECT_TRUE(read[0].warnings.empty());
            const std::vector<std::string> fitids = fitidsOf(document);
            ASSERT_EQ(read[0].rows.size(), statement.rows.size());
            ASSERT_EQ(fitids.size(), statement.rows.size());
            for (size_t i = 0; i < statement.rows.size(); ++i) {
                SCOPED_TRACE(statement.rows[i].description);
                const BankRow &row = read[0].rows[i];
                EXPECT_EQ(row.date, statement.rows[i].date);
                EXPECT_EQ(row.cents, statement.rows[i].cents);
                EXPECT_EQ(row.description, statement.rows[i].description);
                EXPECT_EQ(row.reference, fitids[i]);
            }
            // A bank's own IDs survive; the others were made by the writer.
            EXPECT_EQ(read[0].rows[0].reference, "R1");
            EXPECT_EQ(read[0].rows[6].reference, "Z.9_x-1");
            EXPECT_TRUE(OstrelPattern::matches("^OS-[0-9a-f]{24}-1$", read[0].rows[1].reference));
            EXPECT_TRUE(OstrelPattern::matches("^OS-[0-9a-f]{24}-2$", read[0].rows[4].reference));
            // Read back and written again, the file is the same to the byte.
            EXPECT_EQ(StatementExport::render(read[0], format, settings), document);
        }
    }
}
