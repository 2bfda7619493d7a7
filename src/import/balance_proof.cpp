/*
 * Checks a statement's rows against its own balances: sums totals the rows and the change from
 * opening to closing, disagreement compares the two, and differenceSentence words any gap for the
 * statement's warnings.
 */
#include "import/balance_proof.h"

#include "values/checked.h"
#include "values/ostrel_value.h"

namespace BalanceProof {

std::optional<Sums> sums(const Statement &statement)
{
    if (!statement.opening || !statement.closing)
        return std::nullopt;
    Sums sums;
    for (const BankRow &row : statement.rows) {
        // Each addition is checked, so a sum of rows that would leave the int64 range gives
        // nothing instead of a wrong total.
        const std::optional<int64_t> total = OstrelChecked::add(sums.rows, row.cents);
        if (!total)
            return std::nullopt;
        sums.rows = *total;
    }
    const std::optional<int64_t> change = OstrelChecked::subtract(*statement.closing, *statement.opening);
    if (!change)
        return std::nullopt;
    sums.balances = *change;
    return sums;
}

std::optional<std::string> disagreement(const Statement &statement)
{
    const std::optional<Sums> found = sums(statement);
    // For example, rows totalling 650 cents against balances that differ by 1850 give a sentence,
    // while equal sums or an unprovable statement give nothing.
    if (!found || found->rows == found->balances)
        return std::nullopt;
    return differenceSentence(*found, "the file");
}

std::string differenceSentence(const Sums &sums, std::string_view source)
{
    return "The rows add up to " + OstrelValue::formatCents(sums.rows) +
           ", but the statement's balances differ by " + OstrelValue::formatCents(sums.balances) +
           ": check the rows against " + std::string(source) + ".";
}

}  // namespace BalanceProof
