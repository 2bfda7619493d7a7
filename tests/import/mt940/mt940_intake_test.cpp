/*
 * Imports two sample files through loadStatements and checks the resulting statements field by
 * field. The first file follows the standard and must import with its balances and rows. The
 * second holds bank forms: the default reading must accept it and name each form in a warning,
 * while strict reading must refuse it.
 */
#include <gtest/gtest.h>

#include "import/statement_intake.h"
#include "support/failure_texts.h"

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
    // Balances and amounts are in cents: 100000 is 1000.00.
    EXPECT_EQ(first.opening, 100000);
    EXPECT_EQ(first.closing, 194950);
    ASSERT_EQ(first.rows.size(), 2u);
    // Neither the date order nor the invert option reaches this reader.
    EXPECT_EQ(first.rows[0], BankRow("2024-01-02", "Rent January Housing Ltd", -25050, "B-1001"));
    EXPECT_EQ(first.rows[1], BankRow("2024-01-05", "Salary", 120000, "SALARY"));
    const Statement &second = result.statements[1];
    EXPECT_EQ(second.rows,
              std::vector<BankRow>{BankRow("2024-02-03", "Cheque 100 \xE2\x80\x94 returned", -1500)});
    // The second statement has no ledger balances, so it carries this warning.
    EXPECT_EQ(second.warnings, std::vector<std::string>{"MT940 has no opening or closing ledger balance."});
}

// A bank's file in forms beyond the standard: read with warnings that name each form, and
// refused with the standard message when leniency is off.
TEST(MT940Intake, BankFormsImportLenientlyAndFailStrictly)
{
    const std::filesystem::path file =
        std::filesystem::path(OSTREL_TEST_DATA_DIR) / "mt940" / "mt940_bank_forms.txt";
    // With no leniency argument the bank forms are read, as the warnings below show.
    const ImportResult result = loadStatements({file}, DateOrder::dayFirst, false);
    ASSERT_TRUE(result.errors.empty()) << failureText(result.errors[0]);
    ASSERT_EQ(result.statements.size(), 1u);
    const Statement &statement = result.statements[0];
    EXPECT_EQ(statement.account, "0001234567");
    EXPECT_EQ(statement.opening, 100089);
    // The rows sum to -2503 + 50000 - 21239 - 1235 - 600 + 22000 = 46423 cents. The balances
    // differ by 1023543 - 100089 = 923454 cents. These are the 464.23 and 9234.54 in the last
    // warning.
    EXPECT_EQ(statement.closing, 1023543);
    // The default reading names the payee of the structured narrative.
    BankRow structured("2010-07-22", "674725433", -2503);
    structured.payee = "Nespresso Nederland B.V.";
    EXPECT_EQ(statement.rows, (std::vector<BankRow>{
                                  structured,
                                  BankRow("2014-07-29", "Salary", 50000, "B4G29"),
                                  BankRow("2024-03-12", "NMSC", -21239),
                                  BankRow("2020-06-08", "NRTI", -1235, "2016021783252833"),
                                  BankRow("2016-03-01", "N024", -600),
                                  BankRow("2020-11-30", "", 22000, "19239782213"),
                              }));
    // The lines before the first tag send the file to the MT940 reader only under leniency; this
    // warning comes first.
    const std::string routed = "Read leniently: the MT940 text begins with lines before its first tag, so it "
                               "was read as MT940 rather than CSV.";
    EXPECT_EQ(
        statement.warnings,
        (std::vector<std::string>{
            routed,
            "Read leniently: 1 statement line has a transaction type code shorter than four characters, "
            "ended by a space.",
            "Read leniently: 1 statement line has a space before the transaction type code.",
            "Read leniently: 1 statement line has blanks in place of its entry date.",
            "Read leniently: 1 statement line has an amount without a decimal comma.",
            "Read leniently: 1 statement line has no transaction type code.",
            "Read leniently: 1 statement line has a value date that is not a real day, so its entry date was "
            "used.",
            "Read leniently: 1 amount has more than twelve digits before the decimal comma, padded with "
            "zeros.",
            "Read leniently: 1 amount has a full stop as its decimal separator.",
            // The sample's lines are gathered from several banks: its balances cannot fit them.
            "The rows add up to 464.23, but the statement's balances differ by 9234.54: check the rows "
            "against "
            "the file.",
        }));

    // Under strict reading the leading lines send the file to the CSV reader, which finds no
    // usable header, so the failure is the CSV message.
    const ImportResult strict = loadStatements({file}, DateOrder::dayFirst, false, Leniency::strict);
    EXPECT_TRUE(strict.statements.empty());
    EXPECT_EQ(failureTexts(strict),
              std::vector<std::string>{
                  "File 1: CSV needs a Date and Amount header, or Date with Debit and Credit."});
}
