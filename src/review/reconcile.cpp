/*
 * Sums a statement's rows into credit and debit totals, each held as a non-negative magnitude. It
 * then derives the closing balance those rows imply and how far that is from the stated closing
 * balance. reconcile runs addToTotals over the rows in order and then withBalances. Any sum that
 * leaves the signed 64-bit range throws an out-of-range problem instead of wrapping.
 */
#include "review/review.h"

#include "model/ostrel_error.h"
#include "values/checked.h"

namespace {

[[noreturn]] void balanceOutOfRange()
{
    throwProblem(ProblemCode::outOfRange, "The statement balance exceeds the supported range.");
}

}  // namespace

void addToTotals(Reconciliation &totals, int64_t cents)
{
    // A zero amount takes the credit branch and adds nothing, so it never touches the debits.
    if (cents >= 0) {
        const std::optional<int64_t> credit = OstrelChecked::add(totals.credit, cents);
        if (!credit)
            balanceOutOfRange();
        totals.credit = *credit;
    } else {
        // The smallest 64-bit value has no positive magnitude to add to the debits.
        const std::optional<int64_t> size = OstrelChecked::negate(cents);
        if (!size)
            throwProblem(ProblemCode::outOfRange, "Debit exceeds the supported range.");
        const std::optional<int64_t> debit = OstrelChecked::add(totals.debit, *size);
        if (!debit)
            balanceOutOfRange();
        totals.debit = *debit;
    }
}

Reconciliation withBalances(Reconciliation totals, std::optional<int64_t> opening,
                            std::optional<int64_t> closing)
{
    // Both are cleared first so that totals passed back in never keep a balance or variance
    // computed for earlier balances; without an opening balance, both stay empty.
    totals.computed.reset();
    totals.variance.reset();
    if (!opening)
        return totals;

    // Both totals lie in [0, max], so their difference always fits.
    const int64_t net = totals.credit - totals.debit;
    totals.computed = OstrelChecked::add(*opening, net);
    if (!totals.computed)
        balanceOutOfRange();
    if (closing) {
        // Variance is computed minus stated: opening 1000, credits 500 and debits 200 give a
        // computed 1300, and a stated closing of 1250 gives a variance of 50.
        totals.variance = OstrelChecked::subtract(*totals.computed, *closing);
        if (!totals.variance)
            throwProblem(ProblemCode::outOfRange, "The balance difference exceeds the supported range.");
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
