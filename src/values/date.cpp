#include "values/ostrel_value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>

#include "values/ascii.h"
#include "values/text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace OstrelValue {
namespace {

constexpr std::array<std::string_view, 12> monthAbbreviations{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

using OstrelASCII::digitRun;

// ^[0-9]{8}$
bool isEightDigits(std::string_view s)
{
    return s.size() == 8 && digitRun(s, 0) == 8;
}

// ^(?:[0-9]{4}([/.-])[0-9]{1,2}\1[0-9]{1,2}|[0-9]{1,2}([/.-])[0-9]{1,2}\2(?:[0-9]{2}|[0-9]{4}))$
// as the three digit runs it separates: the same separator twice, and either a four-digit year
// first or two short numbers before a two- or four-digit year.
std::optional<std::array<std::string_view, 3>> numericDatePieces(std::string_view s)
{
    const size_t a = digitRun(s, 0);
    if (a == 0 || a >= s.size())
        return std::nullopt;
    const char separator = s[a];
    if (separator != '/' && separator != '.' && separator != '-')
        return std::nullopt;
    const size_t b = digitRun(s, a + 1);
    const size_t second = a + 1 + b;
    if (b == 0 || second >= s.size() || s[second] != separator)
        return std::nullopt;
    const size_t c = digitRun(s, second + 1);
    if (c == 0 || second + 1 + c != s.size())
        return std::nullopt;
    const bool yearFirst = a == 4 && b <= 2 && c <= 2;
    const bool yearLast = a <= 2 && b <= 2 && (c == 2 || c == 4);
    if (!yearFirst && !yearLast)
        return std::nullopt;
    return std::array{s.substr(0, a), s.substr(a + 1, b), s.substr(second + 1, c)};
}

int digitsValue(std::string_view digits)
{
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

void skipFieldWhitespace(std::string_view s, size_t &at);

// Reads a run of `minDigits` to `maxDigits` ASCII digits at `at`, advancing it. Leading zeros
// do not count against the value, which saturates far above any day or year.
std::optional<int> readNumber(std::string_view s, size_t &at, size_t minDigits,
                              size_t maxDigits = std::string_view::npos)
{
    skipFieldWhitespace(s, at);
    const size_t count = digitRun(s, at);
    if (count < minDigits || count > maxDigits)
        return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + count; ++i)
        value = std::min(value * 10 + (s[i] - '0'), 1'000'000);
    at += count;
    return value;
}

// An English month name, full or abbreviated to three letters, in any letter case; the longest
// name that fits wins, as the strict formatter reads it.
std::optional<int> readMonth(std::string_view s, size_t &at)
{
    skipFieldWhitespace(s, at);
    static constexpr std::array<std::string_view, 12> fullNames{
        "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
        "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    const auto startsWithName = [&](std::string_view name) {
        if (s.size() - at < name.size())
            return false;
        for (size_t i = 0; i < name.size(); ++i) {
            if (OstrelASCII::toUpper(s[at + i]) != name[i])
                return false;
        }
        return true;
    };
    for (const auto *names : {&fullNames, &monthAbbreviations}) {
        for (size_t m = 0; m < names->size(); ++m) {
            if (startsWithName((*names)[m])) {
                at += (*names)[m].size();
                return static_cast<int>(m) + 1;
            }
        }
    }
    return std::nullopt;
}

// ICU's pattern white space: the characters a pattern may use as spacing.
bool isPatternWhitespace(UChar32 c)
{
    return (c >= 0x09 && c <= 0x0D) || c == ' ' || c == 0x85 || c == 0x200E || c == 0x200F || c == 0x2028 ||
           c == 0x2029;
}

template <typename Predicate> size_t whitespaceRunEnd(std::string_view s, size_t at, Predicate isSpace)
{
    while (at < s.size()) {
        int32_t next = static_cast<int32_t>(at);
        UChar32 c;
        U8_NEXT(reinterpret_cast<const uint8_t *>(s.data()), next, static_cast<int32_t>(s.size()), c);
        if (c < 0 || !isSpace(c))
            break;
        at = static_cast<size_t>(next);
    }
    return at;
}

// The strict formatter skips white space before each field.
void skipFieldWhitespace(std::string_view s, size_t &at)
{
    at = whitespaceRunEnd(s, at, [](UChar32 c) { return u_isUWhiteSpace(c) && isPatternWhitespace(c); });
}

// A literal of a date pattern; a space in it stands for a run of white space, as the strict
// formatter reads pattern white space.
bool readLiteral(std::string_view s, size_t &at, std::string_view literal)
{
    for (char expected : literal) {
        if (expected != ' ') {
            if (at >= s.size() || s[at] != expected)
                return false;
            ++at;
            continue;
        }
        const size_t runEnd =
            whitespaceRunEnd(s, at, [](UChar32 c) { return u_isUWhiteSpace(c) || isPatternWhitespace(c); });
        if (runEnd == at)
            return false;
        at = runEnd;
    }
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

// "%04d-%02d-%02d" for the years 0 to 9999, written by hand: it runs once per imported row.
std::string formatISO(int year, int month, int day)
{
    std::string out = "0000-00-00";
    for (int i = 3; i >= 0; --i, year /= 10)
        out[static_cast<size_t>(i)] = static_cast<char>('0' + year % 10);
    out[5] = static_cast<char>('0' + month / 10);
    out[6] = static_cast<char>('0' + month % 10);
    out[8] = static_cast<char>('0' + day / 10);
    out[9] = static_cast<char>('0' + day % 10);
    return out;
}

// A two-digit year falls in the hundred years that begin on this day eighty years ago.
// `given` is the reading's day; without one the clock is read, only here where it matters.
int expandTwoDigitYear(int twoDigits, int month, int day, const std::chrono::year_month_day *given)
{
    const std::chrono::year_month_day today = given ? *given : OstrelValue::today();
    const int startYear = static_cast<int>(today.year()) - 80;
    const int startMonth = static_cast<int>(static_cast<unsigned>(today.month()));
    const int startDay = static_cast<int>(static_cast<unsigned>(today.day()));
    int year = startYear - startYear % 100 + twoDigits;
    if (year < startYear ||
        (year == startYear && (month < startMonth || (month == startMonth && day < startDay))))
        year += 100;
    return year;
}

// The month-name forms "d MMM yyyy", "MMM d, yyyy", "dd-MMM-yyyy" and "dd-MMM-yy", tried
// in that order. A day field takes at least as many digits as its
// letters (d one, dd two, leading zeros allowed), yyyy exactly four and yy exactly two.
std::optional<std::string> monthNameDate(std::string_view s, const std::chrono::year_month_day *today)
{
    struct Reading {
        int day = 0, month = 0, year = 0;
    };
    const auto dayMonthYear = [&](std::string_view separator, size_t dayDigits,
                                  size_t yearDigits) -> std::optional<Reading> {
        size_t at = 0;
        const auto day = readNumber(s, at, dayDigits);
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
        const auto day = readNumber(s, at, 1);
        if (!day || !readLiteral(s, at, ", "))
            return std::nullopt;
        const auto year = readNumber(s, at, 4, 4);
        if (!year || at != s.size())
            return std::nullopt;
        return Reading{*day, *month, *year};
    };

    std::optional<Reading> reading = dayMonthYear(" ", 1, 4);
    if (!reading)
        reading = monthDayYear();
    if (!reading)
        reading = dayMonthYear("-", 2, 4);
    if (!reading) {
        reading = dayMonthYear("-", 2, 2);
        if (reading)
            reading->year = expandTwoDigitYear(reading->year, reading->month, reading->day, today);
    }
    // The Gregorian calendar has no year 0.
    if (!reading || reading->year < 1 || !isRealDay(reading->year, reading->month, reading->day))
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

std::chrono::year_month_day today()
{
    using namespace std::chrono;
    return year_month_day(floor<days>(system_clock::now()));
}

namespace {

std::optional<std::string> normalizeDateOn(std::string_view text, DateOrder order,
                                           const std::chrono::year_month_day *today)
{
    const std::string_view s = OstrelText::trimmed(text);
    if (isEightDigits(s))
        return isoDate(digitsValue(s.substr(0, 4)), digitsValue(s.substr(4, 2)), digitsValue(s.substr(6, 2)));

    // Any text of that shape splits into exactly these three pieces at "/", "-" and ".".
    if (const auto pieces = numericDatePieces(s)) {
        const int p1 = digitsValue((*pieces)[0]);
        const int p2 = digitsValue((*pieces)[1]);
        int p3 = digitsValue((*pieces)[2]);
        if ((*pieces)[0].size() == 4)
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
    return monthNameDate(s, today);
}

}  // namespace

std::optional<std::string> normalizeDate(std::string_view text, DateOrder order)
{
    return normalizeDateOn(text, order, nullptr);
}

std::optional<std::string> normalizeDate(std::string_view text, DateOrder order,
                                         const std::chrono::year_month_day &today)
{
    return normalizeDateOn(text, order, &today);
}

std::optional<std::string> dateFromYYMMDD(std::string_view text)
{
    if (text.size() != 6)
        return std::nullopt;
    if (!OstrelASCII::allDigits(text))
        return std::nullopt;
    const int yy = digitsValue(text.substr(0, 2));
    return isoDate(yy < 70 ? 2000 + yy : 1900 + yy, digitsValue(text.substr(2, 2)),
                   digitsValue(text.substr(4, 2)));
}

}  // namespace OstrelValue
