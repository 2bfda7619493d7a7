/*
 * Builds the window's text for statement titles, the status area and export-field help, and checks
 * the QBO export form field by field. statusReport composes importSummary and fileErrorLine, and
 * invalidQBOFields is only the field list of qboFieldProblems, so the marked fields and their
 * reasons come from one pass and cannot disagree. The identifier and code rules test ASCII ranges
 * byte by byte, so any non-ASCII character breaks them. Every function works on the values passed
 * in and keeps no state between calls.
 */
#include "app/form_rules.h"

#include <algorithm>
#include <optional>

#include "app/workbench.h"
#include "values/text.h"

namespace FormRules {

namespace {

// A middle dot with a space on each side, placed between each part of a title or summary.
const std::string separator = " \u00B7 ";

// Uses the singular word only for exactly one: 0 gives "0 files" and 1 gives "1 file".
std::string counted(std::size_t count, const char *one, const char *many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Exactly three ASCII capitals. qboFieldProblems upper-cases the text first, so "usd" passes but
// "US$" never does.
bool isCurrencyCode(const std::string &text)
{
    return text.size() == 3 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 'A' && c <= 'Z'; });
}

// Four or five ASCII digits and nothing else: "1234" and "12345" pass, while "123", "123456" and
// "12 34" fail.
bool isIntuBid(const std::string &text)
{
    return text.size() >= 4 && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string statementPickerTitle(const Statement &statement, std::size_t index, bool masked)
{
    std::string title;
    if (!statement.sourceFile.empty()) {
        title = statement.sourceFile;
        // Only a positive sourcePosition is added, so 0 leaves the file name bare.
        if (statement.sourcePosition > 0)
            title += " (" + std::to_string(statement.sourcePosition) + ")";
        if (!masked && !statement.account.empty()) {
            // The file tells statements apart; the account's start says which account it is.
            const std::string account = Workbench::withoutSpaces(statement.account);
            // Spaces go first and then the length decides. "DE89 3704 0044" becomes
            // "DE8937040044", which is 12 bytes long, so the title shows "DE89…". "12345678" is 8
            // bytes and stays whole.
            title += separator + (account.size() <= 8 ? account : account.substr(0, 4) + "\u2026");
        }
    } else {
        // index counts from 0, so the first statement with neither file nor account reads
        // "Statement 1".
        title = masked || statement.account.empty() ? "Statement " + std::to_string(index + 1)
                                                    : statement.account;
    }
    if (!statement.rows.empty()) {
        // Rows are usually in date order but need not be; ISO dates compare as text.
        const auto [first, last] =
            std::minmax_element(statement.rows.begin(), statement.rows.end(),
                                [](const BankRow &a, const BankRow &b) { return a.date < b.date; });
        // The dates come from the smallest and largest row, wherever those rows sit: "2024-01-01
        // to 2024-01-31", or "2024-01-05" alone when both are the same day.
        title += separator + first->date;
        if (last->date != first->date)
            title += " to " + last->date;
    }
    // An empty statement skipped the date part above, so its title is the name followed by "no
    // rows".
    if (statement.rows.empty())
        return title + separator + "no rows";
    return title + separator + counted(statement.rows.size(), "row", "rows");
}

std::string importSummary(std::size_t statementCount, std::size_t failedFiles, std::size_t skippedFiles)
{
    // For example, (1, 2, 1) gives "1 statement loaded · 2 files could not be read · 1 file open
    // already", and (0, 0, 0) gives "No statements loaded".
    std::string summary = statementCount == 0
                              ? std::string("No statements loaded")
                              : counted(statementCount, "statement", "statements") + " loaded";
    if (failedFiles > 0)
        summary += separator + counted(failedFiles, "file", "files") + " could not be read";
    if (skippedFiles > 0)
        summary += separator + counted(skippedFiles, "file", "files") + " open already";
    return summary;
}

std::string fileErrorLine(const FileFailure &failure)
{
    return "File " + std::to_string(failure.index) + " (" + failure.file.filename().string() +
           "): " + failure.problem.message;
}

StatusReport statusReport(const std::string &status, StatusKind kind, std::size_t statementCount,
                          const std::vector<FileFailure> &failures, const std::vector<std::string> &skipped)
{
    StatusReport report;
    // An empty status gives an empty report, with no details either, even when the last import
    // left failures or skipped files in the lists.
    if (status.empty())
        return report;
    // For an import the summary is rebuilt from the counts and is an error only when a file
    // failed; skipped files alone do not make it one.
    if (kind == StatusKind::imported)
        report.summary = {importSummary(statementCount, failures.size(), skipped.size()), !failures.empty()};
    else
        report.summary = {status, kind != StatusKind::exportWritten && kind != StatusKind::importCancelled};
    // Failed files are listed before skipped ones; failures are marked as errors and skipped names
    // are not.
    for (const FileFailure &failure : failures)
        report.details.push_back({fileErrorLine(failure), true});
    for (const std::string &name : skipped)
        report.details.push_back({name + " is open already and was not imported again.", false});
    return report;
}

std::vector<QBOField> invalidQBOFields(const ExportForm &form)
{
    std::vector<QBOField> fields;
    // Runs the full check and keeps only the field of each problem, so the order and the members
    // match qboFieldProblems.
    for (const FieldProblem &problem : qboFieldProblems(form))
        fields.push_back(problem.field);
    return fields;
}

namespace {

// Why an identifier breaks the rule, or nothing when it keeps it; `what` names it when empty.
std::optional<std::string> identifierProblem(const std::string &text, const std::string &emptyReason)
{
    // An empty identifier is reported before the character rule, using the caller's own sentence.
    if (text.empty())
        return emptyReason;
    // The lambda takes unsigned char, so any byte of 0x80 or above fails the ASCII ranges.
    const auto bad = std::find_if(text.begin(), text.end(), [](unsigned char c) {
        return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                 c == '-');
    });
    if (bad != text.end()) {
        // The whole character, not one byte of it.
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(*bad);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // The length is clamped to the bytes that remain, so a lead byte at the end of the text
        // never reads past it.
        const std::string character(bad, bad + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                   length, static_cast<std::size_t>(text.end() - bad))));
        return "Only letters, digits, - and _ can be used: remove \"" + character + "\".";
    }
    // The length is counted in bytes and checked only after every character passed, so a
    // 23-character ASCII ID gives "this has 23".
    if (text.size() > 22)
        return "QuickBooks takes at most 22 characters; this has " + std::to_string(text.size()) +
               ". Shorten it, for example to the account number alone.";
    return std::nullopt;
}

}  // namespace

std::vector<FieldProblem> qboFieldProblems(const ExportForm &form)
{
    std::vector<FieldProblem> fields;
    // Only OFX formats have these fields, so a CSV format gets an empty list.
    if (!isOFXFormat(form.format))
        return fields;
    // Plain OFX names no INTU.BID and the institution only when it is given.
    const bool intuit = needsIntuitSettings(form.format);
    // Sharing mode exports fixed placeholders for the account, bank and institution, which pass.
    // Spaces are dropped from both identifiers before the rule, as the export does.
    if (!form.masked) {
        if (auto problem = identifierProblem(Workbench::withoutSpaces(form.accountID),
                                             "Enter the account number or IBAN from the statement."))
            fields.push_back({QBOField::accountID, std::move(*problem)});
    }
    // A credit card's bank ID is never checked.
    if (!form.masked && form.accountType != BankAccountType::creditCard) {
        if (auto problem = identifierProblem(Workbench::withoutSpaces(form.bankID),
                                             "Enter the bank's routing number (or sort code or bank code)."))
            fields.push_back({QBOField::bankID, std::move(*problem)});
    }
    // The currency is upper-cased before the test, so "eur" passes. Only the message differs
    // between an empty field and a wrong one.
    if (!isCurrencyCode(OstrelText::upper(form.currency)))
        fields.push_back(
            {QBOField::currency, form.currency.empty()
                                     ? "Enter the account's currency as three letters, such as USD."
                                     : "Use the three-letter code, such as USD, EUR or GBP."});
    // The INTU.BID is checked only for formats that need the Intuit settings, in sharing mode as
    // well.
    if (intuit && !isIntuBid(form.bid))
        fields.push_back({QBOField::intubid, form.bid.empty()
                                                 ? "Enter the 4 or 5 digit code QuickBooks gives this bank."
                                                 : "Use 4 or 5 digits, nothing else."});
    // The institution counts as missing when trimming leaves nothing.
    if (intuit && !form.masked && OstrelText::trimmed(form.institution).empty())
        fields.push_back({QBOField::institution, "Enter the bank's name."});
    // The closing balance is checked for every OFX format, in sharing mode too; it comes from the
    // shown statement rather than a typed field.
    if (!form.hasClosingBalance)
        fields.push_back(
            {QBOField::closingBalance, "The file needs the closing balance: type it from the statement."});
    return fields;
}

std::string fieldHelp(QBOField field)
{
    switch (field) {
    case QBOField::accountID:
        return "The account number or IBAN: letters, digits, - and _, at most 22; spaces are dropped.";
    case QBOField::bankID:
        return "The bank's routing number (sort code or bank code outside the US).";
    case QBOField::currency:
        return "The account's currency as a three-letter code, such as USD or EUR.";
    case QBOField::intubid:
        return "The code QuickBooks gives the bank, 4 or 5 digits.";
    case QBOField::institution:
        return "The bank's name, as QuickBooks shows it.";
    case QBOField::closingBalance:
        // closingBalance breaks out to the return below, which also answers any value outside the
        // enumerators.
        break;
    }
    return "The balance at the end of the statement.";
}

}  // namespace FormRules
