#include <gtest/gtest.h>

#include "import/ofx/ofx_statement.h"
#include "import/statement_intake.h"
#include "support/scratch_folder.h"
#include "worst_case_inputs.h"

// Statements that hold neither rows nor a balance are left out, and counted, so that a file of
// millions of them keeps one statement rather than millions.
TEST(OFXWorstCase, EmptyStatementsAreLeftOutAndCounted)
{
    const std::string text = WorstCase::ofxEmptyStatements(WorstCase::smallSize);
    size_t aggregates = 0;
    for (size_t at = text.find("<STMTRS>"); at != std::string::npos; at = text.find("<STMTRS>", at + 1))
        ++aggregates;
    const TestSupport::ScratchFolder folder("ofx-worst");
    const auto file = folder.write("worst.ofx", text);
    for (Leniency leniency : {Leniency::strict, Leniency::lenient}) {
        const ImportResult result = loadStatements({file}, DateOrder::monthFirst, false, leniency);
        ASSERT_TRUE(result.errors.empty()) << failureText(result.errors[0]);
        ASSERT_EQ(result.statements.size(), 1u);
        EXPECT_TRUE(result.statements[0].rows.empty());
        EXPECT_EQ(
            result.statements[0].warnings,
            std::vector<std::string>{std::to_string(aggregates - 1) +
                                     " OFX statements without transactions or a balance were left out."});
    }
}

// Beside a statement with rows, an empty one is left out with the sentence in the singular; a
// statement with a balance alone is kept.
TEST(OFXWorstCase, StatementsWithRowsOrABalanceAreKept)
{
    const std::string head = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX><BANKMSGSRSV1>";
    const std::string withRow = "<STMTRS><CURDEF>USD<BANKACCTFROM><ACCTID>1</BANKACCTFROM><BANKTRANLIST>"
                                "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240105<TRNAMT>-12.50<FITID>A1"
                                "<NAME>Coffee</STMTTRN></BANKTRANLIST></STMTRS>";
    const std::string empty = "<STMTRS><CURDEF>USD<BANKACCTFROM><ACCTID>2</BANKACCTFROM></STMTRS>";
    const std::string balanceOnly = "<STMTRS><CURDEF>USD<BANKACCTFROM><ACCTID>3</BANKACCTFROM>"
                                    "<LEDGERBAL><BALAMT>40.00<DTASOF>20240131</LEDGERBAL></STMTRS>";
    const std::vector<Statement> statements =
        OFXStatement::parse(head + empty + withRow + balanceOnly + "</BANKMSGSRSV1></OFX>");
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0].account, "1");
    ASSERT_EQ(statements[0].rows.size(), 1u);
    EXPECT_EQ(statements[0].rows[0].cents, -1250);
    EXPECT_EQ(statements[0].warnings,
              std::vector<std::string>{"1 OFX statement without transactions or a balance was left out."});
    EXPECT_EQ(statements[1].account, "3");
    EXPECT_EQ(statements[1].closing, 4000);

    // Alone, an empty statement is still the file's statement.
    const std::vector<Statement> alone = OFXStatement::parse(head + empty + "</BANKMSGSRSV1></OFX>");
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].account, "2");
    EXPECT_TRUE(alone[0].warnings.empty());
}
