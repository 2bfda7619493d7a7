#pragma once

#include <cstdint>
#include <optional>

// Totals of a statement and how its rows agree with the stated closing balance.
struct Reconciliation {
    int64_t credit = 0;               // sum of the credits
    int64_t debit = 0;                // sum of the debits, as a positive number
    std::optional<int64_t> computed;  // closing balance the rows imply
    std::optional<int64_t> variance;  // computed minus stated closing balance

    friend bool operator==(const Reconciliation &, const Reconciliation &) = default;
};
