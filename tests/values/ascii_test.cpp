#include "values/ascii.h"
#include "values/text.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// The eight-byte scan must stop at the first high byte wherever it falls: in the first word,
// at a word edge, in a later word, or in the tail after the last whole word.
TEST(ASCIITest, PrefixLengthStopsAtTheFirstHighByteAnywhere)
{
    for (size_t size = 0; size <= 27; ++size) {
        const std::string plain(size, 'a');
        EXPECT_EQ(OstrelASCII::asciiPrefixLength(plain), size);
        EXPECT_TRUE(OstrelASCII::isASCII(plain));
        for (size_t at = 0; at < size; ++at) {
            std::string text = plain;
            text[at] = '\x80';
            EXPECT_EQ(OstrelASCII::asciiPrefixLength(text), at) << "size " << size << ", high byte at " << at;
            EXPECT_FALSE(OstrelASCII::isASCII(text));
        }
    }
    EXPECT_EQ(OstrelASCII::asciiPrefixLength("abc\xC3\xA9xyz"), 3u);
    EXPECT_EQ(OstrelASCII::asciiPrefixLength("\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F\xFF"), 8u);
}

TEST(ASCIITest, CaseMappingMovesOnlyTheLatinLetters)
{
    EXPECT_EQ(OstrelASCII::lowered("Bedrag EUR @[`{ 09 \xC3\x89"), "bedrag eur @[`{ 09 \xC3\x89");
    EXPECT_EQ(OstrelASCII::uppered("bedrag eur @[`{ 09 \xC3\xA9"), "BEDRAG EUR @[`{ 09 \xC3\xA9");
    EXPECT_EQ(OstrelASCII::toUpper(U'\u00E9'), U'\u00E9');
    EXPECT_EQ(OstrelASCII::toUpper(U'q'), U'Q');
    EXPECT_TRUE(OstrelASCII::equalsInCapitals("NonRef", "NONREF"));
    EXPECT_FALSE(OstrelASCII::equalsInCapitals("NonRe", "NONREF"));
    EXPECT_FALSE(OstrelASCII::equalsInCapitals("nonref", "nonref"));
}

TEST(ASCIITest, DigitRuns)
{
    EXPECT_EQ(OstrelASCII::digitRun(std::string_view("2024-01-31"), 0), 4u);
    EXPECT_EQ(OstrelASCII::digitRun(std::string_view("2024-01-31"), 4), 0u);
    EXPECT_EQ(OstrelASCII::digitRun(std::string_view("2024-01-31"), 8), 2u);
    EXPECT_EQ(OstrelASCII::digitRun(std::string_view("12"), 2), 0u);
    EXPECT_EQ(OstrelASCII::digitRun(std::u32string(U"\u0661\u06623"), 0),
              0u);  // Arabic-Indic digits are not ASCII
    EXPECT_TRUE(OstrelASCII::allDigits("0123456789"));
    EXPECT_TRUE(OstrelASCII::allDigits(""));
    EXPECT_FALSE(OstrelASCII::allDigits("12a4"));
}

}  // namespace

TEST(OstrelText, QuotedForMessageKeepsTheQuotationWholeOnOneLine)
{
    const struct {
        std::string text;
        size_t maxBytes;
        std::string quoted;
    } cases[] = {
        {"Salary", std::string_view::npos, "\"Salary\""},
        {"say \"hi\"", std::string_view::npos, "\"say 'hi'\""},
        {"two\nlines\ttab", std::string_view::npos, "\"two lines tab\""},
        // A cut inside "é" (C3 A9) goes back to the character's start.
        {"Caf\xC3\xA9 Noir", 4, "\"Caf\""},
        {"Caf\xC3\xA9 Noir", 5, "\"Caf\xC3\xA9\""},
        {"", 3, "\"\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OstrelText::quotedForMessage(c.text, c.maxBytes), c.quoted) << c.text;
}
