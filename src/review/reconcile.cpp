#include "review/review.h"

#include <limits>

#include "model/ostrel_error.h"

namespace {

[[noreturn]] void balanceOutOfRange() { throwInvalid("The statement balance exceeds the supported range."); }

}  // namespace

Reconciliation reconcile(const Statement &statement)
{
    Reconciliation result;
    for (const BankRow &row : statement.rows) {
        if (row.cents >= 0) {
            if (__builtin_add_overflow(result.credit, row.cents, &result.credit))
                balanceOutOfRange();
        } else {
            // The smallest 64-bit value has no positive magnitude to add to the debits.
            if (row.cents == std::numeric_limits<int64_t>::min())
                throwInvalid("Debit exceeds the supported range.");
            if (__builtin_add_overflow(result.debit, -row.cents, &result.debit))
                balanceOutOfRange();
        }
    }
    if (!statement.opening)
        return result;

    // Both totals lie in [0, max], so their difference always fits.
    const int64_t net = result.credit - result.debit;
    int64_t computed = 0;
    if (__builtin_add_overflow(*statement.opening, net, &computed))
        balanceOutOfRange();
    result.computed = computed;
    if (statement.closing) {
        int64_t variance = 0;
        if (__builtin_sub_overflow(computed, *statement.closing, &variance))
            throwInvalid("The balance difference exceeds the supported range.");
        result.variance = variance;
    }
    return result;
}
