// The hand-written readers of amounts and dates against the ICU patterns and ICU's strict date
// formatter that they replace, over large sets of generated texts.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "values/amount_detail.h"
#include "values/ostrel_value.h"
#include "values/pattern.h"
#include "values/text.h"

namespace {

// Each differential test draws this many generated inputs, and the coverage checks at the end of
// each test are fractions of it.
constexpr int inputCount = 60000;

std::string pick(std::mt19937 &random, const std::vector<std::string> &choices)
{
    // choices must not be empty.
    return choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(random)];
}

std::string digits(std::mt19937 &random, int count)
{
    std::string out;
    // Each digit is drawn on its own, so leading zeros occur, as in "007".
    for (int i = 0; i < count; ++i)
        out += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(random));
    return out;
}

// The text with control and non-ASCII bytes written as \xNN, for failure messages.
std::string escaped(std::string_view text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        }
    }
    return out;
}

int below(std::mt19937 &random, int n)
{
    // The result is uniform over 0 to n - 1, so n must be at least 1.
    return std::uniform_int_distribution<int>(0, n - 1)(random);
}

// Free-form texts from the characters that matter to amounts, and texts shaped like amounts.
std::string generatedAmount(std::mt19937 &random)
{
    // The tokens mix digits, separators, signs, currency codes and symbols with other characters
    // such as letters, an em space and a combining accent.
    static const std::vector<std::string> tokens = {
        "0",  "1",  "2",      "5",      "9",      "00",     "123",    "4567",   ",",   ".",
        ".",  ",",  " ",      "'",      "\u00A0", "\u202F", "\u2019", "-",      "+",   "(",
        ")",  "DR", "CR",     "dr",     "Cr",     "USD",    "usd",    "EUR",    "CHF", "JPY",
        "US", "$",  "\u00A3", "\u20AC", "\u00A5", "\u2212", "\u2014", "\u2013", "\t",  "\n",
        "A",  "x",  "_",      "\u00E9", "\u2003", "\u0301"};
    // Half the inputs are 1 to 10 random tokens; the other half are built in the shape of amounts.
    if (below(random, 2) == 0) {
        std::string out;
        const int count = 1 + below(random, 10);
        for (int i = 0; i < count; ++i)
            out += pick(random, tokens);
        return out;
    }
    static const std::vector<std::string> separators = {",", ".", " ", "'", "\u00A0", "\u202F", "\u2019"};
    std::string out = digits(random, 1 + below(random, 4));
    // Up to four groups follow the leading 1 to 4 digits. One separator is kept throughout except
    // in one group out of eight, and one group in eight holds two digits instead of three, so
    // mixed and broken groupings also appear.
    const int groups = below(random, 5);
    const std::string separator = pick(random, separators);
    for (int i = 0; i < groups; ++i)
        out += (below(random, 8) == 0 ? pick(random, separators) : separator) +
               digits(random, below(random, 8) == 0 ? 2 : 3);
    // Half the time a decimal part of 0 to 4 digits is added, and in one case out of four it gets
    // three extra zeros, as in "1,234.5000".
    if (below(random, 2) == 0)
        out += pick(random, {".", ","}) + digits(random, below(random, 5)) +
               (below(random, 4) == 0 ? "000" : "");
    static const std::vector<std::string> prefixes = {"",  "",       "-",    "+",      "(",
                                                      "$", "\u20AC", "USD ", "\u2212", " "};
    static const std::vector<std::string> suffixes = {"",    "",   ")",    "-", " DR",
                                                      " CR", "CR", " USD", " ", "\u00A0"};
    return pick(random, prefixes) + out + pick(random, suffixes);
}

}  // namespace

TEST(AmountDifferential, HandWrittenReadingEqualsThePatterns)
{
    std::mt19937 random(20240131);
    int decided = 0, accepted = 0;
    for (int i = 0; i < inputCount; ++i) {
        const std::string input = generatedAmount(random);
        // parseAmountFast returns an outer optional that is empty when it cannot decide, and an
        // inner optional that holds cents or nothing. Only decided inputs are compared.
        const auto fast = OstrelValue::detail::parseAmountFast(input);
        if (!fast)
            continue;
        ++decided;
        accepted += fast->has_value();
        ASSERT_EQ(*fast, OstrelValue::detail::parseAmountWithPatterns(input))
            << "input: [" << escaped(input) << "]";
    }
    // The comparison must cover both outcomes on most inputs.
    EXPECT_GT(decided, inputCount * 8 / 10);
    EXPECT_GT(accepted, inputCount / 10);
    EXPECT_GT(decided - accepted, inputCount / 10);
}

namespace {

constexpr std::string_view eightDigitsPattern = "^[0-9]{8}$";
// A match is either a four-digit year first, or two parts followed by a year of two or four
// digits. The backreferences force both separators to be the same, so "2024/01-05" does not match.
constexpr std::string_view numericDatePattern =
    "^(?:[0-9]{4}([/.-])[0-9]{1,2}\\1[0-9]{1,2}|[0-9]{1,2}([/.-])[0-9]{1,2}\\2(?:[0-9]{2}|[0-9]{4}))$";

// The date rules read with the quoted patterns and ICU's strict en_US_POSIX formatter in UTC.
// yyyy takes exactly four digits and yy exactly two, as normalizeDate reads them.
std::optional<std::string> referenceDate(std::string_view text, DateOrder order)
{
    // After trimming, the eight-digit form is tried first, then the numeric form, then the
    // month-name patterns, in that order.
    const std::string s(OstrelText::trimmed(text));
    if (OstrelPattern::matches(eightDigitsPattern, s))
        return OstrelValue::isoDate(std::stoi(s.substr(0, 4)), std::stoi(s.substr(4, 2)),
                                    std::stoi(s.substr(6, 2)));
    std::vector<std::string> pieces;
    std::string piece;
    // The added '/' closes the last piece, and empty pieces left by doubled separators are
    // dropped.
    for (char c : s + "/") {
        if (c == '/' || c == '-' || c == '.') {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // Both checks are needed: the piece count alone would allow mixed separators, and the regex
    // fixes the lengths of the parts.
    if (pieces.size() == 3 && OstrelPattern::matches(numericDatePattern, s)) {
        const int p1 = std::stoi(pieces[0]), p2 = std::stoi(pieces[1]);
        int p3 = std::stoi(pieces[2]);
        if (pieces[0].size() == 4)
            return OstrelValue::isoDate(p1, p2, p3);
        int month = p1, day = p2;
        // A first part above 12 can only be a day, whatever the order. Otherwise dayFirst swaps
        // only when the second part could be a month, so "04/13/2024" under dayFirst keeps month 4
        // and day 13.
        if (p1 > 12) {
            day = p1;
            month = p2;
        } else if (p2 <= 12 && order == DateOrder::dayFirst) {
            day = p1;
            month = p2;
        }
        // Two-digit years from 70 to 99 become 19xx and those from 00 to 69 become 20xx. A
        // four-digit "0024" parses to 24 as well, so it gives 2024.
        if (p3 < 100)
            p3 += p3 > 69 ? 1900 : 2000;
        return OstrelValue::isoDate(p3, month, day);
    }

    // The count of trailing digits decides which patterns are tried: four for the three yyyy
    // patterns, two for dd-MMM-yy.
    size_t yearDigits = 0;
    while (yearDigits < s.size() && s[s.size() - 1 - yearDigits] >= '0' &&
           s[s.size() - 1 - yearDigits] <= '9')
        ++yearDigits;
    static constexpr std::array<const char *, 4> patterns = {"d MMM yyyy", "MMM d, yyyy", "dd-MMM-yyyy",
                                                             "dd-MMM-yy"};
    // These are built once, on first use: one formatter per pattern plus a fifth, yyyy-MM-dd,
    // which is used only to write the result.
    static const auto formatters = [] {
        std::array<std::unique_ptr<icu::SimpleDateFormat>, 5> made;
        for (size_t i = 0; i <= patterns.size(); ++i) {
            UErrorCode status = U_ZERO_ERROR;
            made[i] = std::make_unique<icu::SimpleDateFormat>(
                icu::UnicodeString(i < patterns.size() ? patterns[i] : "yyyy-MM-dd"),
                OstrelValue::posixLocale(), status);
            // ISO dates name days of the proleptic Gregorian calendar: no Julian years
            // before 1582, and no days missing from that October.
            auto calendar = std::make_unique<icu::GregorianCalendar>(*icu::TimeZone::getGMT(), status);
            calendar->setGregorianChange(U_DATE_MIN, status);
            made[i]->adoptCalendar(calendar.release());
            // Strict parsing refuses days that do not exist, such as 31 Feb 2024.
            made[i]->setLenient(false);
            // The calendar and the formatter both use GMT, so parsing and writing back share the
            // same day boundaries.
            made[i]->setTimeZone(*icu::TimeZone::getGMT());
        }
        return made;
    }();
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(s);
    for (size_t i = 0; i < patterns.size(); ++i) {
        // A pattern is tried only when the trailing digit count fits its year field. So
        // "05-Jan-24" reaches only dd-MMM-yy, and a three-digit year matches no pattern.
        if (yearDigits != (i < 3 ? 4u : 2u))
            continue;
        icu::ParsePosition position(0);
        const UDate date = formatters[i]->parse(input, position);
        // A parse that reports an error index, or stops before the end of the text, does not count
        // as a match.
        if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
            continue;
        icu::UnicodeString written;
        formatters[4]->format(date, written);
        std::string out;
        written.toUTF8String(out);
        return out;
    }
    return std::nullopt;
}

std::string generatedDate(std::mt19937 &random)
{
    static const std::vector<std::string> months = {"Jan", "FEB", "mar",  "Apr",     "May",
                                                    "jun", "Jul", "Aug",  "Sep",     "OCT",
                                                    "Nov", "Dec", "Sept", "January", "Foo"};
    static const std::vector<std::string> separators = {"/", "-", ".", " "};
    // Days have one or two digits, and in one case out of ten up to three.
    const std::string day = digits(random, 1 + below(random, 2 + (below(random, 10) == 0)));
    // One time in six a year has 1 to 5 digits, otherwise two or four. Half of the four-digit
    // years are forced to start with 1 or 2, so many fall in the range the numeric forms accept.
    std::string year =
        digits(random, below(random, 6) == 0 ? 1 + below(random, 5) : (below(random, 2) ? 2 : 4));
    if (year.size() == 4 && below(random, 2))
        year[0] = below(random, 2) ? '1' : '2';
    const std::string month = pick(random, months);
    // There are eight shapes: bare digit runs, numeric dates with occasionally mixed separators,
    // three month-name layouts, two variants with odd spacing and punctuation, and random tokens.
    switch (below(random, 8)) {
    case 0:
        // These are 7 to 9 digits, and the eight-digit runs among them take the yyyymmdd path.
        return digits(random, 7 + below(random, 3));
    case 1: {
        const std::string separator = pick(random, separators);
        const std::string other = below(random, 10) == 0 ? pick(random, separators) : separator;
        return digits(random, 1 + below(random, 4)) + separator + digits(random, 1 + below(random, 3)) +
               other + year;
    }
    case 2:
        return day + " " + month + " " + year;
    case 3:
        return month + " " + day + ", " + year;
    case 4:
        return day + "-" + month + "-" + year;
    case 5:
        // These are variants of the first layouts with extra or missing spaces, a no-break space
        // or a tab, and sometimes a leading space or a trailing tab.
        return (below(random, 2) ? " " : "") + day + pick(random, {"-", " ", "  ", "/", "\u00A0", "\t", ""}) +
               month + pick(random, {"-", " ", ", ", ",", "- ", " -"}) + year +
               (below(random, 2) ? "\t" : "");
    case 6:
        return month + pick(random, {" ", "  ", "", "\u2003"}) + day +
               pick(random, {", ", ",", ",  ", " ,", ", \t"}) + year;
    default: {
        static const std::vector<std::string> tokens = {"1", "2", "0", "9",   "-", "/",
                                                        ".", " ", ",", "Jan", "T", ":"};
        std::string out;
        // This gives 1 to 9 tokens, because i starts somewhere from 0 to 8 and counts down to 0
        // inclusive.
        for (int i = below(random, 9); i >= 0; --i)
            out += pick(random, tokens);
        return out;
    }
    }
}

}  // namespace

TEST(DateDifferential, HandWrittenReadingEqualsThePatternsAndTheStrictFormatter)
{
    // Days where the proleptic and the Julian-Gregorian calendars part, then generated texts.
    const std::vector<std::string> chosen = {"29 Feb 1500", "29-Feb-1600", "10 Oct 1582", "Oct 4, 1582",
                                             "15-Oct-1582", "29 Feb 1000", "01-Jan-0001"};
    std::mt19937 random(19700101);
    int accepted = 0, monthNames = 0;
    for (size_t i = 0; i < chosen.size() + inputCount; ++i) {
        const std::string input = i < chosen.size() ? chosen[i] : generatedDate(random);
        // Each input is read in a randomly chosen order, the fixed inputs included.
        const DateOrder order = below(random, 2) ? DateOrder::dayFirst : DateOrder::monthFirst;
        const auto expected = referenceDate(input, order);
        // ASSERT stops at the first difference and prints the input with control and non-ASCII
        // bytes escaped.
        ASSERT_EQ(OstrelValue::normalizeDate(input, order), expected) << "input: [" << escaped(input) << "]";
        accepted += expected.has_value();
        // This counts accepted inputs that contain a letter starting an English month
        // abbreviation. It is a rough count of month-name readings, since numeric dates contain no
        // letters.
        monthNames += expected.has_value() && input.find_first_of("JFMASONDjfmasond") != std::string::npos;
    }
    // Both outcomes, and month names among the readings, must be well covered.
    EXPECT_GT(accepted, inputCount / 20);
    EXPECT_GT(inputCount - accepted, inputCount / 2);
    EXPECT_GT(monthNames, inputCount / 60);
}
