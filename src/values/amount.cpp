/*
 * Reads a bank's amount text into signed cents, and formats cents back as text. parseAmount first
 * tries a hand-written reading over decoded code points; when that reading meets a character it
 * does not know, it defers and the ICU-pattern reading decides. Both readings take the same steps
 * in the same order: trim, read a lone dash as zero, drop currency codes and symbols, read DR or
 * CR, parentheses and signs, strip grouping, and treat a leftover comma as the decimal point. Only
 * a plain amount of at most twelve integer digits is accepted, and digits past the second decimal
 * place must be zeros and are ignored.
 */
#include "values/amount_detail.h"
#include "values/ostrel_value.h"

#include <algorithm>
#include <array>

#include <unicode/locid.h>
#include <unicode/utf8.h>

#include "values/ascii.h"
#include "values/pattern.h"
#include "values/text.h"

namespace OstrelValue {
namespace {

// Codes are removed only as whole words, so in "USD12" the code touches a digit, stays, and the
// text later fails the plain-amount check.
constexpr std::string_view currencyMarks = "\\b(?:USD|CAD|EUR|GBP|AUD|NZD|CHF|JPY)\\b|[$£€¥]";
// Groups may be separated by a space, an apostrophe, a no-break space or a right quote, and the
// decimal part is one or two digits after '.' or ','; "1 234,5" matches.
constexpr std::string_view spaceGrouping = "^[0-9]{1,3}(?:[ '\\u00A0\\u202F’][0-9]{3})+(?:[.,][0-9]{1,2})?$";
constexpr std::string_view spaceGroupingCharacter = "[ '\\u00A0\\u202F’]";
constexpr std::string_view commaGrouping = "^[0-9]{1,3}(?:,[0-9]{3})+(?:\\.[0-9]{1,2}0*)?$";
// A stop grouping needs a comma decimal part, so "1.234" is neither grouped nor plain and gives no
// amount.
constexpr std::string_view stopGrouping = "^[0-9]{1,3}(?:\\.[0-9]{3})+,[0-9]{1,2}0*$";
// Twelve integer digits keep the value times 100 far inside 64 bits; ".5" and "5." are accepted, a
// bare "." is not.
constexpr std::string_view plainAmount = "^(?:[0-9]{1,12}(?:\\.[0-9]{0,2}0*)?|\\.[0-9]{1,2}0*)$";

std::string replacedEvery(std::string_view s, std::string_view from, std::string_view to)
{
    std::string out;
    out.reserve(s.size());
    for (size_t at = 0;;) {
        const size_t found = s.find(from, at);
        // When find returns npos, `found - at` is huge, so substr takes the rest of the text
        // before the return.
        out.append(s.substr(at, found - at));
        if (found == std::string_view::npos)
            return out;
        out.append(to);
        at = found + from.size();
    }
}

void eraseEvery(std::string &s, char c)
{
    std::erase(s, c);
}

// Digits of an amount that already matched `plainAmount`, as cents.
// ICU's "$" also matches before a final line terminator, so reading stops at the last digit.
template <typename Text> int64_t centsOfPlainAmount(const Text &s)
{
    const auto digitAt = [&s](size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    int64_t value = 0;
    size_t i = 0;
    // Example: "12.5" gives 12, then 1200, then adds 50 for 1250; "12.50000" also gives 1250,
    // because digits after the second place are never read.
    for (; digitAt(i); ++i)
        value = value * 10 + (s[i] - '0');
    value *= 100;
    if (i < s.size() && s[i] == '.' && digitAt(i + 1)) {
        value += (s[i + 1] - '0') * 10;
        if (digitAt(i + 2))
            value += s[i + 2] - '0';
    }
    return value;
}

using Codes = std::array<char32_t, 64>;

// Characters the hand-written reading knows: ASCII, the currency symbols, the grouping marks,
// the dashes and minus, and white space. Anything else goes to the patterns.
bool isKnownCharacter(char32_t c)
{
    switch (c) {
    case 0x00A3:
    case 0x00A5:
    case 0x20AC:  // currency symbols
    case 0x00A0:
    case 0x202F:
    case 0x2019:  // grouping marks
    case 0x2212:
    case 0x2013:
    case 0x2014:  // minus and dashes
        return true;
    default:
        return c < 0x80 || OstrelText::isWhitespaceOrNewline(static_cast<UChar32>(c));
    }
}

using OstrelASCII::digitRun;
using OstrelASCII::isDigit;

bool isWordCharacter(char32_t c)
{
    return isDigit(c) || OstrelASCII::isLetter(c) || c == '_';
}
bool isCurrencySymbol(char32_t c)
{
    return c == '$' || c == 0x00A3 || c == 0x20AC || c == 0x00A5;
}
bool isSpaceGroupingCharacter(char32_t c)
{
    return c == ' ' || c == '\'' || c == 0x00A0 || c == 0x202F || c == 0x2019;
}
bool isHorizontal(char32_t c)
{
    return OstrelText::isHorizontalWhitespace(static_cast<UChar32>(c));
}

// A working text of code points; amounts are short, so it lives on the stack.
struct Work {
    Codes codes{};
    // begin and end mark the live part of codes, so trimming and sign removal move them instead of
    // copying.
    size_t begin = 0;
    size_t end = 0;

    size_t size() const { return end - begin; }
    bool empty() const { return begin == end; }
    char32_t operator[](size_t i) const { return codes[begin + i]; }
    char32_t front() const { return codes[begin]; }
    char32_t back() const { return codes[end - 1]; }
    bool endsWith(char32_t a, char32_t b) const
    {
        return size() >= 2 && codes[end - 2] == a && codes[end - 1] == b;
    }
    void trimHorizontal()
    {
        while (begin < end && isHorizontal(codes[begin]))
            ++begin;
        while (end > begin && isHorizontal(codes[end - 1]))
            --end;
    }
    template <typename Predicate> void eraseIf(Predicate erase)
    {
        // Kept characters slide toward begin in their order, and end is pulled back to the last
        // one kept.
        size_t out = begin;
        for (size_t i = begin; i < end; ++i) {
            if (!erase(codes[i]))
                codes[out++] = codes[i];
        }
        end = out;
    }
};

// Where "$" matches: at the end of the text and, as in ICU, before one line terminator that
// ends it (CR LF counts as one).
size_t patternEnd(const Work &s)
{
    const size_t n = s.size();
    // Example: for "12.5\r\n" the digits must end before the CR, at n - 2.
    if (n >= 2 && s[n - 2] == '\r' && s[n - 1] == '\n')
        return n - 2;
    if (n >= 1) {
        const char32_t last = s[n - 1];
        if ((last >= 0x0A && last <= 0x0D) || last == 0x85 || last == 0x2028 || last == 0x2029)
            return n - 1;
    }
    return n;
}

// "[0-9]{1,2}0*" running to the end of the text from `at`.
bool isDecimalsToEnd(const Work &s, size_t at)
{
    const size_t run = digitRun(s, at);
    if (run == 0 || at + run != patternEnd(s))
        return false;
    // The first one or two digits are free, and every later one must be '0' to match "0*"; "500"
    // passes and "505" fails at its third digit.
    for (size_t i = at + 2; i < at + run; ++i) {
        if (s[i] != '0')
            return false;
    }
    return true;
}

// ^[0-9]{1,3}(?:SEP[0-9]{3})+ followed by what `tail` accepts at the returned position.
template <typename IsSeparator> std::optional<size_t> groupedPrefix(const Work &s, IsSeparator isSeparator)
{
    const size_t lead = digitRun(s, 0);
    if (lead < 1 || lead > 3)
        return std::nullopt;
    size_t at = lead;
    size_t groups = 0;
    // Each group needs exactly three digits before the next non-digit, so "1,2345" has no group
    // and is not grouped at all.
    while (at < s.size() && isSeparator(s[at]) && digitRun(s, at + 1) == 3) {
        at += 4;
        ++groups;
    }
    if (groups == 0)
        return std::nullopt;
    return at;
}

// ^[0-9]{1,3}(?:[ '\u00A0\u202F’][0-9]{3})+(?:[.,][0-9]{1,2})?$
bool isSpaceGrouped(const Work &s)
{
    const auto at = groupedPrefix(s, isSpaceGroupingCharacter);
    if (!at)
        return false;
    if (*at == patternEnd(s))
        return true;
    if (s[*at] != '.' && s[*at] != ',')
        return false;
    const size_t run = digitRun(s, *at + 1);
    // Unlike the comma and stop forms, this decimal part allows no trailing zeros beyond two
    // digits.
    return run >= 1 && run <= 2 && *at + 1 + run == patternEnd(s);
}

// ^[0-9]{1,3}(?:,[0-9]{3})+(?:\.[0-9]{1,2}0*)?$
bool isCommaGrouped(const Work &s)
{
    const auto at = groupedPrefix(s, [](char32_t c) { return c == ','; });
    if (!at)
        return false;
    return *at == patternEnd(s) || (s[*at] == '.' && isDecimalsToEnd(s, *at + 1));
}

// ^[0-9]{1,3}(?:\.[0-9]{3})+,[0-9]{1,2}0*$
bool isStopGrouped(const Work &s)
{
    const auto at = groupedPrefix(s, [](char32_t c) { return c == '.'; });
    // Checking `*at < patternEnd` first keeps the read of s[*at] inside the text.
    return at && *at < patternEnd(s) && s[*at] == ',' && isDecimalsToEnd(s, *at + 1);
}

// ^(?:[0-9]{1,12}(?:\.[0-9]{0,2}0*)?|\.[0-9]{1,2}0*)$
bool isPlainAmount(const Work &s)
{
    const size_t integer = digitRun(s, 0);
    const size_t end = patternEnd(s);
    if (integer > 12)
        return false;
    if (integer == end)
        return integer > 0;
    if (s[integer] != '.')
        return false;
    // "12." is accepted as its integer part, but "." alone is refused.
    if (integer + 1 == end)
        return integer > 0;
    return isDecimalsToEnd(s, integer + 1);
}

}  // namespace

namespace detail {

std::optional<std::optional<int64_t>> parseAmountFast(std::string_view text)
{
    // Decode, refusing what the hand-written reading does not know.
    Codes raw{};
    size_t count = 0;
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    // A code point takes at most four UTF-8 bytes, so longer text cannot fit in 64 code points and
    // goes to the patterns.
    if (text.size() > raw.size() * 4)
        return std::nullopt;
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT gives a negative c for ill-formed bytes; such bytes, an unknown character or a
        // 65th code point all defer to the patterns.
        if (c < 0 || !isKnownCharacter(static_cast<char32_t>(c)) || count == raw.size())
            return std::nullopt;
        // ASCII letters are raised so that currency codes and DR or CR are found whatever their
        // case.
        raw[count++] = OstrelASCII::toUpper(static_cast<char32_t>(c));
    }
    size_t begin = 0, end = count;
    while (begin < end && OstrelText::isWhitespaceOrNewline(static_cast<UChar32>(raw[begin])))
        ++begin;
    while (end > begin && OstrelText::isWhitespaceOrNewline(static_cast<UChar32>(raw[end - 1])))
        --end;
    // Blank text gives no amount rather than deferring.
    if (begin == end)
        return std::optional<int64_t>();
    if (end - begin == 1 && (raw[begin] == '-' || raw[begin] == 0x2014 || raw[begin] == 0x2013))
        return std::optional<int64_t>(0);

    // Currency codes as whole words and currency symbols go; every match is judged on the
    // text before any removal, as a left-to-right replacement does.
    Work s;
    for (size_t i = begin; i < end;) {
        if (isCurrencySymbol(raw[i])) {
            ++i;
            continue;
        }
        // The word-boundary test reads raw, the text before any removal, so removing one code
        // cannot create a boundary for the next.
        if (i + 3 <= end && (i == 0 || !isWordCharacter(raw[i - 1])) &&
            (i + 3 == count || !isWordCharacter(raw[i + 3]))) {
            static constexpr std::array<std::u32string_view, 8> codes{U"USD", U"CAD", U"EUR", U"GBP",
                                                                      U"AUD", U"NZD", U"CHF", U"JPY"};
            const std::u32string_view word(raw.data() + i, 3);
            if (std::find(codes.begin(), codes.end(), word) != codes.end()) {
                i += 3;
                continue;
            }
        }
        // Work holds 64 code points like raw, and at most count of them are copied.
        s.codes[s.end++] = raw[i++];
    }
    s.trimHorizontal();
    for (size_t i = s.begin; i < s.end; ++i) {
        if (s.codes[i] == 0x2212)
            s.codes[i] = '-';
    }

    bool negative = false;
    // Example: "12.50 DR" gives -1250; CR is only stripped, so "-5 CR" stays negative.
    if (s.endsWith('D', 'R') || s.endsWith('C', 'R')) {
        negative = s.endsWith('D', 'R');
        s.end -= 2;
        s.trimHorizontal();
    }
    // Only one sign form applies: "(5)" gives -500, while "-(5)" keeps its parentheses after the
    // '-' goes and then fails the plain check.
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        ++s.begin;
        --s.end;
        negative = true;
    } else if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = negative || s.front() == '-';
        ++s.begin;
    } else if (!s.empty() && s.back() == '-') {
        --s.end;
        negative = true;
    }
    s.trimHorizontal();

    // Space grouping is stripped first so that its decimal comma reaches the later steps: "1
    // 234,56" becomes "1234,56", which is neither comma- nor stop-grouped, and its comma then
    // becomes the decimal point.
    if (isSpaceGrouped(s))
        s.eraseIf(isSpaceGroupingCharacter);
    if (isCommaGrouped(s))
        s.eraseIf([](char32_t c) { return c == ','; });
    else if (isStopGrouped(s))
        s.eraseIf([](char32_t c) { return c == '.'; });
    for (size_t i = s.begin; i < s.end; ++i) {
        if (s.codes[i] == ',')
            s.codes[i] = '.';
    }
    // Whatever is left over, such as letters or a second stop, makes the text no amount.
    if (!isPlainAmount(s))
        return std::optional<int64_t>();

    const int64_t value = centsOfPlainAmount(s);
    // At most twelve integer digits means the value is below 10^14, so negating it cannot
    // overflow.
    return std::optional<int64_t>(negative ? -value : value);
}

std::optional<int64_t> parseAmountWithPatterns(std::string_view text)
{
    // The text is raised to capitals so that currency codes and DR or CR match in any case.
    std::string s = OstrelText::upper(OstrelText::trimmed(text));
    if (s.empty())
        return std::nullopt;
    // Banks print a lone dash for an empty amount cell.
    if (s == "-" || s == "\u2014" || s == "\u2013")
        return 0;

    // Currency marks go before signs are read, so "-$5" and "$5-" both give -500.
    s = OstrelPattern::replaceAll(currencyMarks, s, "");
    s = std::string(OstrelText::trimmedHorizontal(s));
    s = replacedEvery(s, "\u2212", "-");

    bool negative = false;
    if (s.ends_with("DR") || s.ends_with("CR")) {
        negative = s.ends_with("DR");
        s.resize(s.size() - 2);
        s = std::string(OstrelText::trimmedHorizontal(s));
    }

    if (s.starts_with('(') && s.ends_with(')') && s.size() >= 2) {
        s = s.substr(1, s.size() - 2);
        negative = true;
    } else if (s.starts_with('-') || s.starts_with('+')) {
        // A "+" never makes a DR amount positive, and "-" with CR stays negative.
        negative = negative || s[0] == '-';
        s.erase(0, 1);
    } else if (s.ends_with('-')) {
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
    // The plainAmount match guarantees at most twelve integer digits, so the cents and their
    // negation fit.
    const int64_t cents = centsOfPlainAmount(s);
    return negative ? -cents : cents;
}

}  // namespace detail

std::optional<int64_t> parseAmount(std::string_view text)
{
    // The fast reading's answer stands whenever it handles every character, even when that answer
    // is no amount; only a deferral reaches the patterns.
    if (auto fast = detail::parseAmountFast(text))
        return *fast;
    return detail::parseAmountWithPatterns(text);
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
    // The locale is built once on first use and then shared; C++ makes the initialization of a
    // function-local static thread-safe.
    static const icu::Locale locale("en_US_POSIX");
    return locale;
}

}  // namespace OstrelValue
