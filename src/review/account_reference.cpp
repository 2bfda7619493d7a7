#include "review/account_reference.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

struct Country {
    char code[3];
    uint8_t length;
};

// The countries of the IBAN registry with the length of their numbers, sorted by code.
constexpr Country countries[] = {
    {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22},
    {"BH", 22}, {"BI", 27}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24},
    {"DE", 22}, {"DJ", 27}, {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18},
    {"FK", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22}, {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27},
    {"GT", 28}, {"HN", 28}, {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26},
    {"IT", 27}, {"JO", 30}, {"KW", 30}, {"KZ", 20}, {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20},
    {"LU", 20}, {"LV", 21}, {"LY", 25}, {"MC", 27}, {"MD", 24}, {"ME", 22}, {"MK", 19}, {"MN", 20},
    {"MR", 27}, {"MT", 31}, {"MU", 30}, {"NI", 28}, {"NL", 18}, {"NO", 15}, {"OM", 23}, {"PK", 24},
    {"PL", 28}, {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"RU", 33}, {"SA", 24},
    {"SC", 31}, {"SD", 18}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"SO", 23}, {"ST", 25},
    {"SV", 28}, {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29}, {"VA", 22}, {"VG", 24}, {"XK", 20},
    {"YE", 30},
};

constexpr std::size_t longest = 34;

bool isCapital(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number without its group spaces, in `out`; its length, or 0 when `text` is not of the
// form. Looks at no more than a few characters of a text that is plainly no IBAN.
std::size_t compact(std::string_view text, std::array<char, longest> &out)
{
    if (text.size() < 15 || !isCapital(text[0]) || !isCapital(text[1]) || !isDigit(text[2]) ||
        !isDigit(text[3]))
        return 0;
    const bool grouped = text.size() > 4 && text[4] == ' ';
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (grouped && i % 5 == 4) {
            // A space after every group of four, and none at the end.
            if (c != ' ' || i + 1 == text.size())
                return 0;
            continue;
        }
        if (length == longest || !(isCapital(c) || isDigit(c)))
            return 0;
        out[length++] = c;
    }
    const auto country = std::lower_bound(
        std::begin(countries), std::end(countries), text.substr(0, 2),
        [](const Country &entry, std::string_view code) { return std::string_view(entry.code, 2) < code; });
    if (country == std::end(countries) || std::string_view(country->code, 2) != text.substr(0, 2) ||
        country->length != length)
        return 0;
    return length;
}

}  // namespace

namespace IBAN {

bool hasForm(std::string_view text)
{
    std::array<char, longest> number;
    return compact(text, number) > 0;
}

bool isValid(std::string_view text)
{
    std::array<char, longest> number;
    const std::size_t length = compact(text, number);
    if (length == 0)
        return false;
    // The country and check digits move to the end; letters count as 10 to 35; the whole is a
    // number that leaves 1 when divided by 97.
    unsigned remainder = 0;
    for (std::size_t k = 0; k < length; ++k) {
        const char c = number[(k + 4) % length];
        remainder = isDigit(c) ? (remainder * 10 + static_cast<unsigned>(c - '0')) % 97
                               : (remainder * 100 + static_cast<unsigned>(c - 'A' + 10)) % 97;
    }
    return remainder == 1;
}

}  // namespace IBAN

AccountReferences::AccountReferences(std::string_view account)
    : m_account(account), m_maskedNumbers(IBAN::hasForm(account) && !IBAN::isValid(account))
{
}

bool AccountReferences::namesAccount(std::string_view reference) const
{
    if (reference.empty())
        return false;
    if (reference == m_account)
        return true;
    return m_maskedNumbers ? IBAN::hasForm(reference) : IBAN::isValid(reference);
}
