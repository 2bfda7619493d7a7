/*
 * Classifies numeric date cells by which day–month order can read them, picks an order from the
 * file's other clues when no cell settles it, and spots amounts that use a decimal comma.
 * `dateShape` relies on `numericDate` for the two leading numbers. The other functions stand alone
 * and keep no state.
 */
#include "values/date_evidence.h"

#include <utility>

namespace OstrelDateEvidence {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The numeric form with one separator used twice: one or two digits, one or two digits, then
// a year of two or four digits. Gives the first two numbers.
struct NumericDate {
    int first = 0;
    int second = 0;
};

std::optional<NumericDate> numericDate(std::string_view cell)
{
    // Reads up to `most + 1` digits so that an overlong run shows up as a length above `most` and
    // is refused. For example, "123/4/24" gives a first length of 3.
    const auto digitsAt = [cell](size_t &i, size_t most, int &value) {
        const size_t start = i;
        value = 0;
        while (i < cell.size() && i - start < most + 1 && isDigit(cell[i]))
            value = value * 10 + (cell[i++] - '0');
        return i - start;
    };
    NumericDate date;
    size_t i = 0;
    int year = 0;
    const size_t firstLength = digitsAt(i, 2, date.first);
    if (firstLength < 1 || firstLength > 2 || i >= cell.size())
        return std::nullopt;
    const char separator = cell[i++];
    if (separator != '/' && separator != '.' && separator != '-')
        return std::nullopt;
    const size_t secondLength = digitsAt(i, 2, date.second);
    if (secondLength < 1 || secondLength > 2 || i >= cell.size() || cell[i++] != separator)
        return std::nullopt;
    // The year is only measured, never returned. It must be exactly two or four digits: a
    // five-digit run reads as length 5 and fails, and so does anything left after the year.
    const size_t yearLength = digitsAt(i, 4, year);
    if ((yearLength != 2 && yearLength != 4) || i != cell.size())
        return std::nullopt;
    return date;
}

}  // namespace

DateShape dateShape(std::string_view cell)
{
    const std::optional<NumericDate> date = numericDate(cell);
    if (!date)
        return DateShape::other;
    if (date->first > 12 && date->second <= 12)
        return DateShape::dayFirst;
    if (date->second > 12 && date->first <= 12)
        return DateShape::monthFirst;
    // Both numbers at most 12, as in "05/06/24", fit either order. Both above 12, as in
    // "13/14/2024", fit neither, so the cell proves nothing.
    return date->first <= 12 && date->second <= 12 ? DateShape::ambiguous : DateShape::other;
}

// Only a ten-character ISO text is touched: "2024-03-04" becomes "2024-04-03". Any other length is
// left as it is.
void swapMonthAndDay(std::string &isoDate)
{
    if (isoDate.size() == 10) {
        std::swap(isoDate[5], isoDate[8]);
        std::swap(isoDate[6], isoDate[9]);
    }
}

// The checks run in order of strength, so the first clue present decides. A currency counts only
// as a three-letter code.
std::optional<Inference> inferredOrder(const Clues &clues)
{
    if (clues.datesWithFullStops)
        return Inference{DateOrder::dayFirst, "the dates written with full stops suggest"};
    if (clues.decimalComma)
        return Inference{DateOrder::dayFirst, "the decimal comma suggests"};
    if (!clues.headerLanguage.empty())
        return Inference{DateOrder::dayFirst,
                         "the " + std::string(clues.headerLanguage) + " column names suggest"};
    if (clues.currency.size() == 3) {
        const std::string reason = "the currency " + std::string(clues.currency) + " suggests";
        return Inference{clues.currency == "USD" ? DateOrder::monthFirst : DateOrder::dayFirst, reason};
    }
    return std::nullopt;
}

// A last comma followed by three digits is grouping, not decimals: "1,234" gives false. A comma at
// the very start, or one with no digit before it, also gives false.
bool hasDecimalComma(std::string_view amount)
{
    // The last comma, followed by one or two digits and no further digit or point.
    const size_t comma = amount.rfind(',');
    if (comma == std::string_view::npos || comma == 0 || !isDigit(amount[comma - 1]))
        return false;
    size_t digits = 0;
    size_t i = comma + 1;
    while (i < amount.size() && isDigit(amount[i])) {
        ++digits;
        ++i;
    }
    if (digits < 1 || digits > 2)
        return false;
    for (; i < amount.size(); ++i) {
        if (isDigit(amount[i]) || amount[i] == '.' || amount[i] == ',')
            return false;
    }
    return true;
}

}  // namespace OstrelDateEvidence
