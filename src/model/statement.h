#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/bank_row.h"

// One statement of one account, as a reader produced it or a review step derived it.
// Make one with designated initializers; account, currency and warnings have defaults.
struct Statement {
    std::string account;
    std::string currency = "USD";
    std::optional<int64_t> opening;
    std::optional<int64_t> closing;
    std::vector<BankRow> rows;
    std::vector<std::string> warnings;  // complete sentences, in the order found
};
