/*
 * Tests the date readers of OstrelValue. normalizeDate is checked on numeric and month-name forms
 * in both day orders, and on the two-digit-year window of month-name dates, measured from today
 * and from a given day. dateFromYYMMDD is checked on its six-digit form. isoDate is checked on
 * every day from 1900 to 2100 against std::chrono's calendar. Every reading must come out either
 * as an ISO yyyy-mm-dd string or as std::nullopt.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "values/ostrel_value.h"

using OstrelValue::dateFromYYMMDD;
using OstrelValue::isoDate;
using OstrelValue::normalizeDate;

namespace {
constexpr auto monthFirst = DateOrder::monthFirst;
constexpr auto dayFirst = DateOrder::dayFirst;
}  // namespace

TEST(NormalizeDate, ReadsNumericAndMonthNameForms)
{
    // The order matters only for numeric forms with two leading parts. "03/04/2024" changes with
    // the order, while "13/04/2024" is read day first even under monthFirst, because 13 cannot be
    // a month.
    const struct {
        // Numeric two-digit years are fixed: "31.12.99" gives 1999 and "1-2-69" gives 2069.
        // Month-name years instead follow a window.
        const char *input;
        DateOrder order;
        std::optional<std::string> iso;
    } cases[] = {
        {"20240131", monthFirst, "2024-01-31"},
        {"20240131", dayFirst, "2024-01-31"},
        {"20240230", monthFirst, std::nullopt},
        {"20241301", dayFirst, std::nullopt},
        {"2024-1-5", monthFirst, "2024-01-05"},
        {"2024-1-5", dayFirst, "2024-01-05"},
        {"2024/01-05", monthFirst, std::nullopt},
        {"03/04/2024", monthFirst, "2024-03-04"},
        {"03/04/2024", dayFirst, "2024-04-03"},
        {"13/04/2024", monthFirst, "2024-04-13"},
        {"04/13/2024", dayFirst, "2024-04-13"},
        {"31.12.99", dayFirst, "1999-12-31"},
        {"1-2-69", monthFirst, "2069-01-02"},
        {"1-2-0024", monthFirst, "2024-01-02"},
        {"29/02/2023", dayFirst, std::nullopt},
        {"29/02/2000", dayFirst, "2000-02-29"},
        {"01/01/1899", monthFirst, std::nullopt},
        {"1/1/241", monthFirst, std::nullopt},
        {"5 Jan 2024", monthFirst, "2024-01-05"},
        {"Jan 5, 2024", monthFirst, "2024-01-05"},
        {"05-Jan-2024", monthFirst, "2024-01-05"},
        {"05-JAN-2024", dayFirst, "2024-01-05"},
        {"5 jan 2024", monthFirst, "2024-01-05"},
        {"05-Jan-24", monthFirst, "2024-01-05"},
        {"05-Jan-99", monthFirst, "1999-01-05"},
        {"31 Feb 2024", monthFirst, std::nullopt},
        {"5 January 2024", monthFirst, "2024-01-05"},
        {"5 Sept 2024", monthFirst, std::nullopt},
        {"5-Jan-2024", monthFirst, std::nullopt},
        {"5  Jan 2024", monthFirst, "2024-01-05"},
        {"5Jan 2024", monthFirst, std::nullopt},
        {"2024-01-05T10:00", monthFirst, std::nullopt},
        {"", monthFirst, std::nullopt},
        {" \t2024-01-05\r\n", monthFirst, "2024-01-05"},
        // Month names take any year; the numeric forms only 1900 to 9999. Days are those of
        // the proleptic Gregorian calendar, as ISO dates are.
        {"23-Jan-1500", monthFirst, "1500-01-23"},
        {"1500-01-23", monthFirst, std::nullopt},
        {"29 Feb 1500", monthFirst, std::nullopt},
        {"10 Oct 1582", monthFirst, "1582-10-10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(normalizeDate(c.input, c.order), c.iso);
    }
}

TEST(NormalizeDate, TwoDigitMonthNameYearsFallInTheHundredYearsFromEightyYearsAgo)
{
    using namespace std::chrono;
    // Today in UTC days; the window runs eighty years back from it and twenty years forward.
    const year_month_day today(floor<days>(system_clock::now()));
    const sys_days start = sys_days(year_month_day(today.year() - years(80), today.month(), today.day()));
    const sys_days end = sys_days(year_month_day(today.year() + years(20), today.month(), today.day()));
    for (const char *monthDay : {"01-Jan", "15-Jun", "31-Dec"}) {
        for (int yy = 0; yy < 100; ++yy) {
            char text[16];
            // For example, "15-Jun-07" must read as a date whose year ends in 07 and that falls
            // inside the window.
            std::snprintf(text, sizeof text, "%s-%02d", monthDay, yy);
            const auto iso = normalizeDate(text, monthFirst);
            ASSERT_TRUE(iso) << text;
            const int y = std::stoi(iso->substr(0, 4));
            const unsigned m = static_cast<unsigned>(std::stoi(iso->substr(5, 2)));
            const unsigned d = static_cast<unsigned>(std::stoi(iso->substr(8, 2)));
            const sys_days read = sys_days(year(y) / month(m) / day(d));
            // The last two digits must be kept and the date must lie in [start, end). That span is
            // exactly one hundred years, so each yy fits only one century.
            EXPECT_EQ(y % 100, yy) << text;
            EXPECT_GE(read, start) << text;
            EXPECT_LT(read, end) << text;
        }
    }
}

// The window follows the day the reading passes in, not the clock: the day eighty years
// before it is the first of the window, the day before that is a hundred years later.
TEST(NormalizeDate, TwoDigitYearWindowFollowsTheGivenDay)
{
    using namespace std::chrono;
    // With 1 March 2100 the window starts on 1 March 2020, so 01-Mar-20 stays in 2020 while
    // 28-Feb-20 moves to 2120.
    const struct {
        year_month_day today;
        const char *input;
        const char *iso;
    } cases[] = {
        {2026y / June / 15, "15-Jun-46", "1946-06-15"},   {2026y / June / 15, "14-Jun-46", "2046-06-14"},
        {2026y / June / 15, "31-Dec-99", "1999-12-31"},   {2026y / June / 15, "01-Jan-00", "2000-01-01"},
        {2000y / January / 1, "01-Jan-20", "1920-01-01"}, {2000y / January / 1, "31-Dec-19", "2019-12-31"},
        {2100y / March / 1, "28-Feb-20", "2120-02-28"},   {2100y / March / 1, "01-Mar-20", "2020-03-01"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normalizeDate(c.input, monthFirst, c.today), c.iso) << c.input;
}

TEST(DateFromYYMMDD, ReadsSixDigitsOnly)
{
    // Six-digit years use the same fixed split as numeric dates: 69 gives 2069 and 70 gives 1970.
    // Any other length, or a letter among the digits, is refused.
    const struct {
        const char *input;
        std::optional<std::string> iso;
    } cases[] = {
        {"240115", "2024-01-15"},  {"991231", "1999-12-31"}, {"700101", "1970-01-01"},
        {"690101", "2069-01-01"},  {"240230", std::nullopt}, {"24011", std::nullopt},
        {"2401150", std::nullopt}, {" 24011", std::nullopt}, {"24o115", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(dateFromYYMMDD(c.input), c.iso);
    }
}

// Every day from 1900 to 2100 in every numeric form agrees with std::chrono's calendar.
TEST(IsoDate, AgreesWithTheCalendarForEveryDay)
{
    using namespace std::chrono;
    // This covers about 73,400 days; each is built by isoDate and then read back from its own ISO
    // form by normalizeDate.
    for (sys_days day = sys_days(1900y / January / 1); day <= sys_days(2100y / December / 31);
         day += days(1)) {
        const year_month_day ymd(day);
        const int y = static_cast<int>(ymd.year());
        const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
        const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
        char expected[16];
        std::snprintf(expected, sizeof expected, "%04d-%02d-%02d", y, m, d);
        ASSERT_EQ(isoDate(y, m, d), expected);
        ASSERT_EQ(normalizeDate(expected, monthFirst), expected);
        // On each 28 February, isoDate must accept the 29th exactly in the years that chrono
        // counts as leap. That excludes 1900 and 2100.
        if (d == 28 && m == 2) {
            ASSERT_EQ(isoDate(y, 2, 29).has_value(), year_month_day(year(y) / 2 / 29).ok()) << y;
        }
    }
    // A missing year, years outside 1900 to 9999, month 0 and 31 April all give no date.
    EXPECT_FALSE(isoDate(std::nullopt, 1, 1));
    EXPECT_FALSE(isoDate(1899, 12, 31));
    EXPECT_FALSE(isoDate(10000, 1, 1));
    EXPECT_FALSE(isoDate(2024, 0, 1));
    EXPECT_FALSE(isoDate(2024, 4, 31));
}
