#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/bank_row.h"
#include "model/reconciliation.h"
#include "model/statement.h"

// Pure review operations on a loaded statement. Each returns a new value and leaves the
// statement it reads unchanged.

// The 24 lowercase hexadecimal characters that identify `row` by its date, its amount and
// its description (case, white space and Unicode composition do not count). The reference
// takes no part. The same row gives the same text on every run and machine. Throws
// OstrelError only when the system's SHA-256 cannot be used (a broken installation).
std::string fingerprint(const BankRow &row);

// `statement` without later repeats: rows with a reference are dropped when an earlier row
// has the same date, amount and reference (`removeExact`); rows without a reference when an
// earlier one has the same fingerprint (`removeUnreferenced`). A reference that names an
// account (see AccountReferences) counts as none. Nothing is dropped when the statement's own
// balances account for every row. Kept rows stay in order; the warnings gain the sentences of
// repeatRemovalWarnings; every other field is copied. Throws only as fingerprint does.
Statement removeDuplicates(const Statement &statement, bool removeUnreferenced, bool removeExact);

// True when the statement's own opening balance plus every row gives its closing balance: then
// the rows hold no repeat, whatever their references say.
bool balancesAccountForRows(const Statement &statement);

// What duplicate removal did to a statement: the rows it dropped under each rule, or, when the
// balances account for every row, the rows it would have dropped and kept.
struct RepeatRemoval {
    std::size_t exact = 0;    // rows with the reference, date and amount of an earlier row
    std::size_t content = 0;  // rows without a reference with the content of an earlier one
    bool keptByBalances = false;

    friend bool operator==(const RepeatRemoval &, const RepeatRemoval &) = default;
};

// The sentences that tell the user what duplicate removal did, one per rule; none when it
// found nothing to drop.
std::vector<std::string> repeatRemovalWarnings(const RepeatRemoval &removal);

// What duplicate removal decides for each row of a statement, whatever the options and the
// balances: bit `exactRepeat` when the row has a reference (not one naming an account) and an
// earlier row has the same date, amount and reference; bit `contentRepeat` when it has none and
// an earlier row without one has the same fingerprint. removeDuplicates drops exactly the rows
// whose bit its options switch on, unless balancesAccountForRows.
// `digests` holds fingerprintBytes of every row, or is empty to compute them here.
namespace RepeatMark {
inline constexpr uint8_t exactRepeat = 1;
inline constexpr uint8_t contentRepeat = 2;
}  // namespace RepeatMark
std::vector<uint8_t> repeatMarks(const Statement &statement,
                                 std::span<const std::array<unsigned char, 12>> digests = {});

// The positions of the rows whose mark has a bit of `drop`, in order: with `drop` made of the
// bits the options switch on, the rows that removeDuplicates drops.
std::vector<uint32_t> droppedRows(std::span<const uint8_t> marks, uint8_t drop);

// `statement` with the account and every description, reference replaced for sharing;
// dates, amounts, balances and warnings are kept. Never fails.
Statement redacted(const Statement &statement);

// The same for a statement the caller gives up, whose rows are reused instead of copied.
Statement redacted(Statement &&statement);

// Credit and debit totals, the closing balance the rows imply and its difference from the
// stated one. Throws OstrelError when a total or balance leaves the signed 64-bit range.
Reconciliation reconcile(const Statement &statement);

// The two steps of reconcile, for callers that keep the row totals while the balances change:
// adds one row's amount to `totals` (throwing as reconcile does), and completes totals of all
// rows with the computed closing balance and the variance.
void addToTotals(Reconciliation &totals, int64_t cents);
Reconciliation withBalances(Reconciliation totals, std::optional<int64_t> opening,
                            std::optional<int64_t> closing);
