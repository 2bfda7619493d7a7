#pragma once

#include <array>
#include <optional>
#include <string_view>

// How a numeric date whose day and month are both 12 or less is read.
enum class DateOrder { monthFirst, dayFirst };

inline constexpr std::array<DateOrder, 2> allDateOrders{DateOrder::monthFirst, DateOrder::dayFirst};

// The label the user sees, which is also the identity of the case.
constexpr std::string_view rawValue(DateOrder order)
{
    return order == DateOrder::monthFirst ? "Month first" : "Day first";
}

// The case whose raw value is exactly `raw`; nothing for any other text.
constexpr std::optional<DateOrder> dateOrderFromRawValue(std::string_view raw)
{
    for (DateOrder order : allDateOrders) {
        if (rawValue(order) == raw)
            return order;
    }
    return std::nullopt;
}
