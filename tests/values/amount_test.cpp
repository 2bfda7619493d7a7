/*
 * Tests parseAmount and formatCents from OstrelValue using tables of inputs and expected cents,
 * plus a round trip from formatting back to parsing. A std::nullopt in a table means the text must
 * be refused. SCOPED_TRACE names the input in each failure, so one failing row among many can be
 * found.
 */
#include <gtest/gtest.h>

#include <limits>

#include "values/ostrel_value.h"

using OstrelValue::formatCents;
using OstrelValue::parseAmount;

TEST(ParseAmount, ReadsEveryNotationAndRefusesAmbiguity)
{
    // In these rows, "1,234" reads as 123400 while "1.234" is refused and "1.500" reads as 150. A
    // lone dash of any of the three kinds reads as 0, but two dashes are refused.
    const struct {
        const char *input;
        std::optional<int64_t> cents;
    } cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", 0},
        {"\u2014", 0},
        {"\u2013", 0},
        {"--", std::nullopt},
        {"1234,56", 123456},
        {"1234.56", 123456},
        {"1,5", 150},
        {"1,234", 123400},
        {"1.234", std::nullopt},
        {"1.500", 150},
        {"1.505", std::nullopt},
        {"999999999999.99", 99999999999999},
        {"9999999999999", std::nullopt},
        {"100USD", std::nullopt},
        {"100 USD", 10000},
        {"100 usd", 10000},
        {"12.00 DR", -1200},
        {"12.00 cr", 1200},
        {"-12.00 CR", -1200},
        {"+12.00 DR", -1200},
        {"(12.00)", -1200},
        {"( 12.00 )", -1200},
        {"(12.00) CR", -1200},
        {"-(12.00)", std::nullopt},
        {"12.00-", -1200},
        {"\u221212.00", -1200},
        {"- 12.00", -1200},
        {"$1,234.56", 123456},
        {"-$5", -500},
        {"\u20AC1.234,56", 123456},
        {"CHF 1'234.50", 123450},
        {"1\u00A0234,56", 123456},
        {"1\u202F234\u2019567.5", 123456750},
        {"JPY 1,000", 100000},
        {"1,23", 123},
        {"1,234,56", std::nullopt},
        {"1.234.567,89", 123456789},
        {".5", 50},
        {"5.", 500},
        {"0,5", 50},
        {"1234.5678", std::nullopt},
        {"US$5", std::nullopt},
        {"1 234,567", std::nullopt},
        {"\t\n 42 \r\n", 4200},
        {"12,34 \u00A3", 1234},
        {"abc", std::nullopt},
        {"()", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(parseAmount(c.input), c.cents);
    }
}

TEST(FormatCents, PlainDecimalWithTwoPlaces)
{
    const struct {
        int64_t cents;
        const char *text;
    } cases[] = {
        {0, "0.00"},
        {1, "0.01"},
        {5, "0.05"},
        {-5, "-0.05"},
        {123456, "1234.56"},
        {-100000, "-1000.00"},
        {std::numeric_limits<int64_t>::min(), "-92233720368547758.08"},
        {std::numeric_limits<int64_t>::max(), "92233720368547758.07"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cents);
        EXPECT_EQ(formatCents(c.cents), c.text);
    }
}

TEST(FormatCents, ParsesBackToTheSameCents)
{
    // Steps of 7777777777 from -99999999999999 give just over 25,700 values across the range that
    // the first table shows parseAmount accepting.
    for (int64_t cents = -99999999999999; cents <= 99999999999999; cents += 7777777777) {
        SCOPED_TRACE(cents);
        EXPECT_EQ(parseAmount(formatCents(cents)), cents);
    }
}
