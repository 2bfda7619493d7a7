#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "export/export_format.h"
#include "model/statement.h"

// Rules for what the window shows beside the Workbench's own fields: statement titles that
// tell statements apart, the status area's summary and error lines, and which export fields
// to mark. Plain C++, so they are tested without a display. The command-line tool keeps the
// plain messages of the Workbench and intake.
namespace FormRules {

// "NL91ABNA0417164300 · 2024-01-01 to 2024-01-31 · 212 rows": the account (or "Statement N"
// when it is empty or sharing mode hides it), the first and last row date, the row count.
// A statement of one day gives that day alone; one without rows gives "0 rows" only.
std::string statementPickerTitle(const Statement &statement, std::size_t index, bool masked);

// "3 statements loaded", "1 statement loaded · 2 files could not be read".
std::string importSummary(std::size_t statementCount, std::size_t failedFiles);

// Intake's "File 2: message" with the file's name put in: "File 2 (lloyds.csv): message".
// `locations` are the files of that import in the order intake numbered them; a message that
// names no file of the list comes back unchanged.
std::string fileErrorLine(const std::string &message, const std::vector<std::filesystem::path> &locations);

// The last finished import: its files and intake's "File N: message" texts.
struct ImportOutcome {
    std::vector<std::filesystem::path> locations;
    std::vector<std::string> errors;
};

// The status area: one summary line and, below it, the lines of a bounded list.
struct StatusLine {
    std::string text;
    bool error = false;
};
struct StatusReport {
    StatusLine summary;
    std::vector<StatusLine> details;
    bool empty() const { return summary.text.empty(); }
};

// Builds the status area from the Workbench's status text. When `status` is what `lastImport`
// left there, the summary counts the statements now in the list and the failed files, and the
// details name each failed file; any other status (an export's outcome, a picker failure) is
// shown as it stands, as an error unless it reports a success.
StatusReport statusReport(const std::string &status, std::size_t statementCount,
                          const std::optional<ImportOutcome> &lastImport);

// The export form's fields that the QBO settings rules check.
enum class QBOField { accountID, bankID, currency, intubid, institution, closingBalance };

// The form's fields, as the user typed them.
struct ExportForm {
    ExportFormat format = ExportFormat::qboSGML;
    BankAccountType accountType = BankAccountType::checking;
    bool masked = false;
    std::string accountID;
    std::string bankID;
    std::string currency;
    std::string bid;
    std::string institution;
    bool hasClosingBalance = false;  // the shown statement has a closing balance
};

// The fields that break a QBO settings rule, among those the window shows: none for a CSV
// format, never the account ID in sharing mode (it is hidden and replaced), never the bank ID
// of a credit card, never the institution in sharing mode. Empty exactly when the settings
// the form gives would pass.
std::vector<QBOField> invalidQBOFields(const ExportForm &form);

}  // namespace FormRules
