#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "app/form_rules.h"
#include "app/save_failure.h"
#include "app/workbench.h"
#include "export/statement_export.h"
#include "model/ostrel_error.h"
#include "review/review.h"
#include "review/review_text.h"
#include "support/scratch_folder.h"
#include "values/ostrel_value.h"

namespace fs = std::filesystem;

namespace {

// Holds each job until the test lets it run, as a worker thread would; updates a job posts
// wait for the test too, as they would wait for the event loop.
class HeldRunner : public BackgroundRunner {
public:
    // Nothing runs here, so a test can look at the Workbench while a job is in flight. calls
    // counts every start, so a second drop during a read can be shown to queue rather than start,
    // with calls staying at 1.
    void run(std::function<void()> job, std::function<void()> done) override
    {
        ++calls;
        m_jobs.push_back({std::move(job), std::move(done)});
    }
    // Posted updates wait in their own list and run only in deliver(), ahead of any completions.
    void post(std::function<void()> update) override { m_updates.push_back(std::move(update)); }
    // Runs the oldest job on its own; its completion and updates wait for deliver().
    void work()
    {
        // A job must be queued first, since front() on an empty deque is not allowed; pending()
        // reports whether one is waiting. The job body runs at once, but its completion is only
        // moved to m_finished.
        m_jobs.front().first();
        m_finished.push_back(std::move(m_jobs.front().second));
        m_jobs.pop_front();
    }
    // Hands the posted updates, then the completions, to the Workbench's thread.
    void deliver()
    {
        // std::exchange moves the list out and leaves an empty one, so an update that posts again
        // lands in a fresh list for a later deliver() instead of changing the vector being walked.
        for (auto &update : std::exchange(m_updates, {}))
            update();
        // Completions run after the updates, so the Workbench sees each progress step before the
        // result. A completion may start the next queued job through run(); that job waits in
        // m_jobs for the next work().
        for (auto &done : std::exchange(m_finished, {}))
            done();
    }
    // Delivers every pending update and completion, not only those of the job it just ran.
    void complete()
    {
        work();
        deliver();
    }
    bool pending() const { return !m_jobs.empty(); }

    // Every call to run() is counted, including jobs whose results are later dropped.
    int calls = 0;

private:
    // Each pair is a job and its completion, oldest first.
    std::deque<std::pair<std::function<void()>, std::function<void()>>> m_jobs;
    std::vector<std::function<void()>> m_updates;
    std::vector<std::function<void()>> m_finished;
};

// Returns the scripted answer; an empty answer stands for the user cancelling. opened counts how
// often the dialog appeared, so a test can prove that a refused export never shows it.
class ScriptedSaveDialog : public SaveDialog {
public:
    std::optional<fs::path> chooseLocation(const std::string &suggestedName,
                                           std::string_view extension) override
    {
        ++opened;
        // After the first export this holds a full path in the last export's folder, not just a
        // file name.
        lastName = suggestedName;
        lastExtension = std::string(extension);
        return answer;
    }
    std::optional<fs::path> answer;
    int opened = 0;
    std::string lastName;
    std::string lastExtension;
};

// Throws on every write so the export's failure path runs. The exception text never reaches the
// status line, which keeps only the general sentence.
class FailingWriter : public FileWriter {
public:
    void write(const fs::path &, const std::string &) override { throw std::runtime_error("disk full"); }
};

// Amounts are in cents, and std::nullopt means the statement states no such balance.
Statement statement(std::string account, std::optional<int64_t> opening, std::optional<int64_t> closing,
                    std::vector<BankRow> rows, std::string currency = "USD")
{
    return Statement{.account = std::move(account),
                     .currency = std::move(currency),
                     .opening = opening,
                     .closing = closing,
                     .rows = std::move(rows)};
}

// Opening 100.00, closing 130.00, +50.00 and -20.00.
Statement balancedStatement()
{
    // 10000 + 5000 - 2000 = 13000, so the rows account for both balances exactly.
    return statement(
        "12345678", 10000, 13000,
        {BankRow("2024-03-01", "Salary", 5000, "R1"), BankRow("2024-03-02", "Shop", -2000, "R2")});
}

using TestSupport::readFile;

// runner is declared before bench, so it is built before bench is constructed from it and
// destroyed after bench.
struct WorkbenchTest : ::testing::Test {
    HeldRunner runner;
    Workbench bench{runner};

    // Acts as an import's completion would, so no runner job is started and runner.calls does not
    // change.
    void load(std::vector<Statement> statements, std::vector<FileFailure> failures = {})
    {
        bench.finishImport(std::move(statements), std::move(failures));
    }
};

}  // namespace

TEST_F(WorkbenchTest, StartsFromTheInitialValues)
{
    EXPECT_TRUE(bench.statements().empty());
    EXPECT_EQ(bench.selected(), 0);
    EXPECT_FALSE(bench.reading() || bench.invert() || bench.masked());
    EXPECT_EQ(bench.dateOrder(), DateOrder::automatic);
    EXPECT_TRUE(bench.removeExact());
    EXPECT_FALSE(bench.removeUnreferenced());
    EXPECT_EQ(bench.currency(), "USD");
    EXPECT_EQ(bench.format(), ExportFormat::qboSGML);
    EXPECT_EQ(bench.accountType(), BankAccountType::checking);
    EXPECT_EQ(bench.status(), "");
    EXPECT_FALSE(bench.view().shown);
    EXPECT_FALSE(bench.canClear());
    EXPECT_FALSE(bench.view().canExport);
    EXPECT_FALSE(bench.view().shown);
}

// Traced: a is read day first with invert on, so 03/04/2024 becomes 2024-04-03 and -1.00 becomes
// +100 cents. b arrives after invert is switched off but still day first, giving 2024-04-03 and
// -200. c arrives after month first is chosen, giving 2024-03-04 and -300.
TEST_F(WorkbenchTest, ImportsReadOnTheRunnerOneAtATimeAndQueueFilesThatArriveMeanwhile)
{
    const TestSupport::ScratchFolder folder("workbench");
    // "03/04/2024" reads as 4 March month first and 3 April day first; --invert flips signs.
    const auto csv = [&](const std::string &name, const std::string &amount) {
        return folder.write(name, "Date,Description,Amount\n03/04/2024,Shop," + amount + "\n");
    };
    const fs::path a = csv("a.csv", "-1.00"), b = csv("b.csv", "-2.00"), c = csv("c.csv", "-3.00");
    const fs::path broken = folder.write("d.xlsx", "x");

    bench.setDateOrder(DateOrder::dayFirst);
    bench.setInvert(true);
    // An empty drop is refused and starts no job.
    EXPECT_FALSE(bench.handleDrop({}));
    EXPECT_EQ(runner.calls, 0);
    // broken is listed second, which is why its failure carries the number 2.
    EXPECT_TRUE(bench.handleDrop({a, broken}));
    EXPECT_TRUE(bench.reading() && bench.view().reading);
    EXPECT_FALSE(bench.canClear());

    // Files that arrive meanwhile wait, with the options of their arrival.
    bench.setInvert(false);
    EXPECT_TRUE(bench.handleDrop({b}));
    bench.setDateOrder(DateOrder::monthFirst);
    bench.handlePickedFiles(std::vector<fs::path>{c});
    // Both later arrivals wait in the queue, so only the first job has started.
    EXPECT_EQ(runner.calls, 1);
    EXPECT_EQ(bench.view().queuedImports, 2u);

    // The job reads off the Workbench's thread; progress and the result arrive on it.
    runner.work();
    // The job has run, but its result only lands on deliver().
    EXPECT_TRUE(bench.statements().empty());
    runner.deliver();
    EXPECT_EQ(bench.statements().size(), 1u);
    // Numbered across the whole import though each file is read alone.
    EXPECT_TRUE((bench.importErrors() ==
                 std::vector<FileFailure>{
                     {2, broken, {ProblemCode::unsupportedExtension, "Unsupported file extension."}}}));
    EXPECT_EQ(bench.status(), "File 2: Unsupported file extension.");
    EXPECT_EQ(bench.statusKind(), StatusKind::imported);
    EXPECT_EQ(bench.statements()[0].rows[0], BankRow("2024-04-03", "Shop", 100));
    // importedFiles lists the failed file as well as the one that was read.
    EXPECT_EQ(bench.importedFiles(), (std::vector<fs::path>{a, broken}));
    // The first queued import starts as the running one ends.
    EXPECT_TRUE(bench.reading());
    // Delivering the first completion started b's queued import, which makes the second call.
    EXPECT_EQ(runner.calls, 2);
    EXPECT_EQ(bench.view().queuedImports, 1u);

    // The first complete() finishes b and starts c; the second finishes c.
    runner.complete();
    runner.complete();
    EXPECT_FALSE(bench.reading());
    ASSERT_EQ(bench.statements().size(), 3u);
    EXPECT_EQ(bench.statements()[1].rows[0], BankRow("2024-04-03", "Shop", -200));
    EXPECT_EQ(bench.statements()[2].rows[0], BankRow("2024-03-04", "Shop", -300));
    // The last import's status counts the whole list, and the earlier failure message is no longer
    // shown.
    EXPECT_EQ(bench.status(), "3 statement(s) loaded");
    // Each import shows its first new statement.
    EXPECT_EQ(bench.selected(), 2);
    EXPECT_TRUE(bench.canClear());
}

TEST_F(WorkbenchTest, ProgressNamesTheFileBeingRead)
{
    const TestSupport::ScratchFolder folder("workbench");
    folder.write("one.csv", "Date,Amount\n2024-01-01,1.00\n");
    folder.write("two.csv", "Date,Amount\n2024-01-02,2.00\n");
    std::vector<std::optional<ImportProgress>> seen;
    // The handler records the progress shown at each notification, in order.
    bench.setChangeHandler([&] { seen.push_back(bench.view().progress); });
    bench.handleDrop({folder / "one.csv", folder / "two.csv"});
    runner.work();
    runner.deliver();
    // One notification per update: two files read, then the result.
    ASSERT_EQ(seen.size(), 4u);
    // This entry was recorded before anything was delivered, so it comes from the drop itself.
    EXPECT_FALSE(seen[0]);
    // Progress gives the file name, its 1-based position and the total: one.csv is 1 of 2.
    EXPECT_EQ(seen[1], (ImportProgress{"one.csv", 1, 2}));
    EXPECT_EQ(seen[2], (ImportProgress{"two.csv", 2, 2}));
    EXPECT_FALSE(seen[3]);
}

TEST_F(WorkbenchTest, RereadingAFileReplacesItsStatementInPlaceThroughTheImportQueue)
{
    const TestSupport::ScratchFolder folder("workbench");
    folder.write("a.csv", "Date,Amount\n2024-01-01,1.00\n");
    folder.write("b.csv", "Date,Amount\n2024-02-01,2.00\n");
    bench.handleDrop({folder / "a.csv", folder / "b.csv"});
    runner.complete();
    ASSERT_EQ(bench.statements().size(), 2u);

    // The file changed since; read again, it stays first in the list and is shown.
    folder.write("a.csv", "Date,Amount\n2024-01-01,1.00\n2024-01-02,3.00\n");
    // Selecting 1 first shows that a reread moves the selection back to the statement it replaced.
    bench.setSelected(1);
    bench.rereadStatement(0, ReadOptions{});
    EXPECT_TRUE(bench.reading());
    runner.complete();
    ASSERT_EQ(bench.statements().size(), 2u);
    EXPECT_EQ(bench.statements()[0].rows.size(), 2u);
    // b is still second, so the reread replaced the statement in place rather than appending it.
    EXPECT_EQ(bench.statements()[1].rows[0].date, "2024-02-01");
    EXPECT_EQ(bench.selected(), 0);
    EXPECT_FALSE(bench.reading());

    // Cancelled, it changes nothing; closed meanwhile, nothing is replaced and the queue goes on.
    folder.write("a.csv", "Date,Amount\n2024-01-05,5.00\n");
    // The file now has one row, but after the cancel the stored statement keeps its two rows.
    bench.rereadStatement(0, ReadOptions{});
    bench.cancelImport();
    runner.complete();
    EXPECT_EQ(bench.statements()[0].rows.size(), 2u);
    // The reread runs while b's drop waits behind it. Closing statement 0 before the reread
    // completes leaves nothing for it to replace.
    bench.rereadStatement(0, ReadOptions{});
    bench.handleDrop({folder / "b.csv"});
    bench.closeStatement(0);
    runner.complete();
    ASSERT_EQ(bench.statements().size(), 1u);
    EXPECT_EQ(bench.statements()[0].rows[0].date, "2024-02-01");
    EXPECT_TRUE(bench.reading());  // the queued import started
    runner.complete();
    // By the time the queued drop runs, b is the open statement, so it is skipped as already open.
    EXPECT_EQ(bench.skippedFiles(), std::vector<std::string>{"b.csv"});
}

TEST_F(WorkbenchTest, CancelEndsTheImportAndKeepsNothingOfIt)
{
    const TestSupport::ScratchFolder folder("workbench");
    folder.write("a.csv", "Date,Amount\n2024-01-01,1.00\n");
    bench.handleDrop({folder / "a.csv"});
    // The second drop waits in the queue; cancelling clears it together with the running import.
    bench.handleDrop({folder / "a.csv"});
    bench.cancelImport();
    EXPECT_FALSE(bench.reading());
    EXPECT_EQ(bench.view().queuedImports, 0u);
    EXPECT_FALSE(bench.canClear());
    EXPECT_EQ(bench.status(), "The import was cancelled; nothing of it was kept.");
    EXPECT_EQ(bench.statusKind(), StatusKind::importCancelled);
    // The job may still end on its thread; what it read is dropped.
    runner.complete();
    EXPECT_TRUE(bench.statements().empty());
    EXPECT_EQ(bench.statusKind(), StatusKind::importCancelled);
    // The queued drop never started, so calls is still 1.
    EXPECT_EQ(runner.calls, 1);

    // A new import runs as usual afterwards.
    bench.handleDrop({folder / "a.csv"});
    runner.complete();
    EXPECT_EQ(bench.statements().size(), 1u);
}

TEST_F(WorkbenchTest, PickerFailureOnlySetsTheStatus)
{
    // std::nullopt stands for a picker that failed, as opposed to an empty choice.
    bench.handlePickedFiles(std::nullopt);
    EXPECT_EQ(bench.status(), "The statements could not be opened.");
    EXPECT_FALSE(bench.reading());
    EXPECT_EQ(runner.calls, 0);
}

TEST_F(WorkbenchTest, LaterImportsAppendShowTheFirstNewStatementAndCountTheWholeList)
{
    // A's opening of 100 cents shows as "1.00". The missing closing and empty account show as
    // empty text.
    load({statement("A", 100, std::nullopt, {}), statement("", std::nullopt, 500, {}, "EUR")});
    EXPECT_EQ(bench.opening(), "1.00");
    EXPECT_EQ(bench.closing(), "");
    EXPECT_EQ(bench.accountID(), "A");

    bench.setSelected(1);
    EXPECT_EQ(bench.opening(), "");
    EXPECT_EQ(bench.closing(), "5.00");
    EXPECT_EQ(bench.accountID(), "");
    EXPECT_EQ(bench.currency(), "EUR");
    // This typed closing is replaced by the next import, whose first new statement C is then
    // shown: 2 cents shows as "0.02".
    bench.setClosing("7");

    load({statement("C", 1, 2, {}), statement("D", 1, 2, {}), statement("E", 1, 2, {})});
    EXPECT_EQ(bench.statements().size(), 5u);
    // Index 2 is C, the first of the three appended statements.
    EXPECT_EQ(bench.selected(), 2);
    EXPECT_EQ(bench.closing(), "0.02");
    EXPECT_EQ(bench.accountID(), "C");
    EXPECT_EQ(bench.statements()[4].account, "E");
    EXPECT_EQ(bench.status(), "5 statement(s) loaded");

    // A failed file shows only its message; the readable one is still appended.
    load({statement("F", 1, 2, {})},
         {{2, "f.doc", {ProblemCode::unsupportedExtension, "Unsupported file extension."}}});
    EXPECT_EQ(bench.statements().size(), 6u);
    EXPECT_EQ(bench.selected(), 5);
    EXPECT_EQ(bench.status(), "File 2: Unsupported file extension.");

    // An import that adds nothing leaves the selection and what was typed.
    bench.setClosing("9");
    load({}, {{1, "g.doc", {ProblemCode::unsupportedExtension, "Unsupported file extension."}}});
    EXPECT_EQ(bench.selected(), 5);
    EXPECT_EQ(bench.closing(), "9");
}

// A file already open is read but not added again, and the status says so; the same name
// with other content is another statement.
TEST_F(WorkbenchTest, ReimportOfAnOpenFileIsSkippedAndSaid)
{
    const TestSupport::ScratchFolder folder("workbench");
    const fs::path march = folder.write("march.csv", "Date,Description,Amount\n2024-03-01,Salary,50.00\n");
    const fs::path april = folder.write("april.csv", "Date,Description,Amount\n2024-04-01,Rent,-20.00\n");
    // march is listed twice; the second copy is read but not added, and sourcePosition 0 is its
    // place in this list.
    bench.beginImport({march, april, march});
    runner.complete();
    ASSERT_EQ(bench.statements().size(), 2u);
    EXPECT_EQ(bench.statements()[0].sourceFile, "march.csv");
    EXPECT_EQ(bench.statements()[0].sourcePosition, 0u);
    EXPECT_EQ(bench.skippedFiles(), std::vector<std::string>{"march.csv"});

    bench.setSelected(1);
    // The same file spelled through "." is still recognised as open. Nothing is added, so the
    // selection stays at 1.
    bench.beginImport({folder / "." / "april.csv"});
    runner.complete();
    EXPECT_EQ(bench.statements().size(), 2u);
    EXPECT_EQ(bench.selected(), 1);
    EXPECT_EQ(bench.skippedFiles(), std::vector<std::string>{"april.csv"});
    // The skip sentence follows the count of the whole list.
    EXPECT_EQ(bench.status(), "2 statement(s) loaded april.csv is open already and was not imported again.");

    // Same name, new content: the file now counts as another statement and is appended and shown
    // at 2.
    folder.write("april.csv", "Date,Description,Amount\n2024-04-01,Rent,-25.00\n");
    bench.beginImport({april});
    runner.complete();
    EXPECT_EQ(bench.statements().size(), 3u);
    EXPECT_EQ(bench.selected(), 2);
    EXPECT_TRUE(bench.skippedFiles().empty());
}

TEST_F(WorkbenchTest, ClosingAStatementShowsTheNextAndKeepsTheFailureList)
{
    load({statement("A", 100, 200, {}), statement("B", 300, 400, {}), statement("C", 500, 600, {})},
         {{4, "d.doc", {ProblemCode::unsupportedExtension, "Unsupported file extension."}}});
    bench.setSelected(1);
    // Closing the shown statement shows the one that moves into its place, C, with opening 500
    // cents as "5.00".
    bench.closeStatement(1);
    ASSERT_EQ(bench.statements().size(), 2u);
    EXPECT_EQ(bench.selected(), 1);
    EXPECT_EQ(bench.accountID(), "C");
    EXPECT_EQ(bench.opening(), "5.00");

    // Closing one before the selection keeps the same statement shown, and what was typed.
    bench.setClosing("1");
    // Closing an earlier statement moves the selection from 1 to 0, so C stays shown with its
    // typed closing.
    bench.closeStatement(0);
    EXPECT_EQ(bench.selected(), 0);
    EXPECT_EQ(bench.statements()[0].account, "C");
    EXPECT_EQ(bench.closing(), "1");

    // An out-of-range position leaves the list unchanged.
    bench.closeStatement(5);  // no such statement
    EXPECT_EQ(bench.statements().size(), 1u);
    bench.closeStatement(0);
    EXPECT_TRUE(bench.statements().empty());
    EXPECT_FALSE(bench.view().shown);
    EXPECT_EQ(bench.opening() + bench.closing() + bench.accountID(), "");
    // The failure list survives closing statements, and with no statement left the status shows
    // its message again.
    EXPECT_EQ(bench.importErrors().size(), 1u);
    EXPECT_EQ(bench.status(), "File 4: Unsupported file extension.");

    // Clear empties the failure list too.
    load({statement("E", 1, 2, {})},
         {{1, "e.doc", {ProblemCode::unsupportedExtension, "Unsupported file extension."}}});
    bench.clearStatements();
    EXPECT_TRUE(bench.importErrors().empty());
}

// Only what the user typed counts: balances and an account ID as filled in do not.
TEST_F(WorkbenchTest, ClearAndQuitAskOnlyWhenTypedEntriesWouldBeLost)
{
    // Balances and the account ID filled in from the statement count as unchanged, so nothing
    // typed would be lost.
    EXPECT_FALSE(bench.clearDiscardsEntries() || bench.quitDiscardsEntries());
    load({balancedStatement()});
    EXPECT_FALSE(bench.clearDiscardsEntries() || bench.quitDiscardsEntries());
    const std::vector<std::function<void()>> typing{
        [&] { bench.setClosing("131.00"); }, [&] { bench.setOpening(""); },
        [&] { bench.setAccountID("12345679"); }, [&] { bench.setBankID("021000021"); }};
    // Each step changes one field, then puts the imported values back. Clear stops asking once the
    // values match again, so the check compares with the statement rather than keeping a dirty
    // flag.
    for (std::size_t i = 0; i < typing.size(); ++i) {
        SCOPED_TRACE(i);
        typing[i]();
        EXPECT_TRUE(bench.clearDiscardsEntries() && bench.quitDiscardsEntries());
        bench.setOpening("100.00");
        bench.setClosing("130.00");
        bench.setAccountID("12345678");
        bench.setBankID("");
        EXPECT_FALSE(bench.clearDiscardsEntries());
    }
    // INTU.BID and the institution survive Clear, so only quitting loses them.
    bench.setBid("1234");
    EXPECT_FALSE(bench.clearDiscardsEntries());
    EXPECT_TRUE(bench.quitDiscardsEntries());
    bench.clearStatements();
    EXPECT_TRUE(bench.quitDiscardsEntries());
    bench.setBid("");
    EXPECT_FALSE(bench.quitDiscardsEntries());
}

TEST_F(WorkbenchTest, EveryFileFailingLeavesAnEmptyListEmpty)
{
    // Both messages are joined in file order.
    load({}, {{1, "a.csv", {ProblemCode::unreadable, "A."}}, {2, "b.csv", {ProblemCode::unreadable, "B."}}});
    EXPECT_TRUE(bench.statements().empty());
    EXPECT_EQ(bench.status(), "File 1: A. File 2: B.");
    EXPECT_FALSE(bench.view().shown);
    EXPECT_EQ(bench.opening(), "");
}

TEST_F(WorkbenchTest, SelectingFillsTheFormAndKeepsTheOptions)
{
    load({balancedStatement(), statement("", std::nullopt, std::nullopt, {}, "")});
    bench.setBankID("021000021");
    bench.setBid("12345");
    bench.setInstitution("Bank");
    bench.setAccountType(BankAccountType::savings);
    bench.setFormat(ExportFormat::xero);
    bench.setMasked(true);
    bench.setRemoveUnreferenced(true);
    bench.setOpening("1");

    // Selecting the statement already shown does not refill the form.
    bench.setSelected(0);  // the same value: what was typed stays
    EXPECT_EQ(bench.opening(), "1");

    bench.setSelected(1);
    EXPECT_EQ(bench.opening(), "");
    EXPECT_EQ(bench.closing(), "");
    // Statement 1 has an empty currency, and the form shows "USD" for it.
    EXPECT_EQ(bench.currency(), "USD");
    EXPECT_EQ(bench.bankID(), "021000021");
    EXPECT_EQ(bench.bid(), "12345");
    EXPECT_EQ(bench.institution(), "Bank");
    EXPECT_EQ(bench.accountType(), BankAccountType::savings);
    EXPECT_EQ(bench.format(), ExportFormat::xero);
    // Export options, bank fields and duplicate options are not part of the statement, so
    // selecting keeps them.
    EXPECT_TRUE(bench.masked() && bench.removeExact() && bench.removeUnreferenced());

    // A position outside the list selects nothing and fails nothing.
    bench.setSelected(7);
    EXPECT_FALSE(bench.view().shown);
    EXPECT_EQ(bench.view().skippedRowCount, 0u);
    EXPECT_FALSE(bench.view().reconciliation);
}

TEST_F(WorkbenchTest, ClearEmptiesTheListAndTheStatementFieldsOnly)
{
    load({balancedStatement()});
    bench.setSelected(0);
    bench.setBankID("1");
    bench.setBid("1234");
    bench.setInstitution("Bank");
    bench.setCurrency("eur");
    bench.setDateOrder(DateOrder::dayFirst);
    bench.setInvert(true);
    bench.setMasked(true);
    bench.setRemoveExact(false);
    bench.setFormat(ExportFormat::excel);

    // Clear keeps the currency, INTU.BID, institution and every import or export option, but
    // empties the form fields taken from statements.
    bench.clearStatements();
    EXPECT_TRUE(bench.statements().empty());
    EXPECT_EQ(bench.selected(), 0);
    EXPECT_EQ(bench.status(), "");
    EXPECT_EQ(bench.opening() + bench.closing() + bench.accountID() + bench.bankID(), "");
    EXPECT_EQ(bench.currency(), "eur");
    EXPECT_EQ(bench.bid(), "1234");
    EXPECT_EQ(bench.institution(), "Bank");
    EXPECT_EQ(bench.dateOrder(), DateOrder::dayFirst);
    EXPECT_TRUE(bench.invert() && bench.masked());
    EXPECT_FALSE(bench.removeExact());
    EXPECT_EQ(bench.format(), ExportFormat::excel);
    EXPECT_FALSE(bench.canClear());
}

TEST_F(WorkbenchTest, TitlesAreThePickersAndHideTheAccountInSharingMode)
{
    load({statement("12345678", {}, {}, {}), statement("", {}, {}, {})});
    EXPECT_EQ(bench.view().titles,
              (std::vector<std::string>{"12345678 \u00B7 no rows", "Statement 2 \u00B7 no rows"}));
    bench.setMasked(true);
    // In sharing mode the account number gives way to the positional title.
    EXPECT_EQ(bench.view().titles[0], "Statement 1 \u00B7 no rows");
}

TEST_F(WorkbenchTest, ReconciliationFollowsTheTypedBalances)
{
    load({balancedStatement()});
    const struct {
        const char *opening;
        const char *closing;
        bool entryInvalid;
        const char *verdict;
    } cases[] = {
        {"100.00", "130.00", false, "Balanced"},
        {"100.00", "120.00", false, "Variance 10.00"},
        {"100.00", "140.00", false, "Variance -10.00"},
        {"100.00", "", false, "Enter both balances to verify the statement."},
        {"12.345", "130.00", true, "Enter both balances to verify the statement."},
        {"100.00", " ", true, "Enter both balances to verify the statement."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.opening) + " / " + c.closing);
        bench.setOpening(c.opening);
        bench.setClosing(c.closing);
        EXPECT_EQ(bench.view().balanceEntryInvalid, c.entryInvalid);
        std::optional<Reconciliation> reconciliation = bench.view().reconciliation;
        ASSERT_TRUE(reconciliation);
        EXPECT_EQ(Workbench::creditsLine(*reconciliation), "Credits 50.00 \u00B7 Debits 20.00");
        EXPECT_EQ(Workbench::verdictText(*reconciliation), c.verdict);
    }
    EXPECT_EQ(bench.opening(), "100.00");
    EXPECT_EQ(bench.statements()[0].closing, 13000) << "the stored statement never changes";
}

TEST_F(WorkbenchTest, ReconciliationThatOverflowsIsHidden)
{
    // Summing the INT64_MIN row leaves the 64-bit range, so the view drops the reconciliation but
    // still shows and exports the statement.
    load({statement("", 0, 0, {BankRow("2024-01-01", "x", INT64_MIN)})});
    EXPECT_FALSE(bench.view().reconciliation);
    EXPECT_TRUE(bench.view().shown);
    EXPECT_TRUE(bench.view().canExport);
}

TEST_F(WorkbenchTest, DuplicatesAreRemovedBeforeRedactionAndCounted)
{
    // Rows 1 and 2 repeat reference, date and amount. Rows 3 and 4 have no reference and differ
    // only in case and a trailing space.
    load({statement("ACC", {}, {},
                    {BankRow("2024-01-01", "Coffee", -300, "REF1"),
                     BankRow("2024-01-01", "Coffee", -300, "REF1"), BankRow("2024-01-02", "Lunch", -900),
                     BankRow("2024-01-02", "lunch ", -900), BankRow("2024-01-03", "Rent", -50000)})});
    const struct {
        bool exact;
        bool unreferenced;
        bool masked;
        std::size_t rows;
    } cases[] = {
        {true, false, false, 4}, {false, false, false, 5}, {true, true, false, 3},
        {false, true, false, 4}, {true, false, true, 4},   {true, true, true, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.exact) + std::to_string(c.unreferenced) + std::to_string(c.masked));
        bench.setRemoveExact(c.exact);
        bench.setRemoveUnreferenced(c.unreferenced);
        bench.setMasked(c.masked);
        ASSERT_TRUE(bench.view().shown);
        const std::optional<Statement> shown = bench.view().shown.statement();
        EXPECT_EQ(shown->rows.size(), c.rows);
        EXPECT_EQ(bench.view().skippedRowCount, 5 - c.rows);
        EXPECT_EQ(bench.view().shown.size(), c.rows);
        EXPECT_EQ(shown->rows[0].description == "Coffee", !c.masked);
        EXPECT_EQ(shown->account == "ACC", !c.masked);
    }
    // Every combination left the stored statement with all five rows.
    EXPECT_EQ(bench.statements()[0].rows.size(), 5u);
    EXPECT_EQ(Workbench::skippedRowText(3), "3 duplicate row(s) skipped");
}

TEST_F(WorkbenchTest, WarningsSayWhatDuplicateRemovalDid)
{
    const std::vector<BankRow> rows = {
        BankRow("2024-01-01", "Coffee", -300, "REF1"), BankRow("2024-01-01", "Coffee", -300, "REF1"),
        BankRow("2024-01-02", "Lunch", -900), BankRow("2024-01-02", "lunch", -900)};
    // 100.00 less every row is 76.00: the balances prove all four rows of the first statement.
    std::vector<Statement> statements = {statement("ACC", 10000, 7600, rows),
                                         statement("ACC", 10000, 8100, rows)};
    for (Statement &each : statements)
        each.warnings = {"W"};
    load(std::move(statements));
    const std::string exact =
        "1 row was removed as a repeat of an earlier row with the same reference, date and amount.";
    const std::string content = "1 row without a reference was removed as a repeat of an earlier row with "
                                "the same date, amount and description.";
    const std::string proven = "No repeats were removed: the statement's balances account for every row.";
    const struct {
        int64_t selected;
        bool exact, unreferenced;
        std::size_t rows;
        std::vector<std::string> warnings;
    } cases[] = {
        {0, true, false, 4, {"W", proven}},
        {0, true, true, 4, {"W", proven}},
        {0, false, false, 4, {"W"}},
        {1, true, false, 3, {"W", exact}},
        {1, true, true, 2, {"W", exact, content}},
        {1, false, false, 4, {"W"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.selected) + std::to_string(c.exact) + std::to_string(c.unreferenced));
        bench.setSelected(c.selected);
        bench.setRemoveExact(c.exact);
        bench.setRemoveUnreferenced(c.unreferenced);
        EXPECT_EQ(bench.view().shown.size(), c.rows);
        EXPECT_EQ(bench.view().skippedRowCount, 4 - c.rows);
        // Both the view's warnings and the rendered statement's warnings append the removal
        // sentences after the import warning.
        EXPECT_EQ(bench.view().shown.warnings(), c.warnings);
        EXPECT_EQ(bench.view().shown.statement().warnings, c.warnings);
    }
    // The stored statement keeps the import's warnings alone.
    EXPECT_EQ(bench.statements()[1].warnings, std::vector<std::string>{"W"});
}

TEST_F(WorkbenchTest, ShownRowsKeepTheStoredOrder)
{
    load({statement("", {}, {},
                    {BankRow("2024-01-01", "a", 1), BankRow("2024-01-02", "b", 2),
                     BankRow("2024-01-03", "c", 3), BankRow("2024-01-04", "d", 4)})});
    const ShownStatement &shown = bench.view().shown;
    ASSERT_EQ(shown.size(), 4u);
    // Each shown row equals the stored row at the same index, so nothing was reordered.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(shown.row(i), bench.statements()[0].rows[i]);
}

TEST_F(WorkbenchTest, SettingsAndFileNameFollowSharingMode)
{
    bench.setAccountID("acct 1");
    bench.setBankID("");
    bench.setCurrency("eur");
    bench.setBid("1234");
    bench.setInstitution(" My Bank ");
    bench.setAccountType(BankAccountType::creditCard);
    // Spaces in an account number are dropped, as banks print them.
    EXPECT_EQ(bench.exportSettings(),
              (QBOSettings{"", "acct1", "EUR", "1234", " My Bank ", BankAccountType::creditCard}));
    bench.setMasked(true);
    // Sharing mode replaces the bank ID, account ID and institution, and keeps the currency,
    // INTU.BID and account type.
    EXPECT_EQ(bench.exportSettings(),
              (QBOSettings{"REDACTED", "REDACTED", "EUR", "1234", "Redacted", BankAccountType::creditCard}));
    EXPECT_EQ(bench.accountID(), "acct 1") << "the field keeps what was typed";

    const struct {
        ExportFormat format;
        bool masked;
        const char *name;
    } names[] = {
        {ExportFormat::qboSGML, false, "statement.qbo"},
        {ExportFormat::qboXML, true, "statement-redacted.qbo"},
        {ExportFormat::xero, false, "statement.csv"},
        {ExportFormat::excel, true, "statement-redacted.csv"},
    };
    for (const auto &n : names) {
        SCOPED_TRACE(n.name);
        bench.setFormat(n.format);
        bench.setMasked(n.masked);
        EXPECT_EQ(bench.suggestedFileName(), n.name);
    }

    // With a statement: its account (no spaces, nothing a file name cannot hold) and period.
    bench.setMasked(false);
    bench.setFormat(ExportFormat::qboSGML);
    load({balancedStatement(),
          statement("DE89 3704/0044", {}, {}, {BankRow("2024-04-04", "a", 1), BankRow("2024-03-05", "b", 1)}),
          statement("", {}, {}, {BankRow("2024-01-01", "a", 1)})});
    // All rows fall in March 2024, so the period is "2024-03".
    EXPECT_EQ(bench.suggestedFileName(), "12345678-2024-03.qbo");
    bench.setMasked(true);
    EXPECT_EQ(bench.suggestedFileName(), "statement-redacted-2024-03.qbo");
    bench.setMasked(false);
    bench.setSelected(1);
    // The rows span two months and are out of order. The name runs from the earliest date to the
    // latest, and the account's space is dropped and its slash becomes a hyphen.
    EXPECT_EQ(bench.suggestedFileName(), "DE893704-0044-2024-03-05-to-2024-04-04.qbo");
    bench.setSelected(2);
    bench.setFormat(ExportFormat::excel);
    // An empty account falls back to "statement".
    EXPECT_EQ(bench.suggestedFileName(), "statement-2024-01.csv");
}

TEST_F(WorkbenchTest, ExportedTextSaysWhereTheFileWent)
{
    // The home folder is replaced by ~ only at a path boundary, so /home/annie is not treated as
    // inside /home/ann. One row is singular, and an empty home leaves the path whole.
    EXPECT_EQ(ExportJob::exportedText(212, "/home/ann/Clients/ing-2024-03.qbo", "/home/ann"),
              "Exported 212 rows to ~/Clients/ing-2024-03.qbo.");
    EXPECT_EQ(ExportJob::exportedText(1, "/home/annie/a.csv", "/home/ann"),
              "Exported 1 row to /home/annie/a.csv.");
    EXPECT_EQ(ExportJob::exportedText(2, "/srv/a.csv", ""), "Exported 2 rows to /srv/a.csv.");
}

TEST_F(WorkbenchTest, StatementWithoutRowsSaysWhyItCannotBeExported)
{
    // The first statement has no rows, so it is shown with the reason, and selecting the balanced
    // one clears the reason.
    load({statement("A", {}, {}, {}), balancedStatement()});
    EXPECT_FALSE(bench.view().canExport);
    EXPECT_EQ(bench.view().exportBlocked, "This statement has no rows, so there is nothing to export.");
    bench.setSelected(1);
    EXPECT_TRUE(bench.view().canExport);
    EXPECT_EQ(bench.view().exportBlocked, "");
}

TEST_F(WorkbenchTest, CanExportNeedsAShownRow)
{
    EXPECT_FALSE(bench.view().canExport);
    // Both before any load and with an empty statement shown, export stays off.
    load({statement("", {}, {}, {}), statement("", {}, {}, {BankRow("2024-01-01", "a", 1)})});
    EXPECT_FALSE(bench.view().canExport);
    bench.setSelected(1);
    EXPECT_TRUE(bench.view().canExport);
}

TEST_F(WorkbenchTest, ExportWritesRendersAndReportsEveryOutcome)
{
    const TestSupport::ScratchFolder folder("workbench");
    const fs::path target = folder / "out.csv";
    load({balancedStatement()});
    bench.setFormat(ExportFormat::excel);
    ScriptedSaveDialog dialog;
    // A real writer, so the file's contents on disk can be compared.
    AtomicFileWriter writer;

    dialog.answer = target;
    bench.exportShown(dialog, writer);
    EXPECT_EQ(bench.status(), ExportJob::exportedText(2, target, std::getenv("HOME")));
    EXPECT_EQ(bench.statusKind(), StatusKind::exportWritten);
    EXPECT_EQ(bench.lastExport()->kind, ExportOutcome::Kind::written);
    EXPECT_EQ(bench.lastExport()->location, target);
    // The dialog is offered the suggested name and the format's extension without a dot.
    EXPECT_EQ(dialog.lastName, "12345678-2024-03.csv");
    EXPECT_EQ(dialog.lastExtension, "csv");
    const std::string expected =
        StatementExport::render(bench.view().shown.statement(), ExportFormat::excel, std::nullopt);
    EXPECT_EQ(readFile(target), expected);

    // Exporting again replaces the file; the shown statement, not the stored one, is written.
    bench.setRemoveExact(false);
    bench.setMasked(true);
    bench.exportShown(dialog, writer);
    // The dialog opens in the folder of the last export.
    EXPECT_EQ(dialog.lastName, (folder / "statement-redacted-2024-03.csv").string());
    EXPECT_EQ(readFile(target),
              StatementExport::render(bench.view().shown.statement(), ExportFormat::excel, std::nullopt));
    EXPECT_EQ(readFile(target).find("Salary"), std::string::npos);
    const std::string written = readFile(target);

    // Cancelling changes nothing, the status included.
    const std::string exported = bench.status();
    // A reset answer is a cancel. The status and its kind keep the last export's values, and only
    // lastExport records the cancel.
    dialog.answer.reset();
    bench.exportShown(dialog, writer);
    EXPECT_EQ(bench.status(), exported);
    EXPECT_EQ(bench.statusKind(), StatusKind::exportWritten);
    EXPECT_EQ(bench.lastExport()->kind, ExportOutcome::Kind::cancelled);

    // A failed write names no cause and leaves the old file as it was.
    dialog.answer = target;
    FailingWriter failing;
    // The failing writer leaves the earlier file's bytes as they were.
    bench.exportShown(dialog, failing);
    EXPECT_EQ(bench.status(), "The statement could not be saved.");
    EXPECT_EQ(bench.lastExport()->kind, ExportOutcome::Kind::failed);
    EXPECT_EQ(bench.statusKind(), StatusKind::exportFailed);
    EXPECT_EQ(readFile(target), written);

    // A folder that does not exist cannot be written either, and the status says so.
    dialog.answer = folder / "missing" / "out.csv";
    bench.exportShown(dialog, writer);
    EXPECT_EQ(bench.status(), "The statement could not be saved. The folder no longer exists.");

    // A refused statement shows the writer's message and opens no dialog.
    const int opened = dialog.opened;
    bench.setMasked(false);
    bench.setFormat(ExportFormat::qboSGML);
    // Without a closing balance QuickBooks SGML refuses the settings. The message names every
    // required field, and the dialog is never opened.
    bench.setClosing("");
    bench.exportShown(dialog, writer);
    EXPECT_EQ(
        bench.status(),
        "Enter a valid account ID, bank ID, currency, institution, INTU.BID and stated closing balance.");
    EXPECT_EQ(bench.lastExport()->kind, ExportOutcome::Kind::settingsInvalid);
    EXPECT_EQ(bench.statusKind(), StatusKind::exportSettingsInvalid);
    EXPECT_EQ(bench.lastExport()->message, bench.status());
    EXPECT_EQ(dialog.opened, opened);
    EXPECT_EQ(readFile(target), written);

    // Any other refusal is told apart from the settings rule by its kind.
    load({statement("", {}, {}, {BankRow("2024-01-01", "Zero", 0)})});
    bench.setSelected(1);
    bench.setFormat(ExportFormat::xero);
    bench.exportShown(dialog, writer);
    EXPECT_EQ(bench.status(), "Xero CSV requires at most 100,000 rows with no zero-amount transactions.");
    EXPECT_EQ(bench.lastExport()->kind, ExportOutcome::Kind::refused);
    EXPECT_EQ(bench.statusKind(), StatusKind::exportRefused);
    EXPECT_EQ(dialog.opened, opened);
}

TEST_F(WorkbenchTest, SharingModeLetsAQuickBooksExportPassWithoutIdentifiers)
{
    const TestSupport::ScratchFolder folder("workbench");
    load({balancedStatement()});
    bench.setAccountID("");
    bench.setBid("12345");
    bench.setInstitution("");
    bench.setFormat(ExportFormat::qboXML);
    // Sharing mode supplies placeholders for the account and institution left empty, so the export
    // is written with "REDACTED" in place of the real account.
    bench.setMasked(true);
    ScriptedSaveDialog dialog;
    dialog.answer = folder / "statement-redacted.qbo";
    AtomicFileWriter writer;
    bench.exportShown(dialog, writer);
    EXPECT_EQ(bench.statusKind(), StatusKind::exportWritten);
    const std::string written = readFile(*dialog.answer);
    EXPECT_NE(written.find("REDACTED"), std::string::npos);
    EXPECT_EQ(written.find("12345678"), std::string::npos);
}

TEST_F(WorkbenchTest, ExportAsksWhereAtOnceAndWritesWhenItsRunnerHasRendered)
{
    const TestSupport::ScratchFolder folder("workbench");
    HeldRunner exportRunner;
    // With its own runner, the Workbench renders off its thread and writes only when the
    // completion is delivered.
    bench.setExportRunner(exportRunner);
    load({balancedStatement()});
    bench.setFormat(ExportFormat::excel);
    ScriptedSaveDialog dialog;
    dialog.answer = folder / "out.csv";
    AtomicFileWriter writer;

    bench.exportShown(dialog, writer);
    // The dialog has answered; the file waits for the render.
    EXPECT_EQ(dialog.opened, 1);
    EXPECT_EQ(dialog.lastName, "12345678-2024-03.csv");
    EXPECT_FALSE(fs::exists(folder / "out.csv"));
    EXPECT_TRUE(bench.exporting() && bench.view().exporting);
    // Export stays unavailable while one is running.
    EXPECT_FALSE(bench.view().canExport);
    // What is exported is the statement of the press, whatever changes meanwhile.
    const std::string expected =
        StatementExport::render(bench.view().shown.statement(), ExportFormat::excel, std::nullopt);
    bench.setRemoveExact(false);
    bench.setMasked(true);
    bench.exportShown(dialog, writer);  // a second press while busy does nothing
    EXPECT_EQ(exportRunner.calls, 1);
    EXPECT_EQ(dialog.opened, 1);

    exportRunner.complete();
    EXPECT_FALSE(bench.exporting());
    EXPECT_TRUE(bench.view().canExport);
    EXPECT_EQ(readFile(folder / "out.csv"), expected);
    EXPECT_EQ(bench.statusKind(), StatusKind::exportWritten);

    // Cancelled while rendering: the export ends at once, and the render's result is dropped.
    const std::string status = bench.status();
    dialog.answer.reset();
    bench.exportShown(dialog, writer);
    EXPECT_FALSE(bench.exporting());
    EXPECT_EQ(bench.lastExport()->kind, ExportOutcome::Kind::cancelled);
    // complete() needs a held job, so the render was queued even though the dialog was cancelled;
    // its result leaves the status and the file untouched.
    exportRunner.complete();
    EXPECT_EQ(bench.status(), status);
    EXPECT_EQ(bench.lastExport()->kind, ExportOutcome::Kind::cancelled);
    EXPECT_EQ(readFile(folder / "out.csv"), expected);
}

TEST(ExportJob, RefusesBeforeRenderingExactlyWhenTheRenderWouldRefuseOnItsChecks)
{
    // Wraps a statement as the shared import that a ShownStatement is built from.
    const auto imported = [](Statement statement) {
        return std::make_shared<const ImportedStatement>(std::move(statement));
    };
    const QBOSettings valid{.bankID = "123456789",
                            .accountID = "12345678",
                            .currency = "USD",
                            .intubid = "12345",
                            .institution = "Bank",
                            .type = BankAccountType::checking};
    // noBid differs from valid only in its empty INTU.BID.
    QBOSettings noBid = valid;
    noBid.intubid = "";
    const Statement good = balancedStatement();
    const struct {
        const char *name;
        Statement statement;
        ExportFormat format;
        QBOSettings settings;
    } cases[] = {
        {"rows and settings pass", good, ExportFormat::qboSGML, valid},
        {"no INTU.BID", good, ExportFormat::qboSGML, noBid},
        {"plain OFX needs none", good, ExportFormat::ofx, noBid},
        {"no rows", statement("1", 0, 0, {}), ExportFormat::excel, valid},
        {"a date that is not ISO", statement("1", 0, 1, {BankRow("03/01/2024", "a", 1)}), ExportFormat::excel,
         valid},
        {"no closing balance", statement("1", 0, std::nullopt, good.rows), ExportFormat::ofx, valid},
        {"Xero and a zero amount", statement("1", 0, 0, {BankRow("2024-03-01", "a", 0)}), ExportFormat::xero,
         valid},
        {"Excel and a zero amount", statement("1", 0, 0, {BankRow("2024-03-01", "a", 0)}),
         ExportFormat::excel, valid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = imported(c.statement);
        const ExportRequest request{
            .shown = ShownStatement(source, nullptr, false, c.statement.opening, c.statement.closing),
            .format = c.format,
            .settings = c.settings};
        const ExportJob::Rendered rendered = ExportJob::render(request);
        // The quick check must agree with the full render, and a render yields parts exactly when
        // it does not fail.
        EXPECT_EQ(ExportJob::refusedBeforeRender(request), rendered.failure.has_value());
        EXPECT_EQ(rendered.parts.empty(), rendered.failure.has_value());
    }
}

TEST_F(WorkbenchTest, FormFieldsShowAsFormatTypeAndSharingModeSay)
{
    const struct {
        ExportFormat format;
        BankAccountType type;
        bool masked;
        ExportFormView form;
    } cases[] = {
        {ExportFormat::qboSGML,
         BankAccountType::checking,
         false,
         {true, true, true, true, true, true, false}},
        {ExportFormat::qboXML, BankAccountType::checking, true, {true, false, true, true, true, true, true}},
        {ExportFormat::qboSGML,
         BankAccountType::creditCard,
         false,
         {true, true, false, true, true, true, false}},
        {ExportFormat::xero, BankAccountType::checking, false, {}},
        {ExportFormat::excel, BankAccountType::savings, true, {.sharingNote = true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.format)) + " " + std::string(rawValue(c.type)) +
                     std::to_string(c.masked));
        bench.setFormat(c.format);
        bench.setAccountType(c.type);
        bench.setMasked(c.masked);
        EXPECT_EQ(bench.view().form, c.form);
    }
}

namespace {

// The derivation of the shown statement and its values from scratch, through the review
// operations, as the state stands.
struct FullDerivation {
    std::optional<Statement> shown;
    std::optional<Reconciliation> reconciliation;
    bool entryInvalid = false;
    std::size_t skipped = 0;
    std::vector<std::string> titles;
};

// Recomputes the view in order: remove duplicates judged by the statement's own balances, put in
// the typed balances, redact, then reconcile. A reconcile that throws OstrelError, as on overflow,
// leaves no reconciliation.
FullDerivation deriveFully(const Workbench &bench)
{
    FullDerivation full;
    const auto statements = bench.statements();
    for (std::size_t i = 0; i < statements.size(); ++i) {
        full.titles.push_back(FormRules::statementPickerTitle(statements[i], i, bench.masked()));
    }
    const std::optional<int64_t> opening = OstrelValue::parseAmount(bench.opening());
    const std::optional<int64_t> closing = OstrelValue::parseAmount(bench.closing());
    // The bounds check turns the random selector's -1 and 3 to 4 into "nothing shown" once fewer
    // statements are loaded.
    if (bench.selected() >= 0 && static_cast<std::size_t>(bench.selected()) < statements.size()) {
        // Repeats are judged by the statement's own balances, not by the ones typed.
        Statement shown = statements[static_cast<std::size_t>(bench.selected())];
        // With both options off the rows are copied unchanged.
        if (bench.removeExact() || bench.removeUnreferenced())
            shown = removeDuplicates(shown, bench.removeUnreferenced(), bench.removeExact());
        shown.opening = opening;
        shown.closing = closing;
        if (bench.masked())
            shown = redacted(shown);
        try {
            full.reconciliation = reconcile(shown);
        } catch (const OstrelError &) {
        }
        // Skipped rows are the stored count less the shown count, never negative because removal
        // only drops rows.
        full.skipped = statements[static_cast<std::size_t>(bench.selected())].rows.size() - shown.rows.size();
        full.shown = std::move(shown);
    }
    // Typed text that fails to parse counts as invalid. With nothing shown, any non-empty text
    // does.
    full.entryInvalid = (!bench.opening().empty() && !(full.shown && full.shown->opening)) ||
                        (!bench.closing().empty() && !(full.shown && full.shown->closing));
    return full;
}

// Fails the current test where the incremental view differs from deriveFully. The fatal ASSERTs
// return from this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
void expectSameAsFull(const Workbench &bench)
{
    const FullDerivation full = deriveFully(bench);
    const WorkbenchView &view = bench.view();
    ASSERT_EQ(static_cast<bool>(view.shown), full.shown.has_value());
    EXPECT_EQ(view.reconciliation, full.reconciliation);
    EXPECT_EQ(view.balanceEntryInvalid, full.entryInvalid);
    EXPECT_EQ(view.skippedRowCount, full.skipped);
    EXPECT_EQ(view.titles, full.titles);
    // Export needs a shown statement with at least one row left after removal.
    EXPECT_EQ(view.canExport, full.shown && !full.shown->rows.empty());
    if (!full.shown)
        return;
    const Statement incremental = view.shown.statement();
    EXPECT_EQ(incremental.account, full.shown->account);
    EXPECT_EQ(incremental.currency, full.shown->currency);
    EXPECT_EQ(incremental.opening, full.shown->opening);
    EXPECT_EQ(incremental.closing, full.shown->closing);
    EXPECT_EQ(incremental.warnings, full.shown->warnings);
    ASSERT_EQ(incremental.rows, full.shown->rows);
    ASSERT_EQ(view.shown.size(), full.shown->rows.size());
    // Checks the per-row accessors as well, which may read different storage from statement().
    for (std::size_t i = 0; i < view.shown.size(); ++i) {
        const BankRow &row = full.shown->rows[i];
        ASSERT_TRUE(view.shown.date(i) == row.date && view.shown.description(i) == row.description &&
                    view.shown.reference(i) == row.reference && view.shown.cents(i) == row.cents);
    }
    // The kept digests are the fingerprints of the rows they stand for.
    const auto digests = view.shown.digests();
    // Digests are checked only on an unredacted statement, against the fingerprints of the
    // rendered rows.
    if (!view.shown.redacted()) {
        ASSERT_EQ(digests.size(), incremental.rows.size());
        for (std::size_t i = 0; i < digests.size(); ++i)
            ASSERT_EQ(digests[i], ReviewText::fingerprintBytes(incremental.rows[i]));
    }
}

// Rows with repeated references, repeated contents (up to case and spaces), accents, zero
// amounts and amounts whose totals overflow, so that every option has rows to act on.
std::vector<Statement> mixedStatements(unsigned seed)
{
    // A fixed seed makes the same statements for the same argument, so failures can be replayed.
    std::mt19937 random(seed);
    const char *descriptions[] = {"Coffee", "coffee ", "CAFÉ", "Cafe\u0301", "Rent", "  rent\t"};
    const char *references[] = {"", "", "R1", "R2", "r1", " "};
    std::vector<Statement> statements;
    for (int s = 0; s < 3; ++s) {
        // Statement 1 has no account, statement 2 no currency, and only statement 0 an opening
        // balance, so fallbacks and missing balances are covered.
        Statement statement{.account = s == 1 ? "" : "ACC" + std::to_string(s),
                            .currency = s == 2 ? "" : "EUR",
                            .opening = s == 0 ? std::optional<int64_t>(1000) : std::nullopt,
                            .closing = 2000,
                            .warnings = {"CSV row 2: skipped."}};
        for (int r = 0; r < 40; ++r) {
            // random() % 5 gives 0 to 4, so amounts run from -200 to 200 cents in steps of 100,
            // zero included.
            const int64_t cents = static_cast<int64_t>(random() % 5) * 100 - 200;
            statement.rows.emplace_back("2024-01-0" + std::to_string(1 + random() % 3),
                                        descriptions[random() % 6], cents, references[random() % 6]);
        }
        statements.push_back(std::move(statement));
    }
    // A statement whose totals leave the range: no reconciliation, the rest as usual.
    statements.push_back(
        Statement{.rows = {BankRow("2024-01-01", "x", INT64_MAX, "A"),
                           BankRow("2024-01-01", "x", INT64_MAX, "A"), BankRow("2024-01-02", "y", 1)}});
    return statements;
}

}  // namespace

TEST_F(WorkbenchTest, IncrementalViewEqualsAFullDerivationAfterEveryKindOfChange)
{
    // Seed 7 makes the 400 steps repeat on every run.
    std::mt19937 random(7);
    const std::vector<std::function<void()>> actions = {
        [&] { bench.setSelected(static_cast<int64_t>(random() % 6) - 1); },
        [&] { bench.setRemoveExact(!bench.removeExact()); },
        [&] { bench.setRemoveUnreferenced(!bench.removeUnreferenced()); },
        [&] { bench.setMasked(!bench.masked()); },
        [&] {
            // "92233720368547758.07" and "-92233720368547758.08" are INT64_MAX and INT64_MIN in
            // cents, and "12.345", " ", "1e5" and "abc" do not parse.
            const char *texts[] = {"", "10.00", "-3", "12.345", " ", "92233720368547758.07", "abc"};
            bench.setOpening(texts[random() % 7]);
        },
        [&] {
            const char *texts[] = {"", "20.00", "0", "1e5", "-92233720368547758.08"};
            bench.setClosing(texts[random() % 5]);
        },
        [&] { load(mixedStatements(static_cast<unsigned>(random()))); },
        [&] {
            // Clears only one time in four, so statements usually build up across loads.
            if (random() % 4 == 0)
                bench.clearStatements();
        },
        [&] { bench.setFormat(allExportFormats[random() % 4]); },
        [&] { bench.setAccountType(allBankAccountTypes[random() % 3]); },
    };
    expectSameAsFull(bench);
    for (int step = 0; step < 400; ++step) {
        const std::size_t which = random() % actions.size();
        SCOPED_TRACE("step " + std::to_string(step) + ", action " + std::to_string(which));
        // Each action is followed by a full comparison, and the first fatal mismatch stops the
        // loop.
        actions[which]();
        ASSERT_NO_FATAL_FAILURE(expectSameAsFull(bench));
    }
}

TEST_F(WorkbenchTest, NotifiesOncePerActionThatChangesSomething)
{
    load({balancedStatement(), balancedStatement()});
    int notifications = 0;
    bench.setChangeHandler([&] { ++notifications; });
    const struct {
        const char *name;
        std::function<void()> action;
    } actions[] = {
        {"select", [&] { bench.setSelected(1); }},
        {"invert", [&] { bench.setInvert(!bench.invert()); }},
        {"date order", [&] { bench.setDateOrder(DateOrder::dayFirst); }},
        {"leniency", [&] { bench.setLeniency(Leniency::strict); }},
        {"sharing copy", [&] { bench.setMasked(!bench.masked()); }},
        {"exact repeats", [&] { bench.setRemoveExact(!bench.removeExact()); }},
        {"unreferenced", [&] { bench.setRemoveUnreferenced(!bench.removeUnreferenced()); }},
        {"opening", [&] { bench.setOpening("1.00"); }},
        {"closing", [&] { bench.setClosing("2.00"); }},
        {"account ID", [&] { bench.setAccountID("ACC9"); }},
        {"bank ID", [&] { bench.setBankID("021000021"); }},
        {"currency", [&] { bench.setCurrency("EUR"); }},
        {"INTU.BID", [&] { bench.setBid("12345"); }},
        {"institution", [&] { bench.setInstitution("First Bank"); }},
        {"account type", [&] { bench.setAccountType(BankAccountType::creditCard); }},
        {"format", [&] { bench.setFormat(ExportFormat::xero); }},
        {"picker failed", [&] { bench.handlePickedFiles(std::nullopt); }},
        {"import ends", [&] { load({balancedStatement()}); }},
        {"clear", [&] { bench.clearStatements(); }},
    };
    // Each action changes a value left by the actions before it, so each must notify exactly once.
    for (const auto &[name, action] : actions) {
        SCOPED_TRACE(name);
        notifications = 0;
        action();
        EXPECT_EQ(notifications, 1);
    }
    // Writing what is there already is no change and redraws nothing.
    bench.setOpening("3.00");
    notifications = 0;
    for (const auto &action : std::initializer_list<std::function<void()>>{
             [&] { bench.setOpening("3.00"); }, [&] { bench.setFormat(ExportFormat::xero); },
             [&] { bench.setSelected(bench.selected()); }, [&] { bench.setInvert(bench.invert()); }})
        action();
    EXPECT_EQ(notifications, 0);
}

// A write the system refused names the cause where the user can act on it, after the general
// sentence; other causes keep the general sentence alone.
TEST(SaveFailedText, NamesTheCausesAUserCanActOn)
{
    // EDQUOT shares the full-disk sentence, and EIO is one of the causes that keep the general
    // sentence alone.
    const std::pair<int, const char *> cases[] = {
        {EROFS, "The statement could not be saved. The folder is on a read-only disk."},
        {EACCES, "The statement could not be saved. You may not write to that folder."},
        {ENOSPC, "The statement could not be saved. The disk is full."},
        {EDQUOT, "The statement could not be saved. The disk is full."},
        {ENOENT, "The statement could not be saved. The folder no longer exists."},
        {EIO, "The statement could not be saved."},
    };
    for (const auto &[code, text] : cases)
        EXPECT_EQ(saveFailedText(std::error_code(code, std::generic_category())), text) << code;
}

// An IBAN as banks print it, typed or filled in from the file, passes the account ID rule.
TEST_F(WorkbenchTest, AccountNumbersWithSpacesAreAccepted)
{
    const TestSupport::ScratchFolder folder("workbench");
    Statement printed = balancedStatement();
    printed.account = "NL91 ABNA 0417 1643 00";
    load({printed});
    // The account filled in from the statement drops its spaces.
    EXPECT_EQ(bench.accountID(), "NL91ABNA0417164300");
    bench.setAccountID("DE89\u00A03704 0044 0532 0130 00");
    bench.setBankID("37040044 ");
    bench.setBid("12345");
    bench.setInstitution("Bank");
    ScriptedSaveDialog dialog;
    dialog.answer = folder / "out.qbo";
    AtomicFileWriter writer;
    bench.exportShown(dialog, writer);
    ASSERT_EQ(bench.statusKind(), StatusKind::exportWritten) << bench.status();
    const std::string written = readFile(*dialog.answer);
    // The written file carries the account and bank IDs with every space removed.
    EXPECT_NE(written.find("<ACCTID>DE89370400440532013000"), std::string::npos);
    EXPECT_NE(written.find("<BANKID>37040044"), std::string::npos);
}

// Settings the user asked to remember but that cannot be kept leave the export written and say
// so on the status line.
TEST_F(WorkbenchTest, SettingsThatCannotBeRememberedAreNamedAfterTheExport)
{
    const TestSupport::ScratchFolder folder("workbench");
    load({balancedStatement()});
    const fs::path notAFolder = folder.write("profiles", "a file where the folder should be");
    // The remembered-settings folder sits under a plain file, so it cannot be made.
    bench.setRememberedSettingsFolder(notAFolder / "inside");
    bench.setRemember(true);
    bench.setFormat(ExportFormat::excel);
    ScriptedSaveDialog dialog;
    dialog.answer = folder / "out.csv";
    AtomicFileWriter writer;
    bench.exportShown(dialog, writer);
    ASSERT_EQ(bench.statusKind(), StatusKind::exportWritten) << bench.status();
    EXPECT_TRUE(fs::exists(*dialog.answer));
    // The export itself is still written, and the failure to remember is added as the status
    // line's last sentence.
    EXPECT_TRUE(bench.status().ends_with(". The settings for this account could not be remembered."))
        << bench.status();
}
