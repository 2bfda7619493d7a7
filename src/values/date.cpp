#include "values/ostrel_value.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "values/pattern.h"
#include "values/text.h"

namespace OstrelValue {
namespace {

constexpr std::string_view eightDigits = "^[0-9]{8}$";
constexpr std::string_view numericDate =
    "^(?:[0-9]{4}([/.-])[0-9]{1,2}\\1[0-9]{1,2}|[0-9]{1,2}([/.-])[0-9]{1,2}\\2(?:[0-9]{2}|[0-9]{4}))$";

constexpr std::array<std::string_view, 12> monthAbbreviations{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digitsValue(std::string_view digits)
{
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// Reads a run of `minDigits` to `maxDigits` ASCII digits at `at`, advancing it.
std::optional<int> readNumber(std::string_view s, size_t &at, size_t minDigits, size_t maxDigits)
{
    size_t end = at;
    while (end < s.size() && isDigit(s[end]))
        ++end;
    const size_t count = end - at;
    if (count < minDigits || count > maxDigits)
        return std::nullopt;
    const int value = digitsValue(s.substr(at, count));
    at = end;
    return value;
}

// An English three-letter month abbreviation in any letter case.
std::optional<int> readMonth(std::string_view s, size_t &at)
{
    if (s.size() - at < 3)
        return std::nullopt;
    char word[3];
    for (size_t i = 0; i < 3; ++i) {
        char c = s[at + i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        word[i] = c;
    }
    for (size_t m = 0; m < monthAbbreviations.size(); ++m) {
        if (std::string_view(word, 3) == monthAbbreviations[m]) {
            at += 3;
            return static_cast<int>(m) + 1;
        }
    }
    return std::nullopt;
}

bool readLiteral(std::string_view s, size_t &at, std::string_view literal)
{
    if (s.substr(at, literal.size()) != literal)
        return false;
    at += literal.size();
    return true;
}

bool isRealDay(int year, int month, int day)
{
    if (month < 1 || month > 12 || day < 1)
        return false;
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int inMonth = (month == 2 && leap) ? 29 : days[static_cast<size_t>(month - 1)];
    return day <= inMonth;
}

std::string formatISO(int year, int month, int day)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

// A two-digit year falls in the hundred years that begin eighty years before today.
int expandTwoDigitYear(int twoDigits)
{
    using namespace std::chrono;
    const int currentYear = static_cast<int>(year_month_day(floor<days>(system_clock::now())).year());
    const int first = currentYear - 80;
    int year = first - first % 100 + twoDigits;
    if (year < first)
        year += 100;
    return year;
}

// The month-name forms "d MMM yyyy", "MMM d, yyyy", "dd-MMM-yyyy" and "dd-MMM-yy", tried
// in that order. Days take one or two digits, yyyy exactly four, yy exactly two.
std::optional<std::string> monthNameDate(std::string_view s)
{
    struct Reading {
        int day = 0, month = 0, year = 0;
    };
    const auto dayMonthYear = [&](std::string_view separator, size_t yearDigits) -> std::optional<Reading> {
        size_t at = 0;
        const auto day = readNumber(s, at, 1, 2);
        if (!day || !readLiteral(s, at, separator))
            return std::nullopt;
        const auto month = readMonth(s, at);
        if (!month || !readLiteral(s, at, separator))
            return std::nullopt;
        const auto year = readNumber(s, at, yearDigits, yearDigits);
        if (!year || at != s.size())
            return std::nullopt;
        return Reading{*day, *month, *year};
    };
    const auto monthDayYear = [&]() -> std::optional<Reading> {
        size_t at = 0;
        const auto month = readMonth(s, at);
        if (!month || !readLiteral(s, at, " "))
            return std::nullopt;
        const auto day = readNumber(s, at, 1, 2);
        if (!day || !readLiteral(s, at, ", "))
            return std::nullopt;
        const auto year = readNumber(s, at, 4, 4);
        if (!year || at != s.size())
            return std::nullopt;
        return Reading{*day, *month, *year};
    };

    std::optional<Reading> reading = dayMonthYear(" ", 4);
    if (!reading)
        reading = monthDayYear();
    if (!reading)
        reading = dayMonthYear("-", 4);
    if (!reading) {
        reading = dayMonthYear("-", 2);
        if (reading)
            reading->year = expandTwoDigitYear(reading->year);
    }
    if (!reading || !isRealDay(reading->year, reading->month, reading->day))
        return std::nullopt;
    return formatISO(reading->year, reading->month, reading->day);
}

}  // namespace

std::optional<std::string> isoDate(std::optional<int> year, std::optional<int> month, std::optional<int> day)
{
    if (!year || !month || !day)
        return std::nullopt;
    if (*year < 1900 || *year > 9999 || !isRealDay(*year, *month, *day))
        return std::nullopt;
    return formatISO(*year, *month, *day);
}

std::optional<std::string> normalizeDate(std::string_view text, DateOrder order)
{
    const std::string_view s = OstrelText::trimmed(text);
    if (OstrelPattern::matches(eightDigits, s))
        return isoDate(digitsValue(s.substr(0, 4)), digitsValue(s.substr(4, 2)), digitsValue(s.substr(6, 2)));

    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == '/' || s[i] == '-' || s[i] == '.') {
            if (i > start)
                pieces.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    if (pieces.size() == 3 && OstrelPattern::matches(numericDate, s)) {
        const int p1 = digitsValue(pieces[0]);
        const int p2 = digitsValue(pieces[1]);
        int p3 = digitsValue(pieces[2]);
        if (pieces[0].size() == 4)
            return isoDate(p1, p2, p3);
        int month = p1;
        int day = p2;
        // A number above 12 settles the order by itself.
        if (p1 > 12 || (p2 <= 12 && order == DateOrder::dayFirst)) {
            day = p1;
            month = p2;
        }
        if (p3 < 100)
            p3 += p3 > 69 ? 1900 : 2000;
        return isoDate(p3, month, day);
    }
    return monthNameDate(s);
}

std::optional<std::string> dateFromYYMMDD(std::string_view text)
{
    if (text.size() != 6)
        return std::nullopt;
    for (char c : text) {
        if (!isDigit(c))
            return std::nullopt;
    }
    const int yy = digitsValue(text.substr(0, 2));
    return isoDate(yy < 70 ? 2000 + yy : 1900 + yy, digitsValue(text.substr(2, 2)), digitsValue(text.substr(4, 2)));
}

}  // namespace OstrelValue
