#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/workbench.h"
#include "export/export_format.h"
#include "import/statement_intake.h"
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

// A failed file with its name put in: "File 2 (lloyds.csv): message".
std::string fileErrorLine(const FileFailure &failure);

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

// Builds the status area from the Workbench's status. When the status is an import's outcome,
// the summary counts the statements now in the list and `failures` (that import's), and the
// details name each failed file; any other status (an export's outcome, a picker failure) is
// shown as it stands, as an error unless an export was written.
StatusReport statusReport(const std::string &status, StatusKind kind, std::size_t statementCount,
                          const std::vector<FileFailure> &failures);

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
