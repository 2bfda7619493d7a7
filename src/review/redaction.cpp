#include "review/review.h"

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
