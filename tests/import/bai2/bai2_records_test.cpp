/*
 * Fuzzes BAI2Records::splitRecords against a reference built from BAI2Records::boundaryPattern.
 * Each random line has every match of the pattern replaced by a slash and a newline, and is then
 * split on those newlines. The hand-written splitter must return exactly the same pieces.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "import/bai2/bai2_records.h"
#include "values/pattern.h"

// The hand-written cut must give the records that replacing the boundary pattern gives.
TEST(BAI2Records, AgreeWithTheBoundaryPattern)
{
    // Repeating the slash three times makes it three times as likely to be drawn. The mix of
    // record codes, near-misses such as "1," and "17,", whitespace, a control byte and multi-byte
    // sequences lets boundaries both match and narrowly fail.
    static const std::string pieces[] = {
        "/",
        "/",
        "/",
        "16,",
        "88,",
        "01,",
        "99,",
        "49,",
        "1,",
        "17,",
        ",",
        "0",
        "6",
        "8",
        "x",
        " ",
        "\t",
        "\x1C",
        "\xC2\xA0",
        "\xE2\x80\x83",
        "\xE3\x80\x80",
        "\xE2\x80\x8B",
        "\xC3\xA9",
    };
    // The fixed seed gives the same 20,000 lines on every run, so a failure can be repeated.
    std::mt19937 random(2);
    size_t cut = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string line;
        const size_t length = std::uniform_int_distribution<size_t>(1, 14)(random);
        for (size_t j = 0; j < length; ++j)
            line += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
        SCOPED_TRACE(line);

        std::vector<std::string> expected;
        // Each match becomes "/\n", so a piece before a cut ends in its slash, and whatever else
        // the match covered does not appear in either piece.
        const std::string replaced = OstrelPattern::replaceAll(BAI2Records::boundaryPattern, line, "/\n");
        size_t start = 0;
        for (size_t feed = replaced.find('\n'); feed != std::string::npos;
             feed = replaced.find('\n', start)) {
            expected.push_back(replaced.substr(start, feed - start));
            start = feed + 1;
        }
        // The text after the last newline is always pushed, even when it is empty, so a line with
        // no boundary gives exactly one piece.
        expected.push_back(replaced.substr(start));

        const std::vector<std::string_view> records = BAI2Records::splitRecords(line);
        ASSERT_EQ(std::vector<std::string>(records.begin(), records.end()), expected);
        cut += records.size() > 1;
    }
    // These bounds check that the generator produces plenty of lines both with and without a cut;
    // a generator that almost never or almost always cuts would make the comparison weak.
    EXPECT_GT(cut, 2000u);
    EXPECT_LT(cut, 18000u);
}
