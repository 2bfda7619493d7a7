/*
 * Reads BAI2 files through loadStatements, the entry point shared with other formats, using files
 * in the test data folder. A well-formed file with two accounts gives two statements, with no
 * errors and no warnings. A file in a bank's own non-standard forms also reads under the default
 * leniency, with one warning for each form. The same file is refused when Leniency::strict is
 * passed.
 */
#include <gtest/gtest.h>

#include "import/statement_intake.h"
#include "support/failure_texts.h"

TEST(BAI2Intake, BaiFileImportsThroughLoadStatements)
{
    // The file holds two accounts and each becomes its own statement; the test expects them in
    // file order, so index 0 is the USD account and index 1 the JPY one.
    const ImportResult result =
        loadStatements({std::filesystem::path(OSTREL_TEST_DATA_DIR) / "bai2" / "bai2_two_accounts.bai"},
                       DateOrder::dayFirst, true);
    EXPECT_TRUE(result.errors.empty());
    ASSERT_EQ(result.statements.size(), 2u);
    const Statement &usd = result.statements[0];
    EXPECT_EQ(usd.account, "1111");
    EXPECT_EQ(usd.currency, "USD");
    EXPECT_EQ(usd.opening, 100000);
    EXPECT_EQ(usd.closing, 125000);
    // The amounts are integers in hundredths: 100000 + 50000 - 25000 = 125000, which matches the
    // closing balance. The cheque keeps CHQ7 as its fourth argument.
    EXPECT_EQ(usd.rows, (std::vector<BankRow>{BankRow("2024-01-15", "Deposit", 50000, "B1"),
                                              BankRow("2024-01-15", "Cheque number 7", -25000, "CHQ7")}));
    const Statement &yen = result.statements[1];
    EXPECT_EQ(yen.currency, "JPY");
    EXPECT_EQ(yen.closing, 700000);
    EXPECT_EQ(yen.rows, std::vector<BankRow>{BankRow("2024-01-15", "Fee", -300000)});
    for (const Statement &statement : result.statements)
        EXPECT_TRUE(statement.warnings.empty());
}

// A bank's file in forms beyond the standard: read with warnings that name each form, and
// refused with the standard message when leniency is off.
TEST(BAI2Intake, BankFormsImportLenientlyAndFailStrictly)
{
    const std::filesystem::path file =
        std::filesystem::path(OSTREL_TEST_DATA_DIR) / "bai2" / "bai2_bank_forms.bai";
    const ImportResult result = loadStatements({file}, DateOrder::dayFirst, false);
    // The streamed text is only evaluated when the assertion fails, that is when errors is not
    // empty, so errors[0] is reached only when it exists.
    ASSERT_TRUE(result.errors.empty()) << failureText(result.errors[0]);
    ASSERT_EQ(result.statements.size(), 1u);
    const Statement &statement = result.statements[0];
    EXPECT_EQ(statement.opening, 100000);
    EXPECT_EQ(statement.closing, 125000);
    EXPECT_EQ(statement.rows, (std::vector<BankRow>{BankRow("2024-01-15", "Deposit", 50000, "B1"),
                                                    BankRow("2024-01-15", "Cheque", -25000, "CHQ7")}));
    // The trailers agree: the joined line is one record and the skipped detail adds nothing.
    EXPECT_EQ(statement.warnings,
              (std::vector<std::string>{
                  "Read leniently: 1 account summary field where a type code belongs is empty.",
                  "Read leniently: 1 transaction detail has no amount and was skipped.",
                  "Read leniently: 1 line without a record code continues the record before it.",
                  "Read leniently: the file header gives version 3 (BTRS) rather than 2.",
              }));

    const ImportResult strict = loadStatements({file}, DateOrder::dayFirst, false, Leniency::strict);
    EXPECT_TRUE(strict.statements.empty());
    EXPECT_EQ(failureTexts(strict),
              std::vector<std::string>{"File 1: BAI2 record 01 on line 1 is out of order or incomplete."});
}
