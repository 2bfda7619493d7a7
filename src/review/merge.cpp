/*
 * Combines statements of one account and currency into one: they are ordered by the dates of their
 * rows, each row content is kept as many times as the statement holding it most often, and the
 * kept rows are sorted by date. Balances come from the first and last statements in that order.
 * Warnings name each gap between a closing and the next opening, count the rows kept once, and
 * carry each source warning once.
 */
#include "review/merge.h"

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <unordered_set>
#include <vector>

#include "model/ostrel_error.h"
#include "review/review_text.h"
#include "values/checked.h"
#include "values/ostrel_value.h"

namespace {

using Digest = std::array<unsigned char, 12>;

struct Span {
    std::string_view first;
    std::string_view last;
};

Span datesOf(const Statement &statement)
{
    // Both ends stay empty for a statement without rows; ISO dates compare as text in date order.
    Span span;
    for (const BankRow &row : statement.rows) {
        if (span.first.empty() || row.date < span.first)
            span.first = row.date;
        if (row.date > span.last)
            span.last = row.date;
    }
    return span;
}

}  // namespace

Statement mergeStatements(std::span<const NamedStatement> statements)
{
    if (statements.empty())
        return Statement{};
    const Statement &head = *statements.front().statement;
    for (const NamedStatement &named : statements) {
        // Every statement must match the first in account and currency, or nothing is merged.
        if (named.statement->account != head.account || named.statement->currency != head.currency)
            throwProblem(ProblemCode::combineRefused, mergeAccountsMessage);
    }

    // Statements without rows have no place in time: they come last and add only balances.
    std::vector<std::size_t> order(statements.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<Span> spans;
    spans.reserve(statements.size());
    for (const NamedStatement &named : statements)
        spans.push_back(datesOf(*named.statement));
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
        const Span &x = spans[a];
        const Span &y = spans[b];
        // When exactly one of the two has rows, that one sorts first; the stable sort keeps input
        // order among equal spans.
        if (x.first.empty() != y.first.empty())
            return y.first.empty();
        return std::tie(x.first, x.last) < std::tie(y.first, y.last);
    });

    Statement merged{.account = head.account, .currency = head.currency};
    merged.opening = statements[order.front()].statement->opening;
    // The closing comes from the last statement in order, which is a rowless one whenever any
    // exists.
    merged.closing = statements[order.back()].statement->closing;

    // A content that one statement holds n times and another m times is held max(n, m) times:
    // overlapping downloads repeat rows, while one file's own repeats are real payments.
    std::map<Digest, std::size_t> kept;
    std::size_t overlapping = 0;
    // The rows of each statement that an earlier one already held: its opening counts them
    // already, which the check between statements takes into account.
    std::vector<int64_t> overlapSums(statements.size(), 0);
    for (std::size_t index : order) {
        const Statement &statement = *statements[index].statement;
        std::map<Digest, std::size_t> seen;
        for (const BankRow &row : statement.rows) {
            const Digest digest = ReviewText::fingerprintBytes(row);
            const std::size_t occurrence = ++seen[digest];
            // Example: if A holds a content twice and B three times, A adds both and kept becomes
            // 2; B's first two occurrences count as overlap and its third is added, so the merge
            // holds three.
            if (occurrence <= kept[digest]) {
                ++overlapping;
                overlapSums[index] = OstrelChecked::add(overlapSums[index], row.cents).value_or(0);
                continue;
            }
            merged.rows.push_back(row);
        }
        // kept is raised only after the whole statement, so a statement's own repeats are never
        // matched against each other.
        for (const auto &[digest, count] : seen)
            kept[digest] = std::max(kept[digest], count);
    }
    // Stable by date: rows of one day keep the statement order and each file's own order.
    std::ranges::stable_sort(merged.rows, [](const BankRow &a, const BankRow &b) { return a.date < b.date; });

    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        const NamedStatement &earlier = statements[order[i]];
        const NamedStatement &later = statements[order[i + 1]];
        const std::optional<int64_t> &closing = earlier.statement->closing;
        const std::optional<int64_t> &opening = later.statement->opening;
        if (!closing || !opening)
            continue;
        // A later download that starts inside the earlier one opens before the shared rows.
        const std::optional<int64_t> continued = OstrelChecked::add(*opening, overlapSums[order[i + 1]]);
        // An overflowed continued is empty and never equals the closing; the warning is then given
        // without a difference.
        if (continued == *closing)
            continue;
        const std::optional<int64_t> difference =
            continued ? OstrelChecked::subtract(*continued, *closing) : std::nullopt;
        merged.warnings.push_back(earlier.name + " closes at " + OstrelValue::formatCents(*closing) +
                                  " but " + later.name + " opens at " + OstrelValue::formatCents(*opening) +
                                  (difference
                                       ? " (a difference of " + OstrelValue::formatCents(*difference) + ")"
                                       : std::string()) +
                                  ".");
    }
    if (overlapping > 0)
        merged.warnings.push_back(std::to_string(overlapping) +
                                  (overlapping == 1 ? " row that two statements both hold was kept once."
                                                    : " rows that two statements both hold were kept once."));
    // Seeded with the warnings made here, so a source warning with the same text is not repeated.
    std::unordered_set<std::string> said(merged.warnings.begin(), merged.warnings.end());
    for (std::size_t index : order) {
        for (const std::string &warning : statements[index].statement->warnings) {
            if (said.insert(warning).second)
                merged.warnings.push_back(warning);
        }
    }
    return merged;
}
