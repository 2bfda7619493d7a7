#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/bank_row.h"
#include "model/date_order.h"

// One statement of one account, as a reader produced it or a review step derived it.
// Make one with designated initializers; account, currency and warnings have defaults.
struct Statement {
    std::string account;
    std::string currency = "USD";
    std::optional<int64_t> opening;
    std::optional<int64_t> closing;
    std::vector<BankRow> rows;
    std::vector<std::string> warnings;  // complete sentences, in the order found
    // Where it came from, so that statements can be told apart: the file's name, and its place
    // among the file's statements (from 1) when the file holds several, else 0.
    std::string sourceFile;
    std::size_t sourcePosition = 0;
    // The name of the saved column-mapping profile it was read with; empty when none.
    std::string profile;
    // The order of day and month that the statement's own dates proved, when they proved one.
    std::optional<DateOrder> dateOrder;
};
