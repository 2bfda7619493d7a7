/*
 * Lists the stored rows that duplicate removal took out, limited to the date range. The list is
 * empty when no drop marks are set or when the balances account for every row.
 */
#include <algorithm>

#include "app/shown_statement.h"
#include "review/review.h"

std::vector<uint32_t> ShownStatement::removedRows() const
{
    if (!m_source || m_drop == 0 || m_source->balancesProveRows)
        return {};
    std::vector<uint32_t> removed = droppedRows(m_source->repeats, m_drop);
    if (!m_range.whole()) {
        const std::vector<BankRow> &rows = m_source->statement.rows;
        std::erase_if(removed, [&](uint32_t index) { return !m_range.contains(rows[index].date); });
    }
    return removed;
}
