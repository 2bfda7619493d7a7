/*
 * Tests the OstrelPattern helpers: matching anywhere with optional case folding, non-overlapping
 * left-to-right replacement, capture groups with empty strings for unused ones, no match or
 * unchanged text for an invalid pattern, and consistent results under concurrent calls.
 */
#include <gtest/gtest.h>

#include <thread>

#include "values/pattern.h"

using namespace OstrelPattern;

TEST(Pattern, MatchesAnywhereWithOptionalCaseInsensitivity)
{
    EXPECT_TRUE(matches("b+", "abbbc"));
    EXPECT_FALSE(matches("^b", "abc"));
    EXPECT_FALSE(matches("opening balance", "OPENING BALANCE"));
    EXPECT_TRUE(matches("opening balance", "OPENING BALANCE", true));
    EXPECT_TRUE(matches("(?i)x", "X"));
    // Without the multi-line option "$" anchors at the end of the whole text.
    EXPECT_FALSE(matches("^a$", "a\nb"));
    EXPECT_TRUE(matches("^\\u00A3[0-9]$", "\xC2\xA3"
                                          "5"));
}

TEST(Pattern, ReplaceAllIsLiteralAndLeftToRight)
{
    EXPECT_EQ(replaceAll("[$€]", "€1$2", ""), "12");
    // Matches don't overlap: "aaaaa" has matches at 0 and 2, leaving the last "a".
    EXPECT_EQ(replaceAll("aa", "aaaaa", "b"), "bba");
    EXPECT_EQ(replaceAll("x", "no match", "y"), "no match");
    // The lookahead isn't consumed, so "/ " before "02," is replaced, while "/03" is left because
    // "03" isn't in the lookahead.
    EXPECT_EQ(replaceAll("/\\s*(?=(?:01|02),)", "01,a/ 02,b/03,c", "\n"), "01,a\n02,b/03,c");
}

TEST(Pattern, FirstMatchGroupsGivesEveryGroupAndEmptyForUnused)
{
    const auto groups = firstMatchGroups("(\\d+)(x)?-(é+)", "ab 12-éé 34-é");
    ASSERT_TRUE(groups);
    // Index 0 holds the whole match.
    EXPECT_EQ(*groups, (std::vector<std::string>{"12-éé", "12", "", "éé"}));
    EXPECT_FALSE(firstMatchGroups("z", "abc"));
}

TEST(Pattern, BrokenPatternNeverMatches)
{
    EXPECT_FALSE(matches("(", "("));
    EXPECT_EQ(replaceAll("[", "a[b", "-"), "a[b");
    EXPECT_FALSE(firstMatchGroups("(", "("));
}

TEST(Pattern, SharedSafelyBetweenThreads)
{
    std::vector<std::thread> threads;
    std::atomic<int> failures = 0;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&failures, t] {
            for (int i = 0; i < 2000; ++i) {
                // Numbers differ per thread, e.g. t=2, i=5 gives "20005".
                const std::string text = std::to_string(t * 10000 + i);
                const auto groups = firstMatchGroups("^([0-9]+)$", text);
                if (!groups || (*groups)[1] != text)
                    ++failures;
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
}
