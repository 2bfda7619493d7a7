/*
 * Limits a statement to a date range in one pass: cutToRange files each row's index as inside or
 * adds its cents to a running sum before or after the range, and withinRange copies the inside
 * rows and moves the balances by those sums. Overflow in any sum or balance ends as a rangeInvalid
 * problem.
 */
#include "review/date_range.h"

#include "model/ostrel_error.h"
#include "values/checked.h"

std::optional<RangeCut> cutToRange(std::span<const BankRow> rows, const DateRange &range,
                                   const std::vector<uint32_t> *positions)
{
    RangeCut cut;
    bool overflow = false;
    const auto place = [&](uint32_t index) {
        const BankRow &row = rows[index];
        if (range.contains(row.date)) {
            cut.inside.push_back(index);
            return;
        }
        // A row outside the range counts as before it only when From is set and its date is
        // earlier; otherwise it lies after To.
        int64_t &sum = !range.from.empty() && row.date < range.from ? cut.before : cut.after;
        const std::optional<int64_t> next = OstrelChecked::add(sum, row.cents);
        // Overflow is sticky: later rows still run, but the whole cut is then discarded.
        overflow = overflow || !next;
        sum = next.value_or(0);
    };
    if (positions) {
        cut.inside.reserve(positions->size());
        for (uint32_t index : *positions)
            place(index);
    } else {
        cut.inside.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            place(static_cast<uint32_t>(i));
    }
    if (overflow)
        return std::nullopt;
    return cut;
}

Statement withinRange(const Statement &statement, const DateRange &range)
{
    if (range.whole())
        return statement;
    static constexpr const char *rangeMessage = "The statement balance exceeds the supported range.";
    const std::optional<RangeCut> cut = cutToRange(statement.rows, range);
    if (!cut)
        throwProblem(ProblemCode::rangeInvalid, rangeMessage);
    Statement result{
        .account = statement.account, .currency = statement.currency, .warnings = statement.warnings};
    // Example: opening 1000, rows 5 Jan +200, 10 Jan -50, 20 Jan +30, range 8 to 15 Jan: before is
    // 200 and after 30, so the opening becomes 1200 and the closing 1180 becomes 1150, which is
    // 1200 less 50.
    if (statement.opening) {
        result.opening = OstrelChecked::add(*statement.opening, cut->before);
        if (!result.opening)
            throwProblem(ProblemCode::rangeInvalid, rangeMessage);
    }
    if (statement.closing) {
        result.closing = OstrelChecked::subtract(*statement.closing, cut->after);
        if (!result.closing)
            throwProblem(ProblemCode::rangeInvalid, rangeMessage);
    }
    result.rows.reserve(cut->inside.size());
    for (uint32_t index : cut->inside)
        result.rows.push_back(statement.rows[index]);
    return result;
}
