#pragma once

#include <array>
#include <optional>
#include <string_view>

// How a numeric date whose day and month are both 12 or less is read. `automatic` takes the
// order the file's dates prove and, where none proves it, the order the file's other clues
// point to.
enum class DateOrder { automatic, monthFirst, dayFirst };

inline constexpr std::array<DateOrder, 3> allDateOrders{DateOrder::automatic, DateOrder::monthFirst,
                                                        DateOrder::dayFirst};

// The label the user sees, which is also the identity of the case.
constexpr std::string_view rawValue(DateOrder order)
{
    switch (order) {
    case DateOrder::automatic:
        return "Automatic";
    case DateOrder::monthFirst:
        return "Month first";
    case DateOrder::dayFirst:
        return "Day first";
    }
    return "Automatic";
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

// The order an ambiguous date is read in before anything proves one: `automatic` reads month
// first until the dates or the file's clues say otherwise.
constexpr DateOrder provisionalOrder(DateOrder order)
{
    return order == DateOrder::dayFirst ? DateOrder::dayFirst : DateOrder::monthFirst;
}
