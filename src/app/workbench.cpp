/*
 * Holds the open statements, the selection, the form's entries and the options, and derives from
 * them the view the window draws. Every change goes through changed(), whose flags say which parts
 * to rebuild: the shown rows (deriveRows), the picker titles, and always the rest (deriveRest).
 * File reads are queued on m_imports, whose completion callback hands the result to applyImport,
 * or to replaceStatement for a reread. An export renders on m_exportRunner while the save dialog
 * is open, and writes on this thread once both have ended.
 */
#include "app/workbench.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <thread>

#include "app/export_job.h"
#include "app/form_rules.h"
#include "export/statement_export.h"
#include "export/statement_export_detail.h"
#include "import/csv/csv_profiles.h"
#include "model/ostrel_error.h"
#include "review/merge.h"
#include "review/review.h"
#include "review/review_text.h"
#include "values/checked.h"
#include "values/ostrel_value.h"
#include "values/text.h"

namespace {

// Failed and cancelled both map to exportFailed. endExport keeps the status unchanged for a
// cancelled outcome, so only failed ones reach the status here.
StatusKind statusKindOf(ExportOutcome::Kind kind)
{
    switch (kind) {
    case ExportOutcome::Kind::written:
        return StatusKind::exportWritten;
    case ExportOutcome::Kind::refused:
        return StatusKind::exportRefused;
    case ExportOutcome::Kind::settingsInvalid:
        return StatusKind::exportSettingsInvalid;
    case ExportOutcome::Kind::failed:
    case ExportOutcome::Kind::cancelled:
        break;
    }
    return StatusKind::exportFailed;
}

// Whether `statement` is open already: read from the same file, with the same content.
bool isOpen(const std::vector<std::shared_ptr<const ImportedStatement>> &open,
            const ImportedStatement &statement)
{
    // A statement with no file never counts as open, so such statements are always added.
    if (statement.file.empty())
        return false;
    const Statement &read = statement.statement;
    // The file and all compared content must match, so a file whose content changed since it was
    // opened counts as new.
    return std::ranges::any_of(open, [&](const std::shared_ptr<const ImportedStatement> &other) {
        const Statement &known = other->statement;
        return other->file == statement.file && known.sourcePosition == read.sourcePosition &&
               known.account == read.account && known.currency == read.currency &&
               known.opening == read.opening && known.closing == read.closing && known.rows == read.rows;
    });
}

std::string alreadyOpenText(const std::string &name)
{
    return name + " is open already and was not imported again.";
}

}  // namespace

// The first callback refreshes the view while a read progresses. The second receives each finished
// batch.
Workbench::Workbench(ImportRunner &importRunner, ExportRunner *exportRunner)
    : m_imports(
          importRunner, [this] { changed(other); },
          [this](ImportOutcome outcome) {
              // A batch carrying the statement it replaces came from rereadStatement. applyImport
              // starts the next queued batch itself, but this path must start it here.
              if (outcome.replacing) {
                  replaceStatement(outcome.replacing.get(), std::move(outcome.statements),
                                   std::move(outcome.failures));
                  m_imports.startNext();
                  // replaceStatement already refreshed the view; this refresh follows startNext,
                  // so the reading and queue state are shown as they are now.
                  changed(other);
                  return;
              }
              m_importedFiles = std::move(outcome.files);
              applyImport(std::move(outcome.statements), std::move(outcome.failures));
          }),
      m_exportRunner(exportRunner ? exportRunner : &m_inPlace)
{
    // The view is derived once so it is complete before the first change.
    changed(rows | titles);
}

void Workbench::changed(unsigned what)
{
    // Redaction alone rebuilds the shown statement with the new mask. It keeps the kept rows and
    // totals, because rowsChanged is false.
    if (what & (rows | redaction))
        deriveRows(what & rows);
    if (what & titles) {
        m_view.titles.clear();
        m_view.titles.reserve(m_statements.size());
        for (std::size_t i = 0; i < m_statements.size(); ++i)
            m_view.titles.push_back(FormRules::statementPickerTitle(m_statements[i]->statement, i, m_masked));
    }
    deriveRest();
    // The owner's callback runs after the whole view is rebuilt.
    if (m_changed)
        m_changed();
}

bool Workbench::hasSelection() const
{
    // m_selected can be out of range, for example 0 when the list is empty.
    return m_selected >= 0 && static_cast<uint64_t>(m_selected) < m_statements.size();
}

DateRange Workbench::validRange() const
{
    // A side that is not a date yet (the user is still typing) leaves that side open.
    DateRange range;
    if (StatementExportDetail::isCanonicalISODate(m_rangeFrom))
        range.from = m_rangeFrom;
    if (StatementExportDetail::isCanonicalISODate(m_rangeTo))
        range.to = m_rangeTo;
    return range;
}

std::shared_ptr<const ImportedStatement> Workbench::shownSource()
{
    // The caller must ensure hasSelection(), because the index is not checked.
    const std::shared_ptr<const ImportedStatement> &selected =
        m_statements[static_cast<std::size_t>(m_selected)];
    if (!m_combine)
        return selected;
    // The merged statement is reused while the count and selection stay the same. Paths that
    // change the list without changing the count reset m_combined.
    if (m_combined && m_combinedCount == m_statements.size() && m_combinedSelection == m_selected)
        return m_combined;
    std::vector<NamedStatement> group;
    // The group holds every statement sharing the selected one's account and currency, the
    // selected one included. For example, with statements 1 and 3 alike and 3 selected, the two
    // are merged as "Statement 1" and "Statement 3".
    for (std::size_t i = 0; i < m_statements.size(); ++i) {
        const Statement &statement = m_statements[i]->statement;
        if (statement.account == selected->statement.account &&
            statement.currency == selected->statement.currency)
            group.push_back(NamedStatement{&statement, "Statement " + std::to_string(i + 1)});
    }
    // A group of one, or a failed merge, shows the selected statement itself.
    m_combined = selected;
    if (group.size() > 1) {
        try {
            m_combined = std::make_shared<const ImportedStatement>(mergeStatements(group));
        } catch (const OstrelError &) {
            // Only a broken SHA-256 gets here; the selected statement is shown alone.
        }
    }
    m_combinedCount = m_statements.size();
    m_combinedSelection = m_selected;
    return m_combined;
}

void Workbench::deriveRows(bool rowsChanged)
{
    if (!hasSelection()) {
        // The revision moves only when a table was shown, so an empty view does not redraw for
        // nothing.
        if (m_view.shown)
            ++m_view.rowsRevision;
        m_view.shown = ShownStatement();
        m_shownSource.reset();
        m_kept.reset();
        m_shownWarnings.reset();
        m_rowTotals.reset();
        return;
    }
    const std::shared_ptr<const ImportedStatement> source = shownSource();
    const DateRange range = validRange();
    // A row is dropped when its repeat mark has any bit in this mask.
    const uint8_t drop = static_cast<uint8_t>((m_removeExact ? RepeatMark::exactRepeat : 0) |
                                              (m_removeUnreferenced ? RepeatMark::contentRepeat : 0));
    // The rows follow the statement and the duplicate options only: an action that leaves
    // both as they were (an import that appends, say) keeps the rows and their totals.
    const bool fresh =
        rowsChanged && (source != m_shownSource || drop != m_shownDrop || range != m_shownRange);
    if (fresh) {
        std::shared_ptr<std::vector<uint32_t>> kept;
        const std::vector<uint8_t> &repeats = source->repeats;
        RepeatRemoval removal{.keptByBalances = source->balancesProveRows};
        // When the balances prove the rows, the counts still feed the warnings, but dropped stays
        // 0 and no row is removed.
        for (uint8_t mark : repeats) {
            removal.exact += (mark & drop & RepeatMark::exactRepeat) != 0;
            removal.content += (mark & drop & RepeatMark::contentRepeat) != 0;
        }
        const std::size_t dropped = removal.keptByBalances ? 0 : removal.exact + removal.content;
        std::vector<std::string> sentences = repeatRemovalWarnings(removal);
        if (sentences.empty()) {
            m_shownWarnings.reset();
        } else {
            auto warnings = std::make_shared<std::vector<std::string>>(source->statement.warnings);
            warnings->insert(warnings->end(), std::make_move_iterator(sentences.begin()),
                             std::make_move_iterator(sentences.end()));
            m_shownWarnings = std::move(warnings);
        }
        // A null kept list means every stored row is shown. A list is built only when some row is
        // dropped, and it holds the indices of the rows left.
        if (dropped > 0) {
            kept = std::make_shared<std::vector<uint32_t>>();
            kept->reserve(repeats.size() - dropped);
            for (std::size_t i = 0; i < repeats.size(); ++i) {
                if ((repeats[i] & drop) == 0)
                    kept->push_back(static_cast<uint32_t>(i));
            }
        }
        // This counts the rows left after the duplicate options, before the range cut.
        // skippedRowCount is derived from it.
        m_keptByOptions = kept ? kept->size() : repeats.size();
        m_rangeBefore = 0;
        m_rangeAfter = 0;
        // The cut works on the kept subset, or on all rows when there is none. Its before and
        // after amounts later move the balances to the range's ends.
        if (!range.whole()) {
            std::optional<RangeCut> cut = cutToRange(source->statement.rows, range, kept.get());
            // Sums beyond 64 bits would leave balances nobody could check: nothing is shown.
            kept = std::make_shared<std::vector<uint32_t>>(cut ? std::move(cut->inside)
                                                               : std::vector<uint32_t>());
            if (cut) {
                m_rangeBefore = cut->before;
                m_rangeAfter = cut->after;
            }
        }
        m_kept = std::move(kept);
        m_shownSource = source;
        m_shownDrop = drop;
        m_shownRange = range;

        // The totals do not depend on the balances: one pass here, none per balance edit.
        const std::vector<BankRow> &stored = source->statement.rows;
        try {
            Reconciliation totals;
            // The totals run over exactly the rows shown, after both the duplicate options and the
            // range.
            if (m_kept) {
                for (uint32_t index : *m_kept)
                    addToTotals(totals, stored[index].cents);
            } else {
                for (const BankRow &row : stored)
                    addToTotals(totals, row.cents);
            }
            m_rowTotals = totals;
        } catch (const OstrelError &) {
            // A total out of range hides the reconciliation; the table and export go on.
            m_rowTotals.reset();
        }
    }
    // The table redraws when the rows were rebuilt, nothing was shown, or the mask changed.
    // Otherwise the revision stays and the table is kept.
    if (fresh || !m_view.shown || m_view.shown.redacted() != m_masked)
        ++m_view.rowsRevision;
    // The balances are left empty here; deriveRest fills them on each change.
    m_view.shown =
        ShownStatement(m_shownSource, m_kept, m_masked, std::nullopt, std::nullopt, m_shownWarnings);
    m_view.shown.m_drop = m_shownDrop;
    m_view.shown.m_range = m_shownRange;
}

void Workbench::deriveRest()
{
    // The entries are parsed on every change, so typing a balance never re-derives the rows.
    const std::optional<int64_t> opening = OstrelValue::parseAmount(m_opening);
    const std::optional<int64_t> closing = OstrelValue::parseAmount(m_closing);
    ShownStatement &shown = m_view.shown;
    // A range moves the balances to its ends: the opening by the rows before it, the closing
    // by the rows after it.
    const std::optional<int64_t> rangeOpening =
        opening ? OstrelChecked::add(*opening, m_rangeBefore) : std::nullopt;
    const std::optional<int64_t> rangeClosing =
        closing ? OstrelChecked::subtract(*closing, m_rangeAfter) : std::nullopt;
    if (shown) {
        shown.m_opening = rangeOpening;
        shown.m_closing = rangeClosing;
    }
    // Any character counts as an entry, a lone space included.
    m_view.balanceEntryInvalid =
        (!m_opening.empty() && !(shown && opening)) || (!m_closing.empty() && !(shown && closing));
    m_view.reconciliation.reset();
    // Without row totals, or when withBalances throws, no reconciliation is shown.
    if (shown && m_rowTotals) {
        try {
            m_view.reconciliation = withBalances(*m_rowTotals, rangeOpening, rangeClosing);
        } catch (const OstrelError &) {
        }
    }
    // This counts only the rows the duplicate options removed. Rows outside the range are not
    // counted as skipped.
    m_view.skippedRowCount = shown ? shown.stored().rows.size() - m_keptByOptions : 0;
    m_view.rangeEntryInvalid =
        (!m_rangeFrom.empty() && !StatementExportDetail::isCanonicalISODate(m_rangeFrom)) ||
        (!m_rangeTo.empty() && !StatementExportDetail::isCanonicalISODate(m_rangeTo));
    // The shown source differs from the selected one only when a merge of two or more statements
    // succeeded.
    m_view.combined = shown && m_combine && hasSelection() &&
                      m_shownSource != m_statements[static_cast<std::size_t>(m_selected)];
    m_view.canExport = shown && !shown.empty() && !m_exporting && !m_view.rangeEntryInvalid;
    // Refers to the stored statement, so a range that merely hides every row does not give this
    // message.
    m_view.exportBlocked = shown && shown.stored().rows.empty() ? WorkbenchText::noRows : "";
    m_view.canClear = canClear();
    m_view.reading = m_imports.reading();
    m_view.exporting = m_exporting;
    m_view.progress = m_imports.progress();
    m_view.queuedImports = m_imports.waiting();

    const bool qbo = isOFXFormat(m_format);
    // The flags say which form fields the chosen format uses. The account ID is hidden while
    // masked because the export writes a fixed redacted value instead.
    m_view.form = ExportFormView{
        .accountType = qbo || m_format == ExportFormat::qif,
        .accountID = qbo && !m_masked,
        .bankID = qbo && m_accountType != BankAccountType::creditCard,
        .currency = qbo,
        .bid = needsIntuitSettings(m_format),
        .institution = qbo,
        .sharingNote = m_masked,
        .dateForm = m_format == ExportFormat::qboCSV3 || m_format == ExportFormat::qboCSV4 ||
                    m_format == ExportFormat::qif,
        .encoding = m_format == ExportFormat::qif,
    };
}

// Unlike assign, a new selection refills the form's entries from the statement.
void Workbench::setSelected(int64_t selected)
{
    // Writing the same value again must not overwrite what the user typed.
    if (selected == m_selected)
        return;
    m_selected = selected;
    syncFromSelection();
    changed(rows);
}

// The what flags name the parts of the view to rebuild after the field changes.
template <typename T> void Workbench::assign(T &field, T value, unsigned what)
{
    // Writing an equal value is no change and redraws nothing.
    if (field == value)
        return;
    field = std::move(value);
    changed(what);
}

void Workbench::setInvert(bool invert)
{
    assign(m_invert, invert);
}
void Workbench::setDateOrder(DateOrder order)
{
    assign(m_dateOrder, order);
}
void Workbench::setLeniency(Leniency leniency)
{
    assign(m_leniency, leniency);
}
void Workbench::setMasked(bool masked)
{
    // The titles are rebuilt because the picker shows them masked. The rows are not refiltered.
    assign(m_masked, masked, redaction | titles);
}
void Workbench::setRemoveExact(bool on)
{
    assign(m_removeExact, on, rows);
}
void Workbench::setRemoveUnreferenced(bool on)
{
    assign(m_removeUnreferenced, on, rows);
}
void Workbench::setOpening(std::string text)
{
    assign(m_opening, std::move(text));
}
void Workbench::setClosing(std::string text)
{
    assign(m_closing, std::move(text));
}
void Workbench::setAccountID(std::string text)
{
    assign(m_accountID, std::move(text));
}
void Workbench::setBankID(std::string text)
{
    assign(m_bankID, std::move(text));
}
void Workbench::setCurrency(std::string text)
{
    assign(m_currency, std::move(text));
}
void Workbench::setBid(std::string text)
{
    assign(m_bid, std::move(text));
}
void Workbench::setInstitution(std::string text)
{
    assign(m_institution, std::move(text));
}
void Workbench::setAccountType(BankAccountType type)
{
    assign(m_accountType, type);
}
void Workbench::setFormat(ExportFormat format)
{
    assign(m_format, format);
}
void Workbench::setRangeFrom(std::string text)
{
    // A range edit refilters the rows, but a side that is not a full date yet leaves that side
    // open.
    assign(m_rangeFrom, std::move(text), rows);
}
void Workbench::setRangeTo(std::string text)
{
    assign(m_rangeTo, std::move(text), rows);
}
void Workbench::setCombine(bool on)
{
    if (on == m_combine)
        return;
    m_combine = on;
    // The balances of the combined statement differ from those of the one selected.
    syncFromSelection();
    changed(rows);
}
void Workbench::setSplitLimit(SplitLimit limit)
{
    assign(m_splitLimit, limit);
}
void Workbench::setDateForm(DateForm form)
{
    assign(m_choices.dateForm, form);
}
void Workbench::setWindows1252(bool on)
{
    assign(m_choices.windows1252, on);
}

void Workbench::handlePickedFiles(const std::optional<std::vector<std::filesystem::path>> &result)
{
    // An empty optional means the picker itself failed. An empty list means nothing was picked,
    // and nothing changes.
    if (!result) {
        m_status = WorkbenchText::pickerFailed;
        m_statusKind = StatusKind::pickerFailed;
        changed(other);
        return;
    }
    if (!result->empty())
        beginImport(*result);
}

bool Workbench::handleDrop(const std::vector<std::filesystem::path> &locations)
{
    // The return value says whether the drop was taken.
    if (locations.empty())
        return false;
    beginImport(locations);
    return true;
}

void Workbench::beginImport(std::vector<std::filesystem::path> locations)
{
    // The options are fixed when the files arrive; changing them later affects later imports.
    m_imports.submit(ImportBatch{std::move(locations), ReadOptions{.dateOrder = m_dateOrder,
                                                                   .invert = m_invert,
                                                                   .leniency = m_leniency,
                                                                   .encoding = m_encoding,
                                                                   .profiles = m_profiles,
                                                                   .profile = m_profile}});
    // The view is refreshed so it shows the batch as reading or queued.
    changed(other);
}

void Workbench::rereadStatement(std::size_t index, ReadOptions options)
{
    // A statement with no file cannot be read again.
    if (index >= m_statements.size() || m_statements[index]->file.empty())
        return;
    // The options are the caller's, not the form's. The batch carries the statement to replace,
    // which reaches the outcome as replacing.
    m_imports.submit(ImportBatch{{m_statements[index]->file}, std::move(options), m_statements[index]});
    changed(other);
}

void Workbench::cancelImport()
{
    // With nothing reading, the status stays as it is.
    if (!m_imports.reading())
        return;
    m_imports.cancel();
    m_status = WorkbenchText::importCancelled;
    m_statusKind = StatusKind::importCancelled;
    changed(other);
}

void Workbench::finishImport(std::vector<Statement> loaded, std::vector<FileFailure> failures)
{
    // These statements skip the import runner, so m_importedFiles keeps its last value.
    std::vector<std::shared_ptr<const ImportedStatement>> imported;
    imported.reserve(loaded.size());
    for (Statement &statement : loaded)
        imported.push_back(std::make_shared<const ImportedStatement>(std::move(statement)));
    applyImport(std::move(imported), std::move(failures));
}

void Workbench::applyImport(std::vector<std::shared_ptr<const ImportedStatement>> loaded,
                            std::vector<FileFailure> failures)
{
    const std::size_t before = m_statements.size();
    // A file read again gives the statements already open: they are left out, and said so.
    m_skippedFiles.clear();
    for (std::shared_ptr<const ImportedStatement> &statement : loaded) {
        // m_statements grows inside this loop, so a statement repeated within one batch is skipped
        // as well. Each file name is listed once.
        if (isOpen(m_statements, *statement)) {
            const std::string name = statement->file.filename().string();
            if (std::ranges::find(m_skippedFiles, name) == m_skippedFiles.end())
                m_skippedFiles.push_back(name);
            continue;
        }
        m_statements.push_back(std::move(statement));
    }
    // The first new statement is shown, and fills the form.
    if (m_statements.size() > before) {
        // The first new statement is at the old size, because new statements are only appended.
        m_selected = static_cast<int64_t>(before);
        syncFromSelection();
    }

    // When any file failed, the status lists the failures and not the count.
    if (!failures.empty()) {
        std::string joined;
        for (const FileFailure &failure : failures) {
            if (!joined.empty())
                joined += ' ';
            joined += failureText(failure);
        }
        m_status = std::move(joined);
    } else {
        m_status = std::to_string(m_statements.size()) + " statement(s) loaded";
    }
    for (const std::string &name : m_skippedFiles)
        m_status += " " + alreadyOpenText(name);
    m_statusKind = StatusKind::imported;
    m_importErrors = std::move(failures);
    // The next queued batch starts only after this one is in the list, so its duplicates are
    // checked against it.
    m_imports.startNext();
    changed(rows | titles);
}

// The bank ID goes with the statements, but the BID, institution, currency and format stay for the
// next file.
void Workbench::clearStatements()
{
    m_statements.clear();
    m_combined.reset();
    // 0 with an empty list leaves hasSelection false.
    m_selected = 0;
    m_status.clear();
    m_statusKind = StatusKind::none;
    m_opening.clear();
    m_closing.clear();
    m_accountID.clear();
    m_bankID.clear();
    m_filledOpening.clear();
    m_filledClosing.clear();
    m_filledAccountID.clear();
    m_importErrors.clear();
    m_skippedFiles.clear();
    changed(rows | titles);
}

void Workbench::closeStatement(std::size_t index)
{
    if (index >= m_statements.size())
        return;
    m_statements.erase(m_statements.begin() + static_cast<std::ptrdiff_t>(index));
    const auto closed = static_cast<int64_t>(index);
    // With no statement left, the entries that came from a statement are cleared.
    if (m_statements.empty()) {
        m_selected = 0;
        m_opening.clear();
        m_closing.clear();
        m_accountID.clear();
        m_filledOpening.clear();
        m_filledClosing.clear();
        m_filledAccountID.clear();
    } else if (m_selected > closed) {
        // The same statement stays selected at its new place.
        --m_selected;
    } else if (m_selected == closed) {
        // The next one takes the closed one's place, or the one before when it was the last.
        m_selected = std::min<int64_t>(closed, static_cast<int64_t>(m_statements.size()) - 1);
        syncFromSelection();
    }
    changed(rows | titles);
}

bool Workbench::clearDiscardsEntries() const
{
    // The balances and account ID count as discarded only when they differ from what the statement
    // filled in. Any bank ID counts, because nothing fills it from a statement.
    return !m_statements.empty() && (m_opening != m_filledOpening || m_closing != m_filledClosing ||
                                     m_accountID != m_filledAccountID || !m_bankID.empty());
}

bool Workbench::quitDiscardsEntries() const
{
    // Quitting also loses the BID and institution, which clearing keeps.
    return clearDiscardsEntries() || !m_bid.empty() || !m_institution.empty();
}

void Workbench::syncFromSelection()
{
    if (!hasSelection())
        return;
    // While combining, the entries come from the merged statement's balances, not the selected
    // one's.
    const Statement &statement = shownSource()->statement;
    m_opening = statement.opening ? OstrelValue::formatCents(*statement.opening) : std::string();
    m_closing = statement.closing ? OstrelValue::formatCents(*statement.closing) : std::string();
    // As banks print it, an IBAN has spaces that the account ID must not.
    m_accountID = withoutSpaces(statement.account);
    m_currency = statement.currency.empty() ? std::string("USD") : statement.currency;
    // These copies let clearDiscardsEntries tell typed entries from filled ones.
    m_filledOpening = m_opening;
    m_filledClosing = m_closing;
    m_filledAccountID = m_accountID;
    if (m_rememberFolder.empty() || statement.account.empty())
        return;
    // Settings remembered for the account fill only the fields they have a value for. A format or
    // account type that does not parse is ignored.
    if (const std::optional<RememberedExport> remembered =
            CSVProfiles::rememberedExport(m_rememberFolder, statement.account)) {
        const auto fill = [](std::string &field, const std::string &value) {
            if (!value.empty())
                field = value;
        };
        fill(m_bankID, remembered->bankID);
        fill(m_bid, remembered->intuBID);
        fill(m_institution, remembered->institution);
        fill(m_currency, remembered->currency);
        if (const std::optional<ExportFormat> format = exportFormatFromRawValue(remembered->format))
            m_format = *format;
        if (const std::optional<BankAccountType> type = bankAccountTypeFromRawValue(remembered->accountType))
            m_accountType = *type;
        // Settings found once are saved again after each written export.
        m_remember = true;
    }
}

std::string Workbench::creditsLine(const Reconciliation &reconciliation)
{
    return "Credits " + OstrelValue::formatCents(reconciliation.credit) + " \u00B7 Debits " +
           OstrelValue::formatCents(reconciliation.debit);
}

Workbench::Verdict Workbench::verdict(const Reconciliation &reconciliation)
{
    // Without a variance, at least one balance is missing.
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
    // Nothing else is trimmed or checked here: the writer applies the settings rules.
    return QBOSettings{
        .bankID = m_masked ? "REDACTED" : withoutSpaces(m_bankID),
        .accountID = m_masked ? "REDACTED" : withoutSpaces(m_accountID),
        .currency = OstrelText::upper(m_currency),
        .intubid = m_bid,
        .institution = m_masked ? "Redacted" : m_institution,
        .type = m_accountType,
    };
}

std::string Workbench::suggestedFileName() const
{
    std::string name = m_masked ? "statement-redacted" : "statement";
    const ShownStatement &shown = m_view.shown;
    // The account is used only when unmasked, so a redacted export never carries it in its name.
    if (shown && !m_masked && !shown.stored().account.empty()) {
        // Characters that file systems or dialogs refuse become hyphens.
        name.clear();
        for (char c : withoutSpaces(shown.stored().account))
            name += std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos && c >= ' ' ? c : '-';
    }
    if (shown && !shown.empty()) {
        // Plain string comparison orders canonical ISO dates correctly. If either extreme is not
        // such a date, the name gets no date part.
        std::string first = std::string(shown.date(0)), last = first;
        for (std::size_t i = 1; i < shown.size(); ++i) {
            const std::string_view date = shown.date(i);
            if (date < first)
                first = date;
            if (date > last)
                last = date;
        }
        if (StatementExportDetail::isCanonicalISODate(first) &&
            StatementExportDetail::isCanonicalISODate(last)) {
            // Dates in one month add that month (year-month). Otherwise both dates are added,
            // joined by "-to-".
            if (first.substr(0, 7) == last.substr(0, 7))
                name += "-" + first.substr(0, 7);
            else
                name += "-" + first + "-to-" + last;
        }
    }
    return name + "." + std::string(fileExtension(m_format));
}

std::string Workbench::withoutSpaces(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // No-break spaces (U+00A0, U+202F) come with text copied from a statement.
        if (text.compare(i, 2, "\u00A0") == 0) {
            ++i;
            continue;
        }
        if (text.compare(i, 3, "\u202F") == 0) {
            i += 2;
            continue;
        }
        // Only spaces and tabs are dropped; other characters are kept as they are.
        if (text[i] != ' ' && text[i] != '\t')
            result += text[i];
    }
    return result;
}

ExportRequest Workbench::exportRequest() const
{
    // The request copies the shown statement and the current settings.
    return ExportRequest{.shown = m_view.shown,
                         .format = m_format,
                         .settings = exportSettings(),
                         .choices = m_choices,
                         .limit = m_splitLimit};
}

void Workbench::exportShown(SaveDialog &dialog, FileWriter &writer)
{
    if (!m_view.canExport)
        return;
    // The statement and the settings of the moment of the press; later edits do not reach it.
    auto request = std::make_shared<const ExportRequest>(exportRequest());
    // A refusal is known before the dialog opens, so nobody chooses a place for nothing.
    if (ExportJob::refusedBeforeRender(*request)) {
        ExportJob::Rendered refused = ExportJob::render(*request);
        if (refused.failure) {
            endExport(std::move(*refused.failure));
            return;
        }
    }
    // The render runs on the worker while the dialog is open; whichever ends last writes.
    struct Pending {
        std::optional<ExportJob::Rendered> rendered;
        std::optional<std::filesystem::path> location;
        bool asked = false;  // the dialog has closed
        bool ended = false;
    };
    auto pending = std::make_shared<Pending>();
    const auto finish = [this, pending, &writer, rows = m_view.shown.size()] {
        // Runs once. It needs the render, and before the dialog closes only a render failure may
        // end the export.
        if (pending->ended || !pending->rendered || (!pending->asked && !pending->rendered->failure))
            return;
        pending->ended = true;
        if (pending->rendered->failure) {
            endExport(std::move(*pending->rendered->failure));
            return;
        }
        if (!pending->location) {
            endExport(ExportOutcome{ExportOutcome::Kind::cancelled, {}});
            return;
        }
        // The write stays on this thread: the writer belongs to the caller, who may be gone
        // by the time a worker would finish with it.
        const char *home = std::getenv("HOME");
        ExportOutcome outcome =
            ExportJob::write(*pending->rendered, *pending->location, writer, rows,
                             home ? std::filesystem::path(home) : std::filesystem::path());
        // A note that the settings could not be remembered is appended to the written message.
        if (outcome.kind == ExportOutcome::Kind::written)
            outcome.message += rememberSettings();
        endExport(std::move(outcome));
    };
    m_exporting = true;
    changed(other);
    auto result = std::make_shared<ExportJob::Rendered>();
    // With the in-place runner, the render and its completion finish before run returns, so a
    // failure can already have ended the export here.
    m_exportRunner->run([result, request] { *result = ExportJob::render(*request); },
                        [pending, result, finish] {
                            pending->rendered = std::move(*result);
                            finish();
                        });
    if (pending->ended)
        return;  // refused while rendering in place: no dialog
    // The dialog opens in the folder used last in this run.
    std::string suggested = suggestedFileName();
    if (!m_lastExportFolder.empty())
        suggested = (m_lastExportFolder / suggested).string();
    try {
        pending->location = dialog.chooseLocation(suggested, fileExtension(request->format));
    } catch (const std::exception &) {
        // The toolkit's dialog failed to open: nothing was chosen, nothing is written.
        pending->ended = true;
        endExport(ExportOutcome{ExportOutcome::Kind::failed, WorkbenchText::saveFailed});
        return;
    }
    pending->asked = true;
    // With a location chosen but the render still running, finish below returns, and the render's
    // completion does the write.
    if (!pending->location && !pending->ended) {
        // A render still running is dropped when it ends.
        pending->ended = true;
        endExport(ExportOutcome{ExportOutcome::Kind::cancelled, {}});
        return;
    }
    finish();
}

std::string Workbench::rememberSettings()
{
    // The settings are kept only when the user asked; a failure to keep them never undoes
    // the export, but the status says so.
    if (!m_remember || m_rememberFolder.empty() || m_accountID.empty())
        return {};
    try {
        CSVProfiles::rememberExport({.account = m_accountID,
                                     .format = std::string(rawValue(m_format)),
                                     .accountType = std::string(rawValue(m_accountType)),
                                     .bankID = m_bankID,
                                     .intuBID = m_bid,
                                     .institution = m_institution,
                                     .currency = m_currency},
                                    m_rememberFolder);
    } catch (const std::exception &) {
        // The file system's errors, ours, and the JSON writer's own: each leaves the export
        // written and the settings as they were.
        return " " + std::string(WorkbenchText::notRemembered);
    }
    return {};
}

void Workbench::endExport(ExportOutcome outcome)
{
    m_exporting = false;
    // The next dialog opens in the folder of the last written file.
    if (outcome.kind == ExportOutcome::Kind::written)
        m_lastExportFolder = outcome.location.parent_path();
    // A cancelled dialog leaves the status as it was.
    if (outcome.kind != ExportOutcome::Kind::cancelled) {
        m_status = outcome.message;
        m_statusKind = statusKindOf(outcome.kind);
    }
    // Every outcome is kept, the cancelled one included.
    m_lastExport = std::move(outcome);
    changed(other);
}
