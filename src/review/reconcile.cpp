#include "review/review.h"

#include <limits>

#include "model/ostrel_error.h"

namespace {

[[noreturn]] void balanceOutOfRange() { throwInvalid("The statement balance exceeds the supported range."); }

}  // namespace

void addToTotals(Reconciliation &totals, int64_t cents)
{
    if (cents >= 0) {
        if (__builtin_add_overflow(totals.credit, cents, &totals.credit))
            balanceOutOfRange();
    } else {
        // The smallest 64-bit value has no positive magnitude to add to the debits.
        if (cents == std::numeric_limits<int64_t>::min())
            throwInvalid("Debit exceeds the supported range.");
        if (__builtin_add_overflow(totals.debit, -cents, &totals.debit))
            balanceOutOfRange();
    }
}

Reconciliation withBalances(Reconciliation totals, std::optional<int64_t> opening, std::optional<int64_t> closing)
{
    totals.computed.reset();
    totals.variance.reset();
    if (!opening)
        return totals;

    // Both totals lie in [0, max], so their difference always fits.
    const int64_t net = totals.credit - totals.debit;
    int64_t computed = 0;
    if (__builtin_add_overflow(*opening, net, &computed))
        balanceOutOfRange();
    totals.computed = computed;
    if (closing) {
        int64_t variance = 0;
        if (__builtin_sub_overflow(computed, *closing, &variance))
            throwInvalid("The balance difference exceeds the supported range.");
        totals.variance = variance;
    }
    return totals;
}

Reconciliation reconcile(const Statement &statement)
{
    Reconciliation totals;
    for (const BankRow &row : statement.rows)
        addToTotals(totals, row.cents);
    return withBalances(totals, statement.opening, statement.closing);
}
