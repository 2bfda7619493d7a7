#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/workbench_services.h"
#include "export/export_format.h"
#include "model/date_order.h"
#include "model/display_row.h"
#include "model/reconciliation.h"
#include "model/statement.h"

// The state behind the one window: the imported statements, the selection, the import and
// review options, the typed balances and the export form, with every action and derived
// value. Plain C++, owned and used by one thread; the window only binds widgets to it.
// Derived values are computed afresh on every call, never cached.
class Workbench {
public:
    // How the reconciliation area reads for the shown statement.
    enum class Verdict { incomplete, balanced, variance };

    // `runner` does the reading of each import; it must outlive the Workbench.
    explicit Workbench(ImportRunner &runner);

    // Called after every change of a field (once per action), so that the window redraws.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

    // Fields, with their initial values.
    const std::vector<Statement> &statements() const { return m_statements; }
    int64_t selected() const { return m_selected; }
    bool importing() const { return m_importing; }
    bool reading() const { return m_reading; }
    bool invert() const { return m_invert; }
    DateOrder dateOrder() const { return m_dateOrder; }
    const std::string &status() const { return m_status; }
    bool masked() const { return m_masked; }
    bool removeExact() const { return m_removeExact; }
    bool removeUnreferenced() const { return m_removeUnreferenced; }
    const std::string &opening() const { return m_opening; }
    const std::string &closing() const { return m_closing; }
    const std::string &accountID() const { return m_accountID; }
    const std::string &bankID() const { return m_bankID; }
    const std::string &currency() const { return m_currency; }
    const std::string &bid() const { return m_bid; }
    const std::string &institution() const { return m_institution; }
    BankAccountType accountType() const { return m_accountType; }
    ExportFormat format() const { return m_format; }

    // Writing `selected` runs syncFromSelection when the value changes.
    void setSelected(int64_t selected);
    void setImporting(bool importing);
    void setInvert(bool invert);
    void setDateOrder(DateOrder order);
    void setMasked(bool masked);
    void setRemoveExact(bool on);
    void setRemoveUnreferenced(bool on);
    void setOpening(std::string text);
    void setClosing(std::string text);
    void setAccountID(std::string text);
    void setBankID(std::string text);
    void setCurrency(std::string text);
    void setBid(std::string text);
    void setInstitution(std::string text);
    void setAccountType(BankAccountType type);
    void setFormat(ExportFormat format);

    // The import command: opens the file picker.
    void requestImport() { setImporting(true); }
    // The picker's completion: the chosen files, or nothing when the picker failed.
    void handlePickedFiles(const std::optional<std::vector<std::filesystem::path>> &result);
    // A drop on the window; gives whether it is accepted.
    bool handleDrop(const std::vector<std::filesystem::path> &locations);
    // Starts an import unless one is running.
    void beginImport(std::vector<std::filesystem::path> locations);
    // Applies an import's result.
    void finishImport(std::vector<Statement> loaded, std::vector<std::string> messages);
    void clearStatements();
    bool canClear() const { return !m_statements.empty() && !m_reading; }
    // Fills the balance fields, account ID and currency from the selected statement.
    void syncFromSelection();

    // "Statement N", with " · account" unless the account is empty or sharing mode is on.
    std::string statementTitle(std::size_t index) const;

    // The selected statement with the typed balances, without duplicates as the options say,
    // redacted in sharing mode; nothing when no statement is selected.
    std::optional<Statement> shownStatement() const;
    std::vector<DisplayRow> displayRows() const;
    bool balanceEntryInvalid() const { return balanceEntryInvalid(shownStatement()); }
    std::optional<Reconciliation> reconciliation() const { return reconciliation(shownStatement()); }
    std::size_t skippedRowCount() const { return skippedRowCount(shownStatement()); }
    bool canExport() const { return canExport(shownStatement()); }

    // The same values for a shown statement the caller has just derived, so that one redraw
    // derives it once.
    bool balanceEntryInvalid(const std::optional<Statement> &shown) const;
    std::optional<Reconciliation> reconciliation(const std::optional<Statement> &shown) const;
    std::size_t skippedRowCount(const std::optional<Statement> &shown) const;
    static bool canExport(const std::optional<Statement> &shown) { return shown && !shown->rows.empty(); }

    // "Credits 50.00 · Debits 20.00".
    static std::string creditsLine(const Reconciliation &reconciliation);
    static Verdict verdict(const Reconciliation &reconciliation);
    // "Enter both balances to verify the statement.", "Balanced" or "Variance 10.00".
    static std::string verdictText(const Reconciliation &reconciliation);
    // "3 duplicate row(s) skipped".
    static std::string skippedRowText(std::size_t count);

    QBOSettings exportSettings() const;
    std::string suggestedFileName() const;
    // Renders `statement`, asks where to save it and writes it; the outcome goes to `status`.
    void exportStatement(const Statement &statement, SaveDialog &dialog, FileWriter &writer);

private:
    void changed();
    template <typename T> void assign(T &field, T value);

    ImportRunner &m_runner;
    std::function<void()> m_changed;

    std::vector<Statement> m_statements;
    int64_t m_selected = 0;
    bool m_importing = false;
    bool m_reading = false;
    bool m_invert = false;
    DateOrder m_dateOrder = DateOrder::monthFirst;
    std::string m_status;

    bool m_masked = false;
    bool m_removeExact = true;
    bool m_removeUnreferenced = false;
    std::string m_opening;
    std::string m_closing;

    std::string m_accountID;
    std::string m_bankID;
    std::string m_currency = "USD";
    std::string m_bid;
    std::string m_institution;
    BankAccountType m_accountType = BankAccountType::checking;
    ExportFormat m_format = ExportFormat::qboSGML;
};

// Messages of the Workbench, shown on the status line or beside the balances.
namespace WorkbenchText {
inline constexpr const char *pickerFailed = "The statements could not be opened.";
inline constexpr const char *exported = "Statement exported.";
inline constexpr const char *saveFailed = "The statement could not be saved.";
inline constexpr const char *balanceEntry = "Enter balances with up to two decimal places.";
inline constexpr const char *balancesMissing = "Enter both balances to verify the statement.";
}  // namespace WorkbenchText
