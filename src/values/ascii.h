#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// ASCII character classes and case mapping, for the many places where bank text is read byte
// by byte. Everything here leaves bytes of 0x80 and above alone; full Unicode case mapping is
// OstrelText's.
namespace OstrelASCII {

// Characters are taken by value of any character type: `char` text and the decoded `char32_t`
// code points of the amount reader alike.
template <typename C> constexpr bool isDigit(C c)
{
    return c >= C('0') && c <= C('9');
}
template <typename C> constexpr bool isUpper(C c)
{
    return c >= C('A') && c <= C('Z');
}
template <typename C> constexpr bool isLower(C c)
{
    return c >= C('a') && c <= C('z');
}
template <typename C> constexpr bool isLetter(C c)
{
    return isUpper(c) || isLower(c);
}

template <typename C> constexpr C toUpper(C c)
{
    return isLower(c) ? static_cast<C>(c - 'a' + 'A') : c;
}
template <typename C> constexpr C toLower(C c)
{
    return isUpper(c) ? static_cast<C>(c - 'A' + 'a') : c;
}

// Length of the run of ASCII digits in `text` starting at `at` (none when `at` is past the end).
// `Text` is any sequence with size() and operator[].
template <typename Text> size_t digitRun(const Text &text, size_t at)
{
    size_t i = at;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i - at;
}

// True when every byte of `text` is an ASCII digit (an empty text is).
inline bool allDigits(std::string_view text)
{
    return digitRun(text, 0) == text.size();
}

// The length of the leading part of `text` that is all ASCII. Bank text is mostly ASCII, so it
// is passed eight bytes at a time.
inline size_t asciiPrefixLength(std::string_view text)
{
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return i;
}

// True when every byte of `text` is ASCII.
inline bool isASCII(std::string_view text)
{
    return asciiPrefixLength(text) == text.size();
}

// `text` with A to Z lowered (or raised); other bytes stay as they are.
inline std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = toLower(c);
    return out;
}

inline std::string uppered(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = toUpper(c);
    return out;
}

// True when `text` raised to capitals is `capitals`.
inline bool equalsInCapitals(std::string_view text, std::string_view capitals)
{
    if (text.size() != capitals.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (toUpper(text[i]) != capitals[i])
            return false;
    }
    return true;
}

}  // namespace OstrelASCII
