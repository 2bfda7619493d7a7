#include "app/workbench.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <thread>

#include "app/save_failure.h"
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

constexpr std::string_view redactedDescription = "Redacted transaction";

// Which refusal a failed render is, from the rules the render applies in its order: the rows
// and their dates first, then the QBO settings. Runs only when a render failed.
ExportOutcome::Kind refusalKind(const Statement &statement, ExportFormat format, const QBOSettings &settings)
{
    if (!isOFXFormat(format))
        return ExportOutcome::Kind::refused;
    const bool datesPass =
        !statement.rows.empty() && std::ranges::all_of(statement.rows, [](const BankRow &row) {
            return StatementExportDetail::isCanonicalISODate(row.date);
        });
    const bool settingsPass = needsIntuitSettings(format) ? qboSettingsAreValid(settings, statement)
                                                          : ofxSettingsAreValid(settings, statement);
    return datesPass && !settingsPass ? ExportOutcome::Kind::settingsInvalid : ExportOutcome::Kind::refused;
}

// Writes every part under a temporary name beside its place, then moves them into place:
// a failure part way removes what was written and leaves every earlier file as it was.
void writeParts(FileWriter &writer, const std::filesystem::path &chosen,
                const std::vector<std::string> &parts)
{
    std::vector<std::filesystem::path> temporary;
    const auto removeTemporary = [&] {
        for (const std::filesystem::path &path : temporary) {
            try {
                writer.remove(path);
            } catch (...) {
                // What cannot be removed stays hidden under its temporary name.
            }
        }
    };
    try {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::filesystem::path place = partLocation(chosen, i + 1);
            std::filesystem::path hidden =
                place.parent_path() / ("." + place.filename().string() + ".partial");
            temporary.push_back(hidden);
            writer.write(hidden, parts[i]);
        }
        for (std::size_t i = 0; i < parts.size(); ++i)
            writer.move(temporary[i], partLocation(chosen, i + 1));
    } catch (...) {
        removeTemporary();
        throw;
    }
}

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
    if (statement.file.empty())
        return false;
    const Statement &read = statement.statement;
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

ImportedStatement::ImportedStatement(Statement read, std::filesystem::path from)
    : statement(std::move(read)), file(std::move(from))
{
    const std::vector<BankRow> &rows = statement.rows;
    digests.resize(rows.size());
    const auto digestRows = [this, &rows](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            digests[i] = ReviewText::fingerprintBytes(rows[i]);
    };
    // Each digest depends on its own row alone, so a large statement is worked out in two
    // halves at once with the same result as in one pass.
    constexpr std::size_t splitAbove = 20'000;
    std::size_t done = 0;
    if (rows.size() > splitAbove) {
        const std::size_t half = rows.size() / 2;
        std::jthread second;
        try {
            second = std::jthread(digestRows, half, rows.size());
        } catch (const std::system_error &) {
            // No second thread to be had: one pass below.
        }
        if (second.joinable()) {
            digestRows(0, half);
            second.join();
            done = rows.size();
        }
    }
    if (done < rows.size())
        digestRows(0, rows.size());
    repeats = repeatMarks(statement, digests);
    balancesProveRows = balancesAccountForRows(statement);
}

ShownStatement::ShownStatement(std::shared_ptr<const ImportedStatement> source,
                               std::shared_ptr<const std::vector<uint32_t>> kept, bool redacted,
                               std::optional<int64_t> opening, std::optional<int64_t> closing,
                               std::shared_ptr<const std::vector<std::string>> warnings)
    : m_source(std::move(source)), m_kept(std::move(kept)), m_redacted(redacted), m_opening(opening),
      m_closing(closing), m_warnings(std::move(warnings))
{
}

std::string_view ShownStatement::description(std::size_t index) const
{
    return m_redacted ? redactedDescription : std::string_view(stored(index).description);
}

std::string_view ShownStatement::reference(std::size_t index) const
{
    return m_redacted ? std::string_view() : std::string_view(stored(index).reference);
}

BankRow ShownStatement::row(std::size_t index) const
{
    const BankRow &row = stored(index);
    if (m_redacted)
        return BankRow(row.date, std::string(redactedDescription), row.cents);
    return row;
}

std::string_view ShownStatement::account() const
{
    return m_redacted ? std::string_view("REDACTED") : std::string_view(m_source->statement.account);
}

Statement ShownStatement::statement() const
{
    const Statement &stored = m_source->statement;
    Statement result{.account = std::string(account()),
                     .currency = stored.currency,
                     .opening = m_opening,
                     .closing = m_closing,
                     .warnings = warnings()};
    result.rows.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        result.rows.push_back(row(i));
    return result;
}

std::vector<std::array<unsigned char, 12>> ShownStatement::digests() const
{
    std::vector<std::array<unsigned char, 12>> result;
    if (m_redacted)
        return result;
    result.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        result.push_back(m_source->digests[storedIndex(i)]);
    return result;
}

Workbench::Workbench(ImportRunner &importRunner, ExportRunner *exportRunner)
    : m_importRunner(importRunner), m_exportRunner(exportRunner ? exportRunner : &m_inPlace)
{
    changed(rows | titles);
}

void Workbench::changed(unsigned what)
{
    if (what & (rows | redaction))
        deriveRows(what & rows);
    if (what & titles) {
        m_view.titles.clear();
        m_view.titles.reserve(m_statements.size());
        for (std::size_t i = 0; i < m_statements.size(); ++i)
            m_view.titles.push_back(statementTitle(i));
    }
    deriveRest();
    if (m_changed)
        m_changed();
}

bool Workbench::hasSelection() const
{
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
    const std::shared_ptr<const ImportedStatement> &selected =
        m_statements[static_cast<std::size_t>(m_selected)];
    if (!m_combine)
        return selected;
    if (m_combined && m_combinedCount == m_statements.size() && m_combinedSelection == m_selected)
        return m_combined;
    std::vector<NamedStatement> group;
    for (std::size_t i = 0; i < m_statements.size(); ++i) {
        const Statement &statement = m_statements[i]->statement;
        if (statement.account == selected->statement.account &&
            statement.currency == selected->statement.currency)
            group.push_back(NamedStatement{&statement, "Statement " + std::to_string(i + 1)});
    }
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
        if (dropped > 0) {
            kept = std::make_shared<std::vector<uint32_t>>();
            kept->reserve(repeats.size() - dropped);
            for (std::size_t i = 0; i < repeats.size(); ++i) {
                if ((repeats[i] & drop) == 0)
                    kept->push_back(static_cast<uint32_t>(i));
            }
        }
        m_keptByOptions = kept ? kept->size() : repeats.size();
        m_rangeBefore = 0;
        m_rangeAfter = 0;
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
    if (fresh || !m_view.shown || m_view.shown.redacted() != m_masked)
        ++m_view.rowsRevision;
    m_view.shown =
        ShownStatement(m_shownSource, m_kept, m_masked, std::nullopt, std::nullopt, m_shownWarnings);
    m_view.shown.m_drop = m_shownDrop;
    m_view.shown.m_range = m_shownRange;
}

void Workbench::deriveRest()
{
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
    if (shown && m_rowTotals) {
        try {
            m_view.reconciliation = withBalances(*m_rowTotals, rangeOpening, rangeClosing);
        } catch (const OstrelError &) {
        }
    }
    m_view.skippedRowCount = shown ? shown.stored().rows.size() - m_keptByOptions : 0;
    m_view.rangeEntryInvalid =
        (!m_rangeFrom.empty() && !StatementExportDetail::isCanonicalISODate(m_rangeFrom)) ||
        (!m_rangeTo.empty() && !StatementExportDetail::isCanonicalISODate(m_rangeTo));
    m_view.combined = shown && m_combine && hasSelection() &&
                      m_shownSource != m_statements[static_cast<std::size_t>(m_selected)];
    m_view.canExport = shown && !shown.empty() && !m_exporting && !m_view.rangeEntryInvalid;
    m_view.exportBlocked = shown && shown.stored().rows.empty() ? WorkbenchText::noRows : "";
    m_view.canClear = canClear();
    m_view.reading = m_reading;
    m_view.exporting = m_exporting;
    m_view.progress = m_progress;
    m_view.queuedImports = m_queue.size();

    const bool qbo = isOFXFormat(m_format);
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

void Workbench::setSelected(int64_t selected)
{
    // Writing the same value again must not overwrite what the user typed.
    if (selected == m_selected)
        return;
    m_selected = selected;
    syncFromSelection();
    changed(rows);
}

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
    if (locations.empty())
        return false;
    beginImport(locations);
    return true;
}

void Workbench::beginImport(std::vector<std::filesystem::path> locations)
{
    // The options are fixed when the files arrive; changing them later affects later imports.
    ImportBatch batch{std::move(locations), ReadOptions{.dateOrder = m_dateOrder,
                                                        .invert = m_invert,
                                                        .leniency = m_leniency,
                                                        .encoding = m_encoding,
                                                        .profiles = m_profiles,
                                                        .profile = m_profile}};
    if (m_reading) {
        // Files that arrive during an import wait for it rather than being lost.
        m_queue.push_back(std::move(batch));
        changed(other);
        return;
    }
    startImport(std::move(batch));
    changed(other);
}

void Workbench::startImport(ImportBatch batch)
{
    struct Outcome {
        std::vector<std::shared_ptr<const ImportedStatement>> statements;
        std::vector<FileFailure> errors;
    };
    m_reading = true;
    m_progress.reset();
    const uint64_t number = ++m_importNumber;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    m_importStop = stop;
    auto outcome = std::make_shared<Outcome>();
    auto files = std::make_shared<const std::vector<std::filesystem::path>>(std::move(batch.locations));

    ImportRunner &runner = m_importRunner;
    // The job gets copies of everything it reads and touches no Workbench state: progress
    // reaches the Workbench through the runner, on the Workbench's thread.
    auto job = [this, &runner, number, stop, outcome, files, options = std::move(batch.options)] {
        for (std::size_t i = 0; i < files->size(); ++i) {
            if (stop->load())
                return;
            ImportProgress progress{(*files)[i].filename().string(), i + 1, files->size()};
            runner.post([this, number, progress = std::move(progress)] {
                if (number != m_importNumber || !m_reading)
                    return;
                m_progress = progress;
                changed(other);
            });
            ReadOptions stoppable = options;
            stoppable.stop = stop.get();
            ImportResult result = loadStatements({(*files)[i]}, stoppable);
            std::error_code ignored;
            std::filesystem::path file = std::filesystem::weakly_canonical((*files)[i], ignored);
            if (file.empty())
                file = (*files)[i];
            for (Statement &statement : result.statements)
                outcome->statements.push_back(
                    std::make_shared<const ImportedStatement>(std::move(statement), file));
            // The intake numbered the file 1 of 1; its place is i + 1 of the whole import.
            for (FileFailure &failure : result.errors) {
                failure.index = i + 1;
                outcome->errors.push_back(std::move(failure));
            }
        }
    };
    auto done = [this, number, outcome, files] {
        // A cancelled import's result is dropped.
        if (number != m_importNumber || !m_reading)
            return;
        m_importedFiles = *files;
        applyImport(std::move(outcome->statements), std::move(outcome->errors));
    };
    runner.run(std::move(job), std::move(done));
}

void Workbench::cancelImport()
{
    if (!m_reading)
        return;
    m_importStop->store(true);
    ++m_importNumber;
    m_reading = false;
    m_progress.reset();
    m_queue.clear();
    changed(other);
}

void Workbench::finishImport(std::vector<Statement> loaded, std::vector<FileFailure> failures)
{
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
        m_selected = static_cast<int64_t>(before);
        syncFromSelection();
    }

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
    m_reading = false;
    m_progress.reset();
    if (!m_queue.empty()) {
        ImportBatch next = std::move(m_queue.front());
        m_queue.pop_front();
        startImport(std::move(next));
    }
    changed(rows | titles);
}

void Workbench::clearStatements()
{
    m_statements.clear();
    m_combined.reset();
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
    return !m_statements.empty() && (m_opening != m_filledOpening || m_closing != m_filledClosing ||
                                     m_accountID != m_filledAccountID || !m_bankID.empty());
}

bool Workbench::quitDiscardsEntries() const
{
    return clearDiscardsEntries() || !m_bid.empty() || !m_institution.empty();
}

void Workbench::syncFromSelection()
{
    if (!hasSelection())
        return;
    const Statement &statement = shownSource()->statement;
    m_opening = statement.opening ? OstrelValue::formatCents(*statement.opening) : std::string();
    m_closing = statement.closing ? OstrelValue::formatCents(*statement.closing) : std::string();
    // As banks print it, an IBAN has spaces that the account ID must not.
    m_accountID = withoutSpaces(statement.account);
    m_currency = statement.currency.empty() ? std::string("USD") : statement.currency;
    m_filledOpening = m_opening;
    m_filledClosing = m_closing;
    m_filledAccountID = m_accountID;
    if (m_rememberFolder.empty() || statement.account.empty())
        return;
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
        m_remember = true;
    }
}

std::string Workbench::statementTitle(std::size_t index) const
{
    std::string title = "Statement " + std::to_string(index + 1);
    if (!m_masked && index < m_statements.size() && !m_statements[index]->statement.account.empty())
        title += " \u00B7 " + m_statements[index]->statement.account;
    return title;
}

std::optional<Statement> Workbench::shownStatement() const
{
    if (!m_view.shown)
        return std::nullopt;
    return m_view.shown.statement();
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
    if (shown && !m_masked && !shown.stored().account.empty()) {
        // Characters that file systems or dialogs refuse become hyphens.
        name.clear();
        for (char c : withoutSpaces(shown.stored().account))
            name += std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos && c >= ' ' ? c : '-';
    }
    if (shown && !shown.empty()) {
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
        if (text[i] != ' ' && text[i] != '\t')
            result += text[i];
    }
    return result;
}

std::string Workbench::exportedText(std::size_t rows, const std::filesystem::path &location,
                                    const std::filesystem::path &home)
{
    std::string where = location.string();
    const std::string homeText = home.string();
    if (!homeText.empty() && homeText != "/" && where.starts_with(homeText) &&
        (where.size() == homeText.size() || where[homeText.size()] == '/'))
        where = "~" + where.substr(homeText.size());
    return "Exported " + std::to_string(rows) + (rows == 1 ? " row to " : " rows to ") + where + ".";
}

void Workbench::exportShown(SaveDialog &dialog, FileWriter &writer)
{
    if (!m_view.canExport)
        return;
    struct Rendered {
        std::vector<std::string> parts;
        std::optional<ExportOutcome> failure;
    };
    auto rendered = std::make_shared<Rendered>();
    // The statement and the settings of the moment of the press; later edits do not reach it.
    auto job = [rendered, shown = m_view.shown, format = m_format, settings = exportSettings(),
                choices = m_choices, limit = m_splitLimit] {
        try {
            if (limit.none()) {
                rendered->parts.push_back(
                    StatementExport::render(shown.statement(), format, settings, shown.digests(), choices));
            } else {
                rendered->parts =
                    renderSplit(shown.statement(), format, settings, shown.digests(), choices, limit);
            }
        } catch (const OstrelError &error) {
            rendered->failure = ExportOutcome{refusalKind(shown.statement(), format, settings), error.what()};
        } catch (...) {
            rendered->failure = ExportOutcome{ExportOutcome::Kind::failed, WorkbenchText::saveFailed};
        }
    };
    // The dialog opens only once the file is known to be writable as a whole.
    // The dialog opens in the folder used last in this run.
    std::string suggested = suggestedFileName();
    if (!m_lastExportFolder.empty())
        suggested = (m_lastExportFolder / suggested).string();
    auto done = [this, rendered, &dialog, &writer, name = std::move(suggested), rows = m_view.shown.size(),
                 extension = std::string(fileExtension(m_format))] {
        if (rendered->failure) {
            endExport(std::move(*rendered->failure));
            return;
        }
        std::optional<std::filesystem::path> location;
        try {
            location = dialog.chooseLocation(name, extension);
        } catch (...) {
            endExport(ExportOutcome{ExportOutcome::Kind::failed, WorkbenchText::saveFailed});
            return;
        }
        if (!location) {
            endExport(ExportOutcome{ExportOutcome::Kind::cancelled, {}});
            return;
        }
        // The write stays on this thread: the writer belongs to the caller, who may be gone
        // by the time a worker would finish with it.
        try {
            if (rendered->parts.size() == 1) {
                writer.write(*location, rendered->parts.front());
            } else {
                writeParts(writer, *location, rendered->parts);
            }
        } catch (const OstrelError &error) {
            endExport(ExportOutcome{ExportOutcome::Kind::refused, error.what()});
            return;
        } catch (const std::system_error &error) {
            endExport(ExportOutcome{ExportOutcome::Kind::failed, saveFailedText(error.code())});
            return;
        } catch (...) {
            endExport(ExportOutcome{ExportOutcome::Kind::failed, WorkbenchText::saveFailed});
            return;
        }
        // The settings are kept only when the user asked; a failure to keep them never undoes
        // the export, but the status says so.
        std::string notRemembered;
        if (m_remember && !m_rememberFolder.empty() && !m_accountID.empty()) {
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
                notRemembered = " " + std::string(WorkbenchText::notRemembered);
            }
        }
        if (rendered->parts.size() == 1) {
            const char *home = std::getenv("HOME");
            endExport(ExportOutcome{
                ExportOutcome::Kind::written,
                exportedText(rows, *location, home ? std::filesystem::path(home) : std::filesystem::path()) +
                    notRemembered,
                *location, rows});
        } else {
            endExport(ExportOutcome{ExportOutcome::Kind::written,
                                    "Statement exported as " + std::to_string(rendered->parts.size()) +
                                        " files, " + partLocation(*location, 1).filename().string() + " to " +
                                        partLocation(*location, rendered->parts.size()).filename().string() +
                                        "." + notRemembered,
                                    partLocation(*location, 1), rows});
        }
    };
    m_exporting = true;
    changed(other);
    m_exportRunner->run(std::move(job), std::move(done));
}

void Workbench::endExport(ExportOutcome outcome)
{
    m_exporting = false;
    if (outcome.kind == ExportOutcome::Kind::written)
        m_lastExportFolder = outcome.location.parent_path();
    // A cancelled dialog leaves the status as it was.
    if (outcome.kind != ExportOutcome::Kind::cancelled) {
        m_status = outcome.message;
        m_statusKind = statusKindOf(outcome.kind);
    }
    m_lastExport = std::move(outcome);
    changed(other);
}
