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

// "ing-2024-03.csv · DE89… · 2024-01-01 to 2024-01-31 · 212 rows": the file it came from
// (with "(2)" for the second statement of a file that holds several), the account's first four
// characters (all of it when short; left out when empty or sharing mode hides it), the first
// and last row date, the row count. Without a file the account stands first, whole, or else
// "Statement N". A statement of one day gives that day alone; one without rows ends "no rows".
std::string statementPickerTitle(const Statement &statement, std::size_t index, bool masked);

// "3 statements loaded", "1 statement loaded · 2 files could not be read · 1 file open already".
std::string importSummary(std::size_t statementCount, std::size_t failedFiles, std::size_t skippedFiles = 0);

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
// the summary counts the statements now in the list, `failures` and `skipped` (that import's);
// any other status (an export's outcome, a picker failure) is shown as it stands, as an error
// unless an export was written. The details name each failed and skipped file of the last
// import whatever the summary says, until the next import or Clear empties the lists.
StatusReport statusReport(const std::string &status, StatusKind kind, std::size_t statementCount,
                          const std::vector<FileFailure> &failures,
                          const std::vector<std::string> &skipped = {});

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

// A field that breaks its rule, with what must change, in the field's own words.
struct FieldProblem {
    QBOField field;
    std::string reason;
};
// The fields of invalidQBOFields with their reasons, in the same order.
std::vector<FieldProblem> qboFieldProblems(const ExportForm &form);

// What each field is and what it accepts, shown beside it.
std::string fieldHelp(QBOField field);

}  // namespace FormRules
