/*
 * Checks the OstrelChecked helpers on int64 cents at the edges of the type. Each must return the
 * exact result while it fits and std::nullopt once it would not.
 */
#include "values/checked.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr int64_t maxCents = std::numeric_limits<int64_t>::max();
constexpr int64_t minCents = std::numeric_limits<int64_t>::min();

TEST(CheckedTest, GivesTheResultUpToTheEdgesAndNothingPastThem)
{
    EXPECT_EQ(OstrelChecked::add(maxCents - 1, 1), maxCents);
    EXPECT_EQ(OstrelChecked::add(maxCents, 1), std::nullopt);
    EXPECT_EQ(OstrelChecked::add(minCents, -1), std::nullopt);
    EXPECT_EQ(OstrelChecked::add(minCents, maxCents), -1);

    EXPECT_EQ(OstrelChecked::subtract(0, maxCents), -maxCents);
    EXPECT_EQ(OstrelChecked::subtract(-2, maxCents), std::nullopt);
    EXPECT_EQ(OstrelChecked::subtract(maxCents, -1), std::nullopt);
    EXPECT_EQ(OstrelChecked::subtract(-1, maxCents), minCents);

    // max negates to min + 1, but min has no int64 negation, and magnitude(min) fails for the same
    // reason.
    EXPECT_EQ(OstrelChecked::negate(maxCents), minCents + 1);
    EXPECT_EQ(OstrelChecked::negate(minCents), std::nullopt);
    EXPECT_EQ(OstrelChecked::negate(-250), 250);

    EXPECT_EQ(OstrelChecked::magnitude(-250), 250);
    EXPECT_EQ(OstrelChecked::magnitude(250), 250);
    EXPECT_EQ(OstrelChecked::magnitude(minCents + 1), maxCents);
    EXPECT_EQ(OstrelChecked::magnitude(minCents), std::nullopt);
}

}  // namespace
