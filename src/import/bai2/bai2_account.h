#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/statement.h"

// The contents of one BAI2 account: summaries, transaction details, funds availability and
// minor units. Used only by the BAI2 reader; every failure throws OstrelError.
namespace BAI2Statement {

// Exact running control total in the file's own minor units. Every amount is below 10^15
// and a 32 MiB file holds fewer than 2^25 of them, so 128 bits never overflow.
__extension__ typedef __int128 ControlTotal;

// A signed whole number below 10^15 in magnitude ("+", "-", digits and nothing else).
std::optional<int64_t> bai2Amount(std::string_view text);

// A signed whole number that fits 64 bits.
std::optional<int64_t> wholeInteger(std::string_view text);

// `amount` in the minor unit of `currency` as cents; throws for an invalid currency code
// or a fraction of a cent.
int64_t minorUnitsToCents(int64_t amount, const std::string &currency);

// How many fields the funds-availability group at the 1-based `position` takes (0 past
// the end); throws for an unknown funds type or a bad distribution count.
size_t fundsFieldCount(const std::vector<std::string> &fields, size_t position);

// Reads and empties the pending account summary: sets opening and closing, adds every
// amount to the total.
void applySummaries(std::vector<std::string> &summary, Statement &statement, ControlTotal &total);

// Turns a pending detail into one row of `statement` and clears it; nothing when none is pending.
void emitDetail(std::optional<std::vector<std::string>> &detail, Statement &statement, ControlTotal &total,
                const std::string &asOfDate);

// Adds the values of a continuation record to a pending detail.
void extendDetail(std::vector<std::string> &detail, const std::vector<std::string> &values);

}  // namespace BAI2Statement
