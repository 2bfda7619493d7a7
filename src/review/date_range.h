#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/statement.h"

// The days a bookkeeper has not entered yet: From and To as ISO dates (YYYY-MM-DD), each
// empty when that side is open. Both empty is the whole statement.
struct DateRange {
    std::string from;
    std::string to;

    bool whole() const { return from.empty() && to.empty(); }
    // ISO dates compare as text in date order.
    bool contains(std::string_view date) const
    {
        return (from.empty() || date >= from) && (to.empty() || date <= to);
    }

    friend bool operator==(const DateRange &, const DateRange &) = default;
};

// The rows of a statement that fall inside a range, by position, and the sums of the rows
// before From and after To, which move the balances to the range's ends.
struct RangeCut {
    std::vector<uint32_t> inside;
    int64_t before = 0;
    int64_t after = 0;
};

// Cuts `rows` (only those at `positions`, when given) to `range`. Nothing when a sum leaves
// the 64-bit range.
std::optional<RangeCut> cutToRange(std::span<const BankRow> rows, const DateRange &range,
                                   const std::vector<uint32_t> *positions = nullptr);

// The statement limited to `range`: the rows inside in their order; the opening plus the rows
// before From; the closing less the rows after To, so that a balanced statement stays
// balanced. Account, currency and warnings are kept. Throws OstrelError when a balance leaves
// the supported range.
Statement withinRange(const Statement &statement, const DateRange &range);
