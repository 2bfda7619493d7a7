#include <gtest/gtest.h>

#include <chrono>

#include "import/statement_intake.h"
#include "support/failure_texts.h"
#include "support/scratch_folder.h"
#include "worst_case_inputs.h"

namespace {

ImportResult imported(const std::string &text, Leniency leniency)
{
    const TestSupport::ScratchFolder folder("csv-worst");
    return loadStatements({folder.write("worst.csv", text)}, DateOrder::monthFirst, false, leniency);
}

}  // namespace

// A quote that never closes below the header takes the rest of the file into one field: the
// file is refused with the line the quote opened on, not read again at every other delimiter.
TEST(CSVWorstCase, UnclosedQuoteIsRefusedWithItsLine)
{
    const std::string text = WorstCase::csvUnclosedQuote(WorstCase::smallSize);
    for (Leniency leniency : {Leniency::strict, Leniency::lenient})
        EXPECT_EQ(failureTexts(imported(text, leniency)),
                  std::vector<std::string>{"File 1: CSV has an unclosed quoted field, opened on line 3."});
    // CR alone and CR LF count as one line break each, quoted line breaks too.
    EXPECT_EQ(failureTexts(imported(
                  "Date,Description,Amount\r\n2024-01-02,\"Two\r\nlines\",1.00\r2024-01-03,\"Open,2.00\r\n",
                  Leniency::strict)),
              std::vector<std::string>{"File 1: CSV has an unclosed quoted field, opened on line 4."});
}

// The lenient header search looks at every cell of the first records; cells without a Latin
// letter can name no column and are not transliterated, so 25 lines of Han text are refused
// at once.
TEST(CSVWorstCase, HanTextIsRefusedWithoutTransliteration)
{
    const std::string text = WorstCase::csvCJKLines();
    for (Leniency leniency : {Leniency::strict, Leniency::lenient}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(failureTexts(imported(text, leniency)),
                  std::vector<std::string>{
                      "File 1: CSV needs a Date and Amount header, or Date with Debit and Credit."});
        // Seconds before; a generous bound, so that a slow or shared machine passes.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
}
