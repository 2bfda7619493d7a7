#include <gtest/gtest.h>

#include "import/statement_intake.h"

// A bank's file with a byte-order mark, block headers and CR LF line ends reaches the reader whole.
TEST(MT940Intake, StaFileImportsThroughLoadStatements)
{
    const ImportResult result =
        loadStatements({std::filesystem::path(OSTREL_TEST_DATA_DIR) / "mt940" / "mt940_two_statements.sta"},
                       DateOrder::dayFirst, true);
    EXPECT_TRUE(result.errors.empty());
    ASSERT_EQ(result.statements.size(), 2u);
    const Statement &first = result.statements[0];
    EXPECT_EQ(first.account, "NL91ABNA0417164300");
    EXPECT_EQ(first.opening, 100000);
    EXPECT_EQ(first.closing, 194950);
    ASSERT_EQ(first.rows.size(), 2u);
    // Neither the date order nor the invert option reaches this reader.
    EXPECT_EQ(first.rows[0], BankRow("2024-01-02", "Rent January Housing Ltd", -25050, "B-1001"));
    EXPECT_EQ(first.rows[1], BankRow("2024-01-05", "Salary", 120000, "SALARY"));
    const Statement &second = result.statements[1];
    EXPECT_EQ(second.rows, std::vector<BankRow>{BankRow("2024-02-03", "Cheque 100 \xE2\x80\x94 returned", -1500)});
    EXPECT_EQ(second.warnings, std::vector<std::string>{"MT940 has no opening or closing ledger balance."});
}
