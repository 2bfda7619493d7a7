#include <gtest/gtest.h>

#include "import/statement_intake.h"

TEST(BAI2Intake, BaiFileImportsThroughLoadStatements)
{
    const ImportResult result = loadStatements(
        {std::filesystem::path(OSTREL_TEST_DATA_DIR) / "bai2" / "bai2_two_accounts.bai"}, DateOrder::dayFirst, true);
    EXPECT_TRUE(result.errors.empty());
    ASSERT_EQ(result.statements.size(), 2u);
    const Statement &usd = result.statements[0];
    EXPECT_EQ(usd.account, "1111");
    EXPECT_EQ(usd.currency, "USD");
    EXPECT_EQ(usd.opening, 100000);
    EXPECT_EQ(usd.closing, 125000);
    EXPECT_EQ(usd.rows, (std::vector<BankRow>{BankRow("2024-01-15", "Deposit", 50000, "B1"),
                                              BankRow("2024-01-15", "Cheque number 7", -25000, "CHQ7")}));
    const Statement &yen = result.statements[1];
    EXPECT_EQ(yen.currency, "JPY");
    EXPECT_EQ(yen.closing, 700000);
    EXPECT_EQ(yen.rows, std::vector<BankRow>{BankRow("2024-01-15", "Fee", -300000)});
    for (const Statement &statement : result.statements)
        EXPECT_TRUE(statement.warnings.empty());
}
