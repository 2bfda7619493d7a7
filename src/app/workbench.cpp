#include "app/workbench.h"

#include <exception>

#include "export/statement_export.h"
#include "model/ostrel_error.h"
#include "review/review.h"
#include "values/ostrel_value.h"
#include "values/text.h"

Workbench::Workbench(ImportRunner &runner) : m_runner(runner) {}

void Workbench::changed()
{
    if (m_changed)
        m_changed();
}

void Workbench::setSelected(int64_t selected)
{
    // Writing the same value again must not overwrite what the user typed.
    if (selected == m_selected)
        return;
    m_selected = selected;
    syncFromSelection();
    changed();
}

template <typename T> void Workbench::assign(T &field, T value)
{
    // Writing an equal value is no change and redraws nothing.
    if (field == value)
        return;
    field = std::move(value);
    changed();
}

void Workbench::setImporting(bool importing) { assign(m_importing, importing); }
void Workbench::setInvert(bool invert) { assign(m_invert, invert); }
void Workbench::setDateOrder(DateOrder order) { assign(m_dateOrder, order); }
void Workbench::setMasked(bool masked) { assign(m_masked, masked); }
void Workbench::setRemoveExact(bool on) { assign(m_removeExact, on); }
void Workbench::setRemoveUnreferenced(bool on) { assign(m_removeUnreferenced, on); }
void Workbench::setOpening(std::string text) { assign(m_opening, std::move(text)); }
void Workbench::setClosing(std::string text) { assign(m_closing, std::move(text)); }
void Workbench::setAccountID(std::string text) { assign(m_accountID, std::move(text)); }
void Workbench::setBankID(std::string text) { assign(m_bankID, std::move(text)); }
void Workbench::setCurrency(std::string text) { assign(m_currency, std::move(text)); }
void Workbench::setBid(std::string text) { assign(m_bid, std::move(text)); }
void Workbench::setInstitution(std::string text) { assign(m_institution, std::move(text)); }
void Workbench::setAccountType(BankAccountType type) { assign(m_accountType, type); }
void Workbench::setFormat(ExportFormat format) { assign(m_format, format); }

void Workbench::handlePickedFiles(const std::optional<std::vector<std::filesystem::path>> &result)
{
    if (!result) {
        m_status = WorkbenchText::pickerFailed;
        changed();
        return;
    }
    // During an import this does nothing: files picked meanwhile are dropped without a word.
    beginImport(*result);
}

bool Workbench::handleDrop(const std::vector<std::filesystem::path> &locations)
{
    if (locations.empty() || m_reading)
        return false;
    beginImport(locations);
    return true;
}

void Workbench::beginImport(std::vector<std::filesystem::path> locations)
{
    if (m_reading)
        return;
    // The options are fixed for this import; changing them meanwhile affects later imports only.
    const DateOrder dateOrder = m_dateOrder;
    const bool invert = m_invert;
    m_reading = true;
    changed();
    m_runner.run(std::move(locations), dateOrder, invert, [this](ImportResult result) {
        finishImport(std::move(result.statements), std::move(result.errors));
    });
}

void Workbench::finishImport(std::vector<Statement> loaded, std::vector<std::string> messages)
{
    const std::size_t before = m_statements.size();
    m_statements.insert(m_statements.end(), std::make_move_iterator(loaded.begin()),
                        std::make_move_iterator(loaded.end()));
    // The first statements of an empty list fill the form; a later import leaves it alone.
    if (before == 0)
        syncFromSelection();

    if (!messages.empty()) {
        std::string joined;
        for (const std::string &message : messages) {
            if (!joined.empty())
                joined += ' ';
            joined += message;
        }
        m_status = std::move(joined);
    } else {
        m_status = std::to_string(m_statements.size()) + " statement(s) loaded";
    }
    m_reading = false;
    changed();
}

void Workbench::clearStatements()
{
    m_statements.clear();
    m_selected = 0;
    m_status.clear();
    m_opening.clear();
    m_closing.clear();
    m_accountID.clear();
    m_bankID.clear();
    changed();
}

void Workbench::syncFromSelection()
{
    if (m_selected < 0 || static_cast<uint64_t>(m_selected) >= m_statements.size())
        return;
    const Statement &statement = m_statements[static_cast<std::size_t>(m_selected)];
    m_opening = statement.opening ? OstrelValue::formatCents(*statement.opening) : std::string();
    m_closing = statement.closing ? OstrelValue::formatCents(*statement.closing) : std::string();
    m_accountID = statement.account;
    m_currency = statement.currency.empty() ? std::string("USD") : statement.currency;
}

std::string Workbench::statementTitle(std::size_t index) const
{
    std::string title = "Statement " + std::to_string(index + 1);
    if (!m_masked && index < m_statements.size() && !m_statements[index].account.empty())
        title += " \u00B7 " + m_statements[index].account;
    return title;
}

std::optional<Statement> Workbench::shownStatement() const
{
    if (m_selected < 0 || static_cast<uint64_t>(m_selected) >= m_statements.size())
        return std::nullopt;
    const Statement &stored = m_statements[static_cast<std::size_t>(m_selected)];
    // Duplicate removal copies every field apart from the dropped rows and never reads the
    // balances, so it may run on the stored statement: the typed balances set on its result
    // give the same statement as setting them first, with one copy of the rows fewer.
    Statement shown = m_removeExact || m_removeUnreferenced
                          ? removeDuplicates(stored, m_removeUnreferenced, m_removeExact)
                          : stored;
    shown.opening = OstrelValue::parseAmount(m_opening);
    shown.closing = OstrelValue::parseAmount(m_closing);
    // Redaction last, so that duplicate removal sees the real descriptions and references.
    if (m_masked)
        shown = redacted(std::move(shown));
    return shown;
}

std::vector<DisplayRow> Workbench::displayRows() const
{
    std::vector<DisplayRow> rows;
    std::optional<Statement> shown = shownStatement();
    if (!shown)
        return rows;
    rows.reserve(shown->rows.size());
    for (std::size_t i = 0; i < shown->rows.size(); ++i)
        rows.push_back(DisplayRow{static_cast<int>(i), std::move(shown->rows[i])});
    return rows;
}

bool Workbench::balanceEntryInvalid(const std::optional<Statement> &shown) const
{
    // Any character counts as an entry, a lone space included.
    const bool openingUnread = !m_opening.empty() && !(shown && shown->opening);
    const bool closingUnread = !m_closing.empty() && !(shown && shown->closing);
    return openingUnread || closingUnread;
}

std::optional<Reconciliation> Workbench::reconciliation(const std::optional<Statement> &shown) const
{
    if (!shown)
        return std::nullopt;
    try {
        return reconcile(*shown);
    } catch (const OstrelError &) {
        // A total out of range hides the reconciliation; the table and export go on.
        return std::nullopt;
    }
}

std::size_t Workbench::skippedRowCount(const std::optional<Statement> &shown) const
{
    if (m_selected < 0 || static_cast<uint64_t>(m_selected) >= m_statements.size() || !shown)
        return 0;
    const std::size_t stored = m_statements[static_cast<std::size_t>(m_selected)].rows.size();
    return stored > shown->rows.size() ? stored - shown->rows.size() : 0;
}

std::string Workbench::creditsLine(const Reconciliation &reconciliation)
{
    return "Credits " + OstrelValue::formatCents(reconciliation.credit) + " \u00B7 Debits " +
           OstrelValue::formatCents(reconciliation.debit);
}

Workbench::Verdict Workbench::verdict(const Reconciliation &reconciliation)
{
    if (!reconciliation.variance)
        return Verdict::incomplete;
    return *reconciliation.variance == 0 ? Verdict::balanced : Verdict::variance;
}

std::string Workbench::verdictText(const Reconciliation &reconciliation)
{
    switch (verdict(reconciliation)) {
    case Verdict::incomplete:
        return WorkbenchText::balancesMissing;
    case Verdict::balanced:
        return "Balanced";
    case Verdict::variance:
        break;
    }
    return "Variance " + OstrelValue::formatCents(*reconciliation.variance);
}

std::string Workbench::skippedRowText(std::size_t count)
{
    return std::to_string(count) + " duplicate row(s) skipped";
}

QBOSettings Workbench::exportSettings() const
{
    // Nothing is trimmed or checked here: the writer applies the settings rules.
    return QBOSettings{
        .bankID = m_masked ? "REDACTED" : m_bankID,
        .accountID = m_masked ? "REDACTED" : m_accountID,
        .currency = OstrelText::upper(m_currency),
        .intubid = m_bid,
        .institution = m_masked ? "Redacted" : m_institution,
        .type = m_accountType,
    };
}

std::string Workbench::suggestedFileName() const
{
    return std::string(m_masked ? "statement-redacted" : "statement") + "." + std::string(fileExtension(m_format));
}

void Workbench::exportStatement(const Statement &statement, SaveDialog &dialog, FileWriter &writer)
{
    try {
        const std::string bytes = StatementExport::render(statement, m_format, exportSettings());
        // The dialog opens only once the file is known to be writable as a whole.
        const std::optional<std::filesystem::path> location =
            dialog.chooseLocation(suggestedFileName(), fileExtension(m_format));
        if (!location)
            return;
        writer.write(*location, bytes);
        m_status = WorkbenchText::exported;
    } catch (const OstrelError &error) {
        m_status = error.what();
    } catch (...) {
        m_status = WorkbenchText::saveFailed;
    }
    changed();
}
