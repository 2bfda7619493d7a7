#include "values/ostrel_value.h"

#include <algorithm>

#include <unicode/locid.h>

#include "values/pattern.h"
#include "values/text.h"

namespace OstrelValue {
namespace {

constexpr std::string_view currencyMarks = "\\b(?:USD|CAD|EUR|GBP|AUD|NZD|CHF|JPY)\\b|[$£€¥]";
constexpr std::string_view spaceGrouping = "^[0-9]{1,3}(?:[ '\\u00A0\\u202F’][0-9]{3})+(?:[.,][0-9]{1,2})?$";
constexpr std::string_view spaceGroupingCharacter = "[ '\\u00A0\\u202F’]";
constexpr std::string_view commaGrouping = "^[0-9]{1,3}(?:,[0-9]{3})+(?:\\.[0-9]{1,2}0*)?$";
constexpr std::string_view stopGrouping = "^[0-9]{1,3}(?:\\.[0-9]{3})+,[0-9]{1,2}0*$";
constexpr std::string_view plainAmount = "^(?:[0-9]{1,12}(?:\\.[0-9]{0,2}0*)?|\\.[0-9]{1,2}0*)$";

std::string replacedEvery(std::string_view s, std::string_view from, std::string_view to)
{
    std::string out;
    out.reserve(s.size());
    for (size_t at = 0;;) {
        const size_t found = s.find(from, at);
        out.append(s.substr(at, found - at));
        if (found == std::string_view::npos)
            return out;
        out.append(to);
        at = found + from.size();
    }
}

void eraseEvery(std::string &s, char c) { std::erase(s, c); }

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool endsWith(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Digits of an amount that already matched `plainAmount`, as cents.
int64_t centsOfPlainAmount(std::string_view s)
{
    int64_t value = 0;
    size_t i = 0;
    for (; i < s.size() && s[i] != '.'; ++i)
        value = value * 10 + (s[i] - '0');
    value *= 100;
    if (i < s.size()) {
        const std::string_view decimals = s.substr(i + 1);
        if (!decimals.empty())
            value += (decimals[0] - '0') * 10;
        if (decimals.size() > 1)
            value += decimals[1] - '0';
    }
    return value;
}

}  // namespace

std::optional<int64_t> parseAmount(std::string_view text)
{
    std::string s = OstrelText::upper(OstrelText::trimmed(text));
    if (s.empty())
        return std::nullopt;
    // Banks print a lone dash for an empty amount cell.
    if (s == "-" || s == "\u2014" || s == "\u2013")
        return 0;

    s = OstrelPattern::replaceAll(currencyMarks, s, "");
    s = std::string(OstrelText::trimmedHorizontal(s));
    s = replacedEvery(s, "\u2212", "-");

    bool negative = false;
    if (endsWith(s, "DR") || endsWith(s, "CR")) {
        negative = endsWith(s, "DR");
        s.resize(s.size() - 2);
        s = std::string(OstrelText::trimmedHorizontal(s));
    }

    if (startsWith(s, "(") && endsWith(s, ")") && s.size() >= 2) {
        s = s.substr(1, s.size() - 2);
        negative = true;
    } else if (startsWith(s, "-") || startsWith(s, "+")) {
        // A "+" never makes a DR amount positive, and "-" with CR stays negative.
        negative = negative || s[0] == '-';
        s.erase(0, 1);
    } else if (endsWith(s, "-")) {
        s.pop_back();
        negative = true;
    }
    s = std::string(OstrelText::trimmedHorizontal(s));

    if (OstrelPattern::matches(spaceGrouping, s))
        s = OstrelPattern::replaceAll(spaceGroupingCharacter, s, "");

    if (OstrelPattern::matches(commaGrouping, s))
        eraseEvery(s, ',');
    else if (OstrelPattern::matches(stopGrouping, s))
        eraseEvery(s, '.');

    // A comma that survived the grouping rules is the decimal separator.
    std::replace(s.begin(), s.end(), ',', '.');

    if (!OstrelPattern::matches(plainAmount, s))
        return std::nullopt;
    const int64_t cents = centsOfPlainAmount(s);
    return negative ? -cents : cents;
}

std::string formatCents(int64_t cents)
{
    // The magnitude as unsigned keeps the most negative value exact.
    const uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    std::string out = cents < 0 ? "-" : "";
    out += std::to_string(magnitude / 100);
    const uint64_t remainder = magnitude % 100;
    out += '.';
    out += static_cast<char>('0' + remainder / 10);
    out += static_cast<char>('0' + remainder % 10);
    return out;
}

const icu::Locale &posixLocale()
{
    static const icu::Locale locale("en_US_POSIX");
    return locale;
}

}  // namespace OstrelValue
