#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/statement.h"

// Whether a statement's rows lead from its own opening balance to its own closing balance, the
// check every statement that prints both can be given.
namespace BalanceProof {

// The rows' total and the change between the balances; nothing when the statement lacks one of
// its balances or a sum leaves the range of cents.
struct Sums {
    int64_t rows = 0;
    int64_t balances = 0;
};
std::optional<Sums> sums(const Statement &statement);

// Nothing when the rows account for the balances or there are not both balances to check;
// otherwise the sentence that says by how much they miss, for the statement's warnings.
std::optional<std::string> disagreement(const Statement &statement);

// "The rows add up to 6.50, but the statement's balances differ by 18.50: check the rows
// against the file." with `source` in place of "the file".
std::string differenceSentence(const Sums &sums, std::string_view source);

}  // namespace BalanceProof
