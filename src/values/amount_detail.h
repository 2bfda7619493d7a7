#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The two readings behind OstrelValue::parseAmount, exposed for the differential tests.
namespace OstrelValue::detail {

// The reading by the ICU patterns themselves: the reference, and the path for rare characters.
std::optional<int64_t> parseAmountWithPatterns(std::string_view text);

// The hand-written reading of the same rules. The outer optional is empty when the text holds
// a character this reading does not handle, and then the patterns decide.
std::optional<std::optional<int64_t>> parseAmountFast(std::string_view text);

}  // namespace OstrelValue::detail
