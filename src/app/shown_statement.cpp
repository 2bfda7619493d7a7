/*
 * Works out each imported statement's row digests and repeat marks once, and serves the shown
 * statement as a view over it. ImportedStatement does that work when a statement arrives.
 * ShownStatement maps shown indices to stored ones through the kept list and applies redaction on
 * every read, so the stored rows are neither changed nor copied until statement() asks for them.
 */
#include "app/shown_statement.h"

#include <system_error>
#include <thread>

#include "review/review.h"
#include "review/review_text.h"

namespace {

constexpr std::string_view redactedDescription = "Redacted transaction";

}  // namespace

ImportedStatement::ImportedStatement(Statement read, std::filesystem::path from)
    : statement(std::move(read)), file(std::move(from))
{
    const std::vector<BankRow> &rows = statement.rows;
    // The vector is sized before any thread starts, so each half writes only its own slots and no
    // reallocation can happen underneath them.
    digests.resize(rows.size());
    const auto digestRows = [this, &rows](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            digests[i] = ReviewText::fingerprintBytes(rows[i]);
    };
    // Each digest depends on its own row alone, so a large statement is worked out in two
    // halves at once with the same result as in one pass.
    constexpr std::size_t splitAbove = 20'000;
    std::size_t done = 0;
    // With 30,000 rows, half is 15,000: a second thread digests rows 15,000 to 29,999 while this
    // thread does 0 to 14,999.
    if (rows.size() > splitAbove) {
        const std::size_t half = rows.size() / 2;
        std::jthread second;
        try {
            second = std::jthread(digestRows, half, rows.size());
        } catch (const std::system_error &) {
            // No second thread to be had: one pass below.
        }
        // When no thread could start, done stays 0 and the line below digests every row in one
        // pass.
        if (second.joinable()) {
            digestRows(0, half);
            second.join();
            done = rows.size();
        }
    }
    if (done < rows.size())
        digestRows(0, rows.size());
    // repeatMarks reads the digests, so it has to come after both halves are finished.
    repeats = repeatMarks(statement, digests);
    balancesProveRows = balancesAccountForRows(statement);
}

ShownStatement::ShownStatement(std::shared_ptr<const ImportedStatement> source,
                               std::shared_ptr<const std::vector<uint32_t>> kept, bool redacted,
                               std::optional<int64_t> opening, std::optional<int64_t> closing,
                               std::shared_ptr<const std::vector<std::string>> warnings)
    : m_source(std::move(source)), m_kept(std::move(kept)), m_redacted(redacted), m_opening(opening),
      m_closing(closing), m_warnings(std::move(warnings))
{
}

std::string_view ShownStatement::description(std::size_t index) const
{
    // In sharing mode every description reads the same placeholder.
    return m_redacted ? redactedDescription : std::string_view(stored(index).description);
}

std::string_view ShownStatement::reference(std::size_t index) const
{
    return m_redacted ? std::string_view() : std::string_view(stored(index).reference);
}

BankRow ShownStatement::row(std::size_t index) const
{
    const BankRow &row = stored(index);
    // A redacted row keeps its date and amount, and its description becomes the placeholder.
    if (m_redacted)
        return BankRow(row.date, std::string(redactedDescription), row.cents);
    return row;
}

std::string_view ShownStatement::account() const
{
    return m_redacted ? std::string_view("REDACTED") : std::string_view(m_source->statement.account);
}

Statement ShownStatement::statement() const
{
    const Statement &stored = m_source->statement;
    // Rows go through row(), so the kept-row selection and redaction apply exactly as the table
    // shows them.
    Statement result{.account = std::string(account()),
                     .currency = stored.currency,
                     .opening = m_opening,
                     .closing = m_closing,
                     .warnings = warnings()};
    result.rows.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        result.rows.push_back(row(i));
    return result;
}

std::vector<std::array<unsigned char, 12>> ShownStatement::digests() const
{
    std::vector<std::array<unsigned char, 12>> result;
    // The stored digests were taken over the real descriptions, so they cannot stand for redacted
    // rows.
    if (m_redacted)
        return result;
    result.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        result.push_back(m_source->digests[storedIndex(i)]);
    return result;
}
