/*
 * Splits an export into several complete files that each stay within a row limit and a byte limit.
 * renderSplit first renders the whole statement and returns it alone when it fits. Otherwise Days
 * sorts the rows by date, groups them into days, fixes the FITIDs over the whole statement and
 * keeps running sums, so each part can carry its own opening and closing balances. Each part is
 * then sized by a first guess, by steps that double until one day count fits and one does not, and
 * by halving between the two, so a part always holds whole days. partLocation names the part files
 * and parseByteSize reads a size limit typed by the user.
 */
#include "export/split_export.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "export/ofx_export_detail.h"
#include "export/statement_export.h"
#include "model/ostrel_error.h"
#include "values/checked.h"

namespace {

using Digest = std::array<unsigned char, 12>;

// The whole statement in date order, cut into days, with what each part needs from it.
class Days {
public:
    Days(const Statement &statement, std::span<const Digest> digests, bool ofx)
        : m_statement(statement), m_order(statement.rows.size())
    {
        std::iota(m_order.begin(), m_order.end(), 0);
        // The stable sort keeps rows of one date in their statement order. Plain string order is
        // date order because renderSplit's first full render already ran checkRows, which lets
        // only canonical YYYY-MM-DD dates through.
        std::ranges::stable_sort(m_order, [&](std::size_t a, std::size_t b) {
            return statement.rows[a].date < statement.rows[b].date;
        });
        for (std::size_t i = 0; i < m_order.size(); ++i) {
            if (i == 0 || statement.rows[m_order[i]].date != statement.rows[m_order[i - 1]].date)
                m_starts.push_back(i);
        }
        // The trailing end entry makes count() equal to size - 1 and lets rowsOf and render use
        // m_starts[day + 1] even for the last day.
        m_starts.push_back(m_order.size());
        // Digests are used only when there is one per row; otherwise the span stays empty and the
        // parts get none.
        if (digests.size() == statement.rows.size())
            m_digests = digests;
        // Identifiers depend on the whole statement (which references repeat, how often a
        // content occurs), so they are fixed once, before any cut.
        if (ofx)
            m_fitids = OFXExportDetail::assignFITIDs(statement.rows, m_digests, statement.account);
        // The sum of the rows after each position, for the balance at a part's end.
        m_after.assign(m_order.size() + 1, 0);
        // m_after[i] is the sum of the cents of sorted rows i to the end, and m_after[n] is 0. For
        // example, cents 5, -2, 7 give {10, 5, 7, 0}. An overflow refuses the export.
        for (std::size_t i = m_order.size(); i-- > 0;) {
            const std::optional<int64_t> sum =
                OstrelChecked::add(m_after[i + 1], statement.rows[m_order[i]].cents);
            if (!sum)
                throwProblem(ProblemCode::outOfRange, "The statement balance exceeds the supported range.");
            m_after[i] = *sum;
        }
    }

    std::size_t count() const { return m_starts.size() - 1; }
    std::size_t rowsOf(std::size_t firstDay, std::size_t endDay) const
    {
        return m_starts[endDay] - m_starts[firstDay];
    }
    std::string_view date(std::size_t day) const { return m_statement.rows[m_order[m_starts[day]]].date; }

    // Days firstDay to endDay - 1 as a file.
    std::string render(std::size_t firstDay, std::size_t endDay, ExportFormat format,
                       const std::optional<QBOSettings> &settings, const ExportChoices &choices) const
    {
        const std::size_t begin = m_starts[firstDay];
        const std::size_t end = m_starts[endDay];
        Statement part{.account = m_statement.account, .currency = m_statement.currency};
        if (m_statement.opening) {
            // The part's opening is the statement's opening plus every row before it. For example,
            // with opening 100, cents 5, -2, 7 and begin 1, that is 100 + (10 - 5) = 105.
            const std::optional<int64_t> before = OstrelChecked::subtract(m_after[0], m_after[begin]);
            part.opening = before ? OstrelChecked::add(*m_statement.opening, *before) : std::nullopt;
        }
        // The part's closing is the statement's closing less every row after it. With closing 110
        // and end 2, that is 110 - 7 = 103, which matches 105 + (-2).
        if (m_statement.closing)
            part.closing = OstrelChecked::subtract(*m_statement.closing, m_after[end]);
        // Either balance left the int64 range during the checked arithmetic.
        if ((m_statement.opening && !part.opening) || (m_statement.closing && !part.closing))
            throwProblem(ProblemCode::outOfRange, "The statement balance exceeds the supported range.");
        part.rows.reserve(end - begin);
        std::vector<Digest> digests;
        std::vector<std::string> fitids;
        for (std::size_t i = begin; i < end; ++i) {
            // Rows go in date order. Each row's digest and FITID are looked up by its original
            // index, so a row keeps the identifier it has in the whole statement.
            part.rows.push_back(m_statement.rows[m_order[i]]);
            if (!m_digests.empty())
                digests.push_back(m_digests[m_order[i]]);
            if (!m_fitids.empty())
                fitids.push_back(m_fitids[m_order[i]]);
        }
        return StatementExport::render(part, format, settings, digests, choices, fitids);
    }

private:
    const Statement &m_statement;
    std::vector<std::size_t> m_order;
    std::vector<std::size_t> m_starts;  // position in m_order where each day starts, then the end
    std::span<const Digest> m_digests;
    std::vector<std::string> m_fitids;
    std::vector<int64_t> m_after;
};

[[noreturn]] void dayTooLarge(std::string_view date)
{
    throwProblem(ProblemCode::exportRefused,
                 "The rows of " + std::string(date) + " do not fit in one file of the chosen size.");
}

}  // namespace

std::vector<std::string> renderSplit(const Statement &statement, ExportFormat format,
                                     const std::optional<QBOSettings> &settings,
                                     std::span<const Digest> digests, const ExportChoices &choices,
                                     SplitLimit limit)
{
    // The whole render checks the rows, may throw as render does, and gives the byte count behind
    // the per-part row estimate.
    std::string whole = StatementExport::render(statement, format, settings, digests, choices);
    const bool rowsFit = limit.rows == 0 || statement.rows.size() <= limit.rows;
    const bool bytesFit = limit.bytes == 0 || whole.size() <= limit.bytes;
    std::vector<std::string> parts;
    if (rowsFit && bytesFit) {
        parts.push_back(std::move(whole));
        return parts;
    }
    // Where a part of the byte limit is likely to end: the whole file's bytes per row.
    const double rowsPerPart = limit.bytes == 0 ? 0.0
                                                : 0.98 * static_cast<double>(limit.bytes) *
                                                      static_cast<double>(statement.rows.size()) /
                                                      static_cast<double>(whole.size());
    // The whole text is freed because only its size was needed for the estimate.
    whole.clear();
    whole.shrink_to_fit();

    const Days days(statement, digests, isOFXFormat(format));
    // Renders days first to end - 1 into `rendered` and tells whether they stay within the limit.
    const auto fits = [&](std::size_t first, std::size_t end, std::string &rendered) {
        // The row limit is checked first, so a count that is already too many rows costs no
        // render.
        if (limit.rows != 0 && days.rowsOf(first, end) > limit.rows)
            return false;
        rendered = days.render(first, end, format, settings, choices);
        return limit.bytes == 0 || rendered.size() <= limit.bytes;
    };
    std::string candidate;
    // Each pass emits one part and advances by its day count. That count is at least 1, or
    // dayTooLarge throws, so the loop ends.
    for (std::size_t first = 0; first < days.count();) {
        const std::size_t left = days.count() - first;
        // The first guess: as many days as the row limit or the estimate allows, at least one.
        std::size_t guess = 1;
        while (guess < left) {
            // These are the rows if one more day joined the guess. The estimate is 0.98 × byte
            // limit × rows / whole bytes; for example, a limit of 350000 with 1000 rows in 700000
            // bytes gives 490 rows per part.
            const std::size_t rows = days.rowsOf(first, first + guess + 1);
            if ((limit.rows != 0 && rows > limit.rows) ||
                (limit.bytes != 0 && static_cast<double>(rows) > rowsPerPart))
                break;
            ++guess;
        }
        // From the guess in growing steps to a count that fits and one that does not, then
        // halving between the two: the most days that fit.
        std::string part;
        // Invariant good < bad: good is the most days known to fit, and bad is the fewest known
        // not to. bad = left + 1 means no count has failed yet.
        std::size_t good = 0;
        std::size_t bad = left + 1;
        if (fits(first, first + guess, candidate)) {
            good = guess;
            part = std::move(candidate);
            // Steps of 1, 2, 4 ... from the last fit, capped at left. For example, if guess 3
            // fits, then 4 fits, 6 fits and 10 fails, this leaves good 6 and bad 10. If every
            // count up to left fits, bad - good is 1 and no halving follows.
            for (std::size_t step = 1; good < left; step *= 2) {
                const std::size_t next = std::min(good + step, left);
                if (!fits(first, first + next, candidate)) {
                    bad = next;
                    break;
                }
                good = next;
                part = std::move(candidate);
            }
        } else {
            bad = guess;
            // Steps back from the failed count, floored at 1. For example, if 8 fails, it tries 7,
            // then 5, then 1. When one day alone fails, that day can never fit, so the export is
            // refused.
            for (std::size_t step = 1; good == 0; step *= 2) {
                const std::size_t next = bad > step ? bad - step : 1;
                if (fits(first, first + next, candidate)) {
                    good = next;
                    part = std::move(candidate);
                } else if (next == 1) {
                    dayTooLarge(days.date(first));
                } else {
                    bad = next;
                }
            }
        }
        // Each fit keeps its rendered text in part, so the chosen count is never rendered twice.
        while (bad - good > 1) {
            const std::size_t middle = good + (bad - good) / 2;
            if (fits(first, first + middle, candidate)) {
                good = middle;
                part = std::move(candidate);
            } else {
                bad = middle;
            }
        }
        parts.push_back(std::move(part));
        first += good;
    }
    return parts;
}

// The number goes between the stem and the extension. A name without an extension just gains the
// suffix: "statement" and 3 give "statement-3".
std::filesystem::path partLocation(const std::filesystem::path &chosen, std::size_t number)
{
    std::filesystem::path name = chosen.stem();
    name += "-" + std::to_string(number);
    name += chosen.extension();
    return chosen.parent_path() / name;
}

std::optional<std::size_t> parseByteSize(std::string_view text)
{
    std::size_t unit = 1;
    // The suffixes are decimal, so "350k" reads as 350 × 1000 = 350000.
    if (!text.empty() && (text.back() == 'K' || text.back() == 'k')) {
        unit = 1000;
        text.remove_suffix(1);
    } else if (!text.empty() && (text.back() == 'M' || text.back() == 'm')) {
        unit = 1'000'000;
        text.remove_suffix(1);
    }
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no sign or space, and the end check rejects trailing text such as "12x".
    // Empty text, including a lone "K", is refused, as is 0. The SIZE_MAX / unit bound stops value
    // * unit from overflowing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0 ||
        value > SIZE_MAX / unit)
        return std::nullopt;
    return value * unit;
}
