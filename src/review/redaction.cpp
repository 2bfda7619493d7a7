/*
 * Replaces a statement's account and row text with placeholders while dates, amounts, balances and
 * warnings stay. The copying overload builds fresh rows; the moving overload overwrites the rows
 * it takes over.
 */
#include "review/review.h"

#include <utility>

Statement redacted(const Statement &statement)
{
    Statement result{.account = "REDACTED",
                     .currency = statement.currency,
                     .opening = statement.opening,
                     .closing = statement.closing,
                     .warnings = statement.warnings};
    result.rows.reserve(statement.rows.size());
    for (const BankRow &row : statement.rows)
        result.rows.emplace_back(row.date, "Redacted transaction", row.cents);
    return result;
}

Statement redacted(Statement &&statement)
{
    // The rows are reused: the placeholder fits in most descriptions' storage.
    Statement result = std::move(statement);
    result.account = "REDACTED";
    // Moved rows keep their own reference and payee, so both are cleared here along with the
    // description.
    for (BankRow &row : result.rows) {
        row.description = "Redacted transaction";
        row.reference.clear();
        row.payee.clear();
    }
    return result;
}
