#include <gtest/gtest.h>

#include "import/statement_intake.h"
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
