#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/export_job.h"
#include "app/import_queue.h"
#include "app/shown_statement.h"
#include "app/workbench_services.h"
#include "export/export_format.h"
#include "export/split_export.h"
#include "import/statement_intake.h"
#include "model/date_order.h"
#include "model/reconciliation.h"
#include "model/statement.h"
#include "review/date_range.h"

// Which controls of the export form show, from the format, the account type and sharing mode.
struct ExportFormView {
    bool accountType = false;
    bool accountID = false;
    bool bankID = false;
    bool currency = false;
    bool bid = false;
    bool institution = false;
    bool sharingNote = false;
    bool dateForm = false;  // QuickBooks Online CSV and QIF: MM/DD/YYYY or DD/MM/YYYY
    bool encoding = false;  // QIF: UTF-8 or Windows-1252

    friend bool operator==(const ExportFormView &, const ExportFormView &) = default;
};

// What the status line shows, as a value: the window and the command line act on this, not on
// the text. `imported` is the last import's outcome; the export kinds are an export's.
enum class StatusKind {
    none,
    imported,
    pickerFailed,
    importCancelled,
    exportWritten,
    exportRefused,
    exportSettingsInvalid,
    exportFailed,
};

// Everything the window shows, derived from the Workbench state. Kept up to date on every
// change, each part only when what it depends on changed.
struct WorkbenchView {
    ShownStatement shown;
    // Changes whenever the shown rows change (not for a balance edit): the table resets then.
    uint64_t rowsRevision = 0;
    std::optional<Reconciliation> reconciliation;  // absent when nothing is shown or it fails
    bool balanceEntryInvalid = false;
    std::size_t skippedRowCount = 0;
    bool canExport = false;          // a shown row, and no export running
    bool rangeEntryInvalid = false;  // From or To is neither empty nor a date YYYY-MM-DD
    bool combined = false;           // the shown statement combines several statements
    // Why the shown statement cannot be exported when that is the statement's own doing (it
    // has no rows); empty otherwise.
    std::string exportBlocked;
    bool canClear = false;
    bool reading = false;
    bool exporting = false;
    std::optional<ImportProgress> progress;  // while an import reads
    std::size_t queuedImports = 0;           // imports waiting for the running one
    std::vector<std::string> titles;         // the statement picker's entries, as FormRules words them
    ExportFormView form;
};

// The state behind the one window: the imported statements, the selection, the import and
// review options, the typed balances and the export form, with every action and derived
// value. Plain C++, owned and used by one thread; the window only binds widgets to it.
class Workbench {
public:
    // How the reconciliation area reads for the shown statement.
    enum class Verdict { incomplete, balanced, variance };

    // The stored statements as a list; element access gives the statement as imported.
    class StatementList {
    public:
        explicit StatementList(const std::vector<std::shared_ptr<const ImportedStatement>> &list)
            : m_list(list)
        {
        }
        std::size_t size() const { return m_list.size(); }
        bool empty() const { return m_list.empty(); }
        const Statement &operator[](std::size_t index) const { return m_list[index]->statement; }

    private:
        const std::vector<std::shared_ptr<const ImportedStatement>> &m_list;
    };

    // `importRunner` reads each import, `exportRunner` renders each export (in place when none
    // is given); both must outlive the Workbench.
    explicit Workbench(ImportRunner &importRunner, ExportRunner *exportRunner = nullptr);
    // Renders later exports on `runner`, which must outlive the Workbench.
    void setExportRunner(ExportRunner &runner) { m_exportRunner = &runner; }

    // Called once after every action that changed something, so that the window redraws.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

    // Everything the window draws, up to date after every action.
    const WorkbenchView &view() const { return m_view; }

    // Fields, with their initial values.
    StatementList statements() const { return StatementList(m_statements); }
    int64_t selected() const { return m_selected; }
    bool reading() const { return m_imports.reading(); }
    bool exporting() const { return m_exporting; }
    bool invert() const { return m_invert; }
    DateOrder dateOrder() const { return m_dateOrder; }
    Leniency leniency() const { return m_leniency; }
    const std::string &status() const { return m_status; }
    StatusKind statusKind() const { return m_statusKind; }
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
    const std::string &rangeFrom() const { return m_rangeFrom; }
    const std::string &rangeTo() const { return m_rangeTo; }
    bool combine() const { return m_combine; }
    const SplitLimit &splitLimit() const { return m_splitLimit; }
    DateForm dateForm() const { return m_choices.dateForm; }
    bool windows1252() const { return m_choices.windows1252; }
    const ExportChoices &exportChoices() const { return m_choices; }
    // The failed files of the last import that ended, numbered across that whole import.
    const std::vector<FileFailure> &importErrors() const { return m_importErrors; }
    // The files of the last import that ended, in the order given.
    const std::vector<std::filesystem::path> &importedFiles() const { return m_importedFiles; }
    // The names of the files of the last import that were open already and so not added again.
    const std::vector<std::string> &skippedFiles() const { return m_skippedFiles; }
    // The folder of the last file written in this run; empty before the first.
    const std::filesystem::path &lastExportFolder() const { return m_lastExportFolder; }
    // The outcome of the last export that ended, if any.
    const std::optional<ExportOutcome> &lastExport() const { return m_lastExport; }

    // Writing `selected` runs syncFromSelection when the value changes.
    void setSelected(int64_t selected);
    void setInvert(bool invert);
    void setDateOrder(DateOrder order);
    // Not shown in the window: the command line's --strict.
    void setLeniency(Leniency leniency);
    // Not shown in the window either: the command line's --encoding (an ICU name; empty lets
    // the intake decide).
    void setEncoding(std::string encoding) { m_encoding = std::move(encoding); }
    // Where export settings are remembered per account; empty (the default) remembers none.
    // When set, showing a statement of a remembered account fills its settings in, and an
    // export written with `remember` on saves them.
    void setRememberedSettingsFolder(std::filesystem::path folder) { m_rememberFolder = std::move(folder); }
    void setRemember(bool on) { m_remember = on; }
    bool remember() const { return m_remember; }
    // The CSV profiles later imports read with, as ReadOptions takes them.
    void setProfiles(std::shared_ptr<const std::vector<CSVProfile>> saved,
                     std::shared_ptr<const CSVProfile> forced)
    {
        m_profiles = std::move(saved);
        m_profile = std::move(forced);
    }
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
    // From and To of the review pane: dates YYYY-MM-DD, or empty for an open side. Only rows
    // inside are shown and exported; the balances move to the range's ends.
    void setRangeFrom(std::string text);
    void setRangeTo(std::string text);
    // Shows the selected statement combined with every other of its account and currency.
    void setCombine(bool on);
    // Splits later exports into files within `limit` (none: one file).
    void setSplitLimit(SplitLimit limit);
    void setDateForm(DateForm form);
    // QIF in Windows-1252 instead of UTF-8.
    void setWindows1252(bool on);

    // The picker's completion: the chosen files, or nothing when the picker failed. Files
    // picked during an import wait for it to end.
    void handlePickedFiles(const std::optional<std::vector<std::filesystem::path>> &result);
    // A drop on the window; gives whether it is accepted. A drop during an import is accepted
    // and imported when the running import ends.
    bool handleDrop(const std::vector<std::filesystem::path> &locations);
    // Starts an import of `locations` with the options of this moment, or queues it behind
    // the running one.
    void beginImport(std::vector<std::filesystem::path> locations);
    // Ends the running import and forgets the queued ones; nothing read so far is kept.
    void cancelImport();
    // Applies an import's result: appends the statements and sets the status.
    void finishImport(std::vector<Statement> loaded, std::vector<FileFailure> failures);
    void clearStatements();
    bool canClear() const { return !m_statements.empty() && !m_imports.reading(); }
    // Removes the statement at `index` from the list; the one after it (or else the one before)
    // is selected. The failed-files list and the status stay.
    void closeStatement(std::size_t index);
    // The file the statement at `index` was read from, canonical; empty when not known.
    const std::filesystem::path &statementFile(std::size_t index) const { return m_statements[index]->file; }
    // Reads the file of the statement at `index` again with `options` (a column mapping, say),
    // queued and cancelled like any import. When it ends, what was read takes the statement's
    // place in the list (the others of that file go) and the first is shown; a failure leaves
    // the list as it was and goes to the status area as an import's. Nothing is replaced when
    // the statement was closed meanwhile.
    void rereadStatement(std::size_t index, ReadOptions options);
    // Whether Clear would throw away what the user typed: balances other than the statement's
    // own, an account ID other than the one filled in, a bank ID.
    bool clearDiscardsEntries() const;
    // Whether quitting would: what Clear would, or an INTU.BID or institution typed.
    bool quitDiscardsEntries() const;
    // Fills the balance fields, account ID and currency from the selected statement.
    void syncFromSelection();

    // "Credits 50.00 · Debits 20.00".
    static std::string creditsLine(const Reconciliation &reconciliation);
    static Verdict verdict(const Reconciliation &reconciliation);
    // "Enter both balances to verify the statement.", "Balanced" or "Variance 10.00".
    static std::string verdictText(const Reconciliation &reconciliation);
    // "3 duplicate row(s) skipped".
    static std::string skippedRowText(std::size_t count);

    QBOSettings exportSettings() const;
    // The account, the period and the format's extension: "12345678-2024-03.qbo",
    // "12345678-2024-03-05-to-2024-04-04.csv"; "statement" stands for an empty account and
    // "statement-redacted" for any account in sharing mode.
    std::string suggestedFileName() const;
    // An account number or IBAN as banks print it, with the spaces dropped.
    static std::string withoutSpaces(std::string_view text);
    // The export of the shown statement as it stands, for a caller that writes it itself.
    ExportRequest exportRequest() const;
    // The Export… action on the shown statement of this moment: a refusal the settings or rows
    // give is told at once; otherwise it asks where to save while the export runner renders,
    // and writes once both are done. The outcome goes to `status` and lastExport(). Does
    // nothing unless canExport. `dialog` and `writer` must live until the export ends.
    void exportShown(SaveDialog &dialog, FileWriter &writer);

private:
    // What an action changed, so that only the parts of the view that depend on it are
    // derived again.
    enum Change : unsigned {
        nothing = 0,
        rows = 1,       // the shown rows: list, selection, duplicate options
        redaction = 2,  // sharing mode, which changes the rows' texts but keeps the rows
        titles = 4,     // the picker's titles: list, sharing mode
        other = 8,      // balances, form, flags: cheap, derived on every change
    };

    void changed(unsigned what);
    template <typename T> void assign(T &field, T value, unsigned what = other);
    void applyImport(std::vector<std::shared_ptr<const ImportedStatement>> loaded,
                     std::vector<FileFailure> failures);
    void endExport(ExportOutcome outcome);
    void replaceStatement(const ImportedStatement *expected,
                          std::vector<std::shared_ptr<const ImportedStatement>> read,
                          std::vector<FileFailure> failures);
    // Saves the export settings for the account when asked to: "" or the sentence that they
    // could not be, to follow the status text.
    std::string rememberSettings();
    void deriveRows(bool rowsChanged);
    void deriveRest();
    bool hasSelection() const;
    DateRange validRange() const;
    std::shared_ptr<const ImportedStatement> shownSource();

    ImportQueue m_imports;
    SynchronousRunner m_inPlace;
    BackgroundRunner *m_exportRunner;
    std::function<void()> m_changed;

    std::vector<std::shared_ptr<const ImportedStatement>> m_statements;
    int64_t m_selected = 0;
    bool m_exporting = false;
    bool m_invert = false;
    DateOrder m_dateOrder = DateOrder::automatic;
    Leniency m_leniency = Leniency::lenient;
    std::string m_encoding;
    std::shared_ptr<const std::vector<CSVProfile>> m_profiles;
    std::shared_ptr<const CSVProfile> m_profile;
    std::filesystem::path m_rememberFolder;
    bool m_remember = false;
    std::string m_status;
    StatusKind m_statusKind = StatusKind::none;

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
    ExportChoices m_choices;
    std::string m_rangeFrom;
    std::string m_rangeTo;
    bool m_combine = false;
    SplitLimit m_splitLimit;

    std::vector<FileFailure> m_importErrors;
    std::vector<std::filesystem::path> m_importedFiles;
    std::vector<std::string> m_skippedFiles;
    std::optional<ExportOutcome> m_lastExport;
    std::filesystem::path m_lastExportFolder;
    // What syncFromSelection filled in, to tell typed entries from filled ones.
    std::string m_filledOpening;
    std::string m_filledClosing;
    std::string m_filledAccountID;

    // The shown rows as last derived: their statement, the repeat marks dropped, the kept
    // positions (null: every row).
    std::shared_ptr<const ImportedStatement> m_shownSource;
    uint8_t m_shownDrop = 0;
    std::shared_ptr<const std::vector<uint32_t>> m_kept;
    std::shared_ptr<const std::vector<std::string>> m_shownWarnings;  // null: the stored ones
    DateRange m_shownRange;
    std::size_t m_keptByOptions = 0;  // rows the duplicate options keep, before the range
    int64_t m_rangeBefore = 0;        // rows before From, which move the opening
    int64_t m_rangeAfter = 0;         // rows after To, which move the closing
    // The combined statement of the selection, kept while the list and selection stay.
    std::shared_ptr<const ImportedStatement> m_combined;
    std::size_t m_combinedCount = 0;
    int64_t m_combinedSelection = -1;
    // The row totals of the shown rows, or nothing when they leave the range: a balance edit
    // completes them without a pass over the rows.
    std::optional<Reconciliation> m_rowTotals;
    WorkbenchView m_view;
};

// Messages of the Workbench, shown on the status line or beside the balances.
namespace WorkbenchText {
inline constexpr const char *pickerFailed = "The statements could not be opened.";
inline constexpr const char *importCancelled = "The import was cancelled; nothing of it was kept.";
inline constexpr const char *exported = "Statement exported.";
inline constexpr const char *noRows = "This statement has no rows, so there is nothing to export.";
inline constexpr const char *saveFailed = "The statement could not be saved.";
inline constexpr const char *notRemembered = "The settings for this account could not be remembered.";
inline constexpr const char *balanceEntry = "Enter balances with up to two decimal places.";
inline constexpr const char *balancesMissing = "Enter both balances to verify the statement.";
inline constexpr const char *rangeEntry = "Enter dates as YYYY-MM-DD.";
}  // namespace WorkbenchText
