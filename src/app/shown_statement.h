#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/statement.h"
#include "review/date_range.h"

// One imported statement with what no option or typed entry changes, worked out once when it
// arrives (on the import's thread) and kept beside it.
struct ImportedStatement {
    explicit ImportedStatement(Statement statement, std::filesystem::path file = {});

    Statement statement;
    // The file it was read from, as a canonical path (empty when not known): an import of a
    // file already open is recognised by it.
    std::filesystem::path file;
    // fingerprintBytes of every row, for content keys and the QuickBooks FITIDs.
    std::vector<std::array<unsigned char, 12>> digests;
    // repeatMarks of the rows: which ones each duplicate option drops, unless the statement's
    // own balances account for every row (balancesAccountForRows), when none is dropped.
    std::vector<uint8_t> repeats;
    bool balancesProveRows = false;
};

// The shown statement without a copy of its rows: the selected statement, the rows that the
// duplicate options keep, redacted in sharing mode, with the typed balances. A plain value that
// stays valid whatever the Workbench does next, so a table or an export may keep it.
class ShownStatement {
public:
    ShownStatement() = default;
    ShownStatement(std::shared_ptr<const ImportedStatement> source,
                   std::shared_ptr<const std::vector<uint32_t>> kept, bool redacted,
                   std::optional<int64_t> opening, std::optional<int64_t> closing,
                   std::shared_ptr<const std::vector<std::string>> warnings = nullptr);

    // False when no statement is selected; nothing else here may be asked then.
    explicit operator bool() const { return static_cast<bool>(m_source); }
    std::size_t size() const { return m_kept ? m_kept->size() : m_source->statement.rows.size(); }
    bool empty() const { return size() == 0; }

    // The row at `index` of the shown statement (0 to size() - 1), as the table draws it.
    std::string_view date(std::size_t index) const { return stored(index).date; }
    std::string_view description(std::size_t index) const;
    std::string_view reference(std::size_t index) const;
    int64_t cents(std::size_t index) const { return stored(index).cents; }
    BankRow row(std::size_t index) const;
    // Position of that row in the stored statement.
    std::size_t storedIndex(std::size_t index) const { return m_kept ? (*m_kept)[index] : index; }

    std::string_view account() const;
    const std::string &currency() const { return m_source->statement.currency; }
    // The import's warnings, then what duplicate removal did.
    const std::vector<std::string> &warnings() const
    {
        return m_warnings ? *m_warnings : m_source->statement.warnings;
    }
    const std::optional<int64_t> &opening() const { return m_opening; }
    const std::optional<int64_t> &closing() const { return m_closing; }
    bool redacted() const { return m_redacted; }

    // The whole statement as a value, rows copied: what removeDuplicates and redacted give.
    Statement statement() const;
    // The fingerprint digest of each row of statement(), when the stored ones apply (not in
    // sharing mode, where every description differs from the stored one); otherwise empty.
    std::vector<std::array<unsigned char, 12>> digests() const;
    // The stored statement, as imported.
    const Statement &stored() const { return m_source->statement; }
    // The rows that duplicate removal took out (those inside the date range), by stored
    // position in order: never shown unless asked for, never exported.
    std::vector<uint32_t> removedRows() const;

private:
    friend class Workbench;  // sets the typed balances on a balance edit, rows untouched
    const BankRow &stored(std::size_t index) const { return m_source->statement.rows[storedIndex(index)]; }

    std::shared_ptr<const ImportedStatement> m_source;
    std::shared_ptr<const std::vector<uint32_t>> m_kept;  // null: every row
    bool m_redacted = false;
    std::optional<int64_t> m_opening;
    std::optional<int64_t> m_closing;
    std::shared_ptr<const std::vector<std::string>> m_warnings;  // null: the stored ones
    uint8_t m_drop = 0;  // the repeat marks that the duplicate options drop
    DateRange m_range;
};
