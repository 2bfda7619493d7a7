#include "app/form_rules.h"

#include <algorithm>

#include "app/workbench.h"
#include "values/text.h"

namespace FormRules {

namespace {

const std::string separator = " \u00B7 ";

std::string counted(std::size_t count, const char *one, const char *many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

bool isIdentifier(const std::string &text)
{
    return !text.empty() && text.size() <= 22 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

bool isCurrencyCode(const std::string &text)
{
    return text.size() == 3 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 'A' && c <= 'Z'; });
}

bool isIntuBid(const std::string &text)
{
    return text.size() >= 4 && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string statementPickerTitle(const Statement &statement, std::size_t index, bool masked)
{
    std::string title =
        masked || statement.account.empty() ? "Statement " + std::to_string(index + 1) : statement.account;
    if (!statement.rows.empty()) {
        // Rows are usually in date order but need not be; ISO dates compare as text.
        const auto [first, last] =
            std::minmax_element(statement.rows.begin(), statement.rows.end(),
                                [](const BankRow &a, const BankRow &b) { return a.date < b.date; });
        title += separator + first->date;
        if (last->date != first->date)
            title += " to " + last->date;
    }
    return title + separator + counted(statement.rows.size(), "row", "rows");
}

std::string importSummary(std::size_t statementCount, std::size_t failedFiles)
{
    std::string summary = statementCount == 0
                              ? std::string("No statements loaded")
                              : counted(statementCount, "statement", "statements") + " loaded";
    if (failedFiles > 0)
        summary += separator + counted(failedFiles, "file", "files") + " could not be read";
    return summary;
}

std::string fileErrorLine(const FileFailure &failure)
{
    return "File " + std::to_string(failure.index) + " (" + failure.file.filename().string() +
           "): " + failure.message;
}

StatusReport statusReport(const std::string &status, StatusKind kind, std::size_t statementCount,
                          const std::vector<FileFailure> &failures)
{
    StatusReport report;
    if (status.empty())
        return report;
    if (kind == StatusKind::imported) {
        report.summary = {importSummary(statementCount, failures.size()), !failures.empty()};
        for (const FileFailure &failure : failures)
            report.details.push_back({fileErrorLine(failure), true});
        return report;
    }
    report.summary = {status, kind != StatusKind::exportWritten};
    return report;
}

std::vector<QBOField> invalidQBOFields(const ExportForm &form)
{
    std::vector<QBOField> fields;
    if (!isOFXFormat(form.format))
        return fields;
    // Plain OFX names no INTU.BID and the institution only when it is given.
    const bool intuit = needsIntuitSettings(form.format);
    // Sharing mode exports fixed placeholders for the account, bank and institution, which pass.
    if (!form.masked && !isIdentifier(form.accountID))
        fields.push_back(QBOField::accountID);
    if (!form.masked && form.accountType != BankAccountType::creditCard && !isIdentifier(form.bankID))
        fields.push_back(QBOField::bankID);
    if (!isCurrencyCode(OstrelText::upper(form.currency)))
        fields.push_back(QBOField::currency);
    if (intuit && !isIntuBid(form.bid))
        fields.push_back(QBOField::intubid);
    if (intuit && !form.masked && OstrelText::trimmed(form.institution).empty())
        fields.push_back(QBOField::institution);
    if (!form.hasClosingBalance)
        fields.push_back(QBOField::closingBalance);
    return fields;
}

}  // namespace FormRules
