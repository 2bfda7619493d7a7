#include <gtest/gtest.h>

#include "import/mt940/mt940_statement.h"
#include "import/statement_intake.h"
#include "model/ostrel_error.h"
#include "support/scratch_folder.h"
#include "worst_case_inputs.h"

// Millions of empty lines between a statement's tags read as nothing, by both readings.
TEST(MT940WorstCase, MillionsOfEmptyLinesReadAsNothing)
{
    const TestSupport::ScratchFolder folder("mt940-worst");
    for (const char *lineBreak : {"\r", "\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(lineBreak)));
        const auto file =
            folder.write("worst.sta", WorstCase::mt940EmptyLines(WorstCase::smallSize, lineBreak));
        for (Leniency leniency : {Leniency::strict, Leniency::lenient}) {
            const ImportResult result = loadStatements({file}, DateOrder::monthFirst, false, leniency);
            ASSERT_TRUE(result.errors.empty()) << failureText(result.errors[0]);
            ASSERT_EQ(result.statements.size(), 1u);
            EXPECT_EQ(result.statements[0].opening, 10000);
            EXPECT_EQ(result.statements[0].closing, 10000);
            EXPECT_TRUE(result.statements[0].rows.empty());
        }
    }
}

// A fault after millions of empty lines is named by its line, counted across every form of
// line break the file mixes, by both readings.
TEST(MT940WorstCase, FaultAfterMillionsOfEmptyLinesKeepsItsLineNumber)
{
    std::string text = ":20:REF\r\n:25:NL91ABNA0417164300\r\n:60F:C240101EUR100,00\r\n";
    // Each piece is two line breaks, in an order where no CR meets the LF after it.
    for (const char *pair : {"\n\n", "\r\n\r\n", "\r\n\n", "\v\f", "\xC2\x85\xE2\x80\xA8", "\r\r"})
        for (int i = 0; i < 250000; ++i)
            text += pair;
    text += ":61:bad\r\n:62F:C240131EUR100,00\r\n";
    const std::string expected =
        "MT940 line " + std::to_string(3 + 6 * 2 * 250000 + 1) + " has an invalid transaction.";
    for (const auto parse : {&MT940Statement::parse, &MT940Statement::parseLenient}) {
        try {
            parse(text, RowText::standard);
            ADD_FAILURE() << "read a statement line that is none";
        } catch (const OstrelError &error) {
            EXPECT_EQ(std::string(error.what()), expected);
        }
    }
}
