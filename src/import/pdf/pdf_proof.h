#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/statement.h"

// The check of a PDF statement's rows against the statement's own printed figures.
namespace PDFProof {

// The sentence that says whether the rows agree with the statement's balances. Where the
// statement prints a running balance, `rowBalances` holds it for each row (nothing for a row
// printed without one) and each amount must equal the change from the balance above;
// otherwise, and with no balance column (`rowBalances` empty), the opening balance plus the
// rows must give the closing balance.
std::string warning(const Statement &statement, const std::vector<std::optional<int64_t>> &rowBalances = {});

// True for the sentences warning gives where the rows and balances agree.
bool agrees(const std::string &warning);

}  // namespace PDFProof
