#pragma once

#include <cstdint>
#include <limits>
#include <optional>

// Cent arithmetic that reports overflow as no value instead of wrapping: bank files can hold
// any digits, and a wrapped total would be a wrong balance reported as a right one.
namespace OstrelChecked {

inline std::optional<int64_t> add(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return std::nullopt;
    return sum;
}

inline std::optional<int64_t> subtract(int64_t a, int64_t b)
{
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return std::nullopt;
    return difference;
}

// The smallest 64-bit value has no positive counterpart.
inline std::optional<int64_t> negate(int64_t value)
{
    if (value == std::numeric_limits<int64_t>::min())
        return std::nullopt;
    return -value;
}

inline std::optional<int64_t> magnitude(int64_t value)
{
    return value < 0 ? negate(value) : value;
}

}  // namespace OstrelChecked
