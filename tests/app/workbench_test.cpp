#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "app/workbench.h"
#include "export/statement_export.h"

namespace fs = std::filesystem;

namespace {

// Holds each import until the test hands it a result, as a background task would.
class HeldImportRunner : public ImportRunner {
public:
    void run(std::vector<fs::path> locations, DateOrder dateOrder, bool invert,
             std::function<void(ImportResult)> done) override
    {
        ++calls;
        lastLocations = std::move(locations);
        lastDateOrder = dateOrder;
        lastInvert = invert;
        m_done = std::move(done);
    }
    void complete(ImportResult result)
    {
        auto done = std::move(m_done);
        m_done = nullptr;
        done(std::move(result));
    }
    bool pending() const { return static_cast<bool>(m_done); }

    int calls = 0;
    std::vector<fs::path> lastLocations;
    DateOrder lastDateOrder = DateOrder::monthFirst;
    bool lastInvert = false;

private:
    std::function<void(ImportResult)> m_done;
};

class ScriptedSaveDialog : public SaveDialog {
public:
    std::optional<fs::path> chooseLocation(const std::string &suggestedName, std::string_view extension) override
    {
        ++opened;
        lastName = suggestedName;
        lastExtension = std::string(extension);
        return answer;
    }
    std::optional<fs::path> answer;
    int opened = 0;
    std::string lastName;
    std::string lastExtension;
};

class FailingWriter : public FileWriter {
public:
    void write(const fs::path &, const std::string &) override { throw std::runtime_error("disk full"); }
};

Statement statement(std::string account, std::optional<int64_t> opening, std::optional<int64_t> closing,
                    std::vector<BankRow> rows, std::string currency = "USD")
{
    return Statement{.account = std::move(account), .currency = std::move(currency), .opening = opening,
                     .closing = closing, .rows = std::move(rows)};
}

// Opening 100.00, closing 130.00, +50.00 and -20.00.
Statement balancedStatement()
{
    return statement("12345678", 10000, 13000,
                     {BankRow("2024-03-01", "Salary", 5000, "R1"), BankRow("2024-03-02", "Shop", -2000, "R2")});
}

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

fs::path scratchFolder(const std::string &name)
{
    fs::path folder = fs::temp_directory_path() / ("ostrel-workbench-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

struct WorkbenchTest : ::testing::Test {
    HeldImportRunner runner;
    Workbench bench{runner};

    void load(std::vector<Statement> statements, std::vector<std::string> messages = {})
    {
        ASSERT_TRUE(bench.handleDrop({"a.csv"}));
        runner.complete(ImportResult{std::move(statements), std::move(messages)});
    }
};

}  // namespace

TEST_F(WorkbenchTest, StartsFromTheInitialValues)
{
    EXPECT_TRUE(bench.statements().empty());
    EXPECT_EQ(bench.selected(), 0);
    EXPECT_FALSE(bench.importing() || bench.reading() || bench.invert() || bench.masked());
    EXPECT_EQ(bench.dateOrder(), DateOrder::monthFirst);
    EXPECT_TRUE(bench.removeExact());
    EXPECT_FALSE(bench.removeUnreferenced());
    EXPECT_EQ(bench.currency(), "USD");
    EXPECT_EQ(bench.format(), ExportFormat::qboSGML);
    EXPECT_EQ(bench.accountType(), BankAccountType::checking);
    EXPECT_EQ(bench.status(), "");
    EXPECT_FALSE(bench.shownStatement());
    EXPECT_FALSE(bench.canClear());
    EXPECT_FALSE(bench.canExport());
    EXPECT_TRUE(bench.displayRows().empty());
}

TEST_F(WorkbenchTest, ImportRunsOneAtATimeWithTheOptionsOfItsStart)
{
    bench.setDateOrder(DateOrder::dayFirst);
    bench.setInvert(true);
    EXPECT_FALSE(bench.handleDrop({}));
    EXPECT_EQ(runner.calls, 0);

    EXPECT_TRUE(bench.handleDrop({"a.csv", "b.sta"}));
    EXPECT_TRUE(bench.reading());
    EXPECT_EQ(runner.lastLocations, (std::vector<fs::path>{"a.csv", "b.sta"}));
    EXPECT_EQ(runner.lastDateOrder, DateOrder::dayFirst);
    EXPECT_TRUE(runner.lastInvert);

    // While it runs: drops are refused, picked files ignored silently, Clear unavailable.
    bench.setInvert(false);
    EXPECT_FALSE(bench.handleDrop({"c.csv"}));
    bench.handlePickedFiles(std::vector<fs::path>{"d.csv"});
    EXPECT_EQ(runner.calls, 1);
    EXPECT_EQ(bench.status(), "");
    EXPECT_FALSE(bench.canClear());

    runner.complete(ImportResult{{balancedStatement()}, {}});
    EXPECT_FALSE(bench.reading());
    EXPECT_EQ(bench.statements().size(), 1u);
    EXPECT_EQ(bench.selected(), 0);
    EXPECT_EQ(bench.status(), "1 statement(s) loaded");
    EXPECT_TRUE(bench.canClear());

    bench.handlePickedFiles(std::vector<fs::path>{"e.csv"});
    EXPECT_EQ(runner.calls, 2);
    EXPECT_FALSE(runner.lastInvert);
}

TEST_F(WorkbenchTest, PickerFailureOnlySetsTheStatus)
{
    bench.handlePickedFiles(std::nullopt);
    EXPECT_EQ(bench.status(), "The statements could not be opened.");
    EXPECT_FALSE(bench.reading());
    EXPECT_EQ(runner.calls, 0);
}

TEST_F(WorkbenchTest, LaterImportsAppendKeepTheSelectionAndCountTheWholeList)
{
    load({statement("A", 100, std::nullopt, {}), statement("", std::nullopt, 500, {}, "EUR")});
    EXPECT_EQ(bench.opening(), "1.00");
    EXPECT_EQ(bench.closing(), "");
    EXPECT_EQ(bench.accountID(), "A");

    bench.setSelected(1);
    EXPECT_EQ(bench.opening(), "");
    EXPECT_EQ(bench.closing(), "5.00");
    EXPECT_EQ(bench.accountID(), "");
    EXPECT_EQ(bench.currency(), "EUR");
    bench.setClosing("7");

    load({statement("C", 1, 2, {}), statement("D", 1, 2, {}), statement("E", 1, 2, {})});
    EXPECT_EQ(bench.statements().size(), 5u);
    EXPECT_EQ(bench.selected(), 1);
    EXPECT_EQ(bench.closing(), "7");
    EXPECT_EQ(bench.statements()[4].account, "E");
    EXPECT_EQ(bench.status(), "5 statement(s) loaded");

    // A failed file shows only its message; the readable one is still appended.
    load({statement("F", 1, 2, {})}, {"File 2: Unsupported file extension."});
    EXPECT_EQ(bench.statements().size(), 6u);
    EXPECT_EQ(bench.status(), "File 2: Unsupported file extension.");
}

TEST_F(WorkbenchTest, EveryFileFailingLeavesAnEmptyListEmpty)
{
    load({}, {"File 1: A.", "File 2: B."});
    EXPECT_TRUE(bench.statements().empty());
    EXPECT_EQ(bench.status(), "File 1: A. File 2: B.");
    EXPECT_FALSE(bench.shownStatement());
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

    bench.setSelected(0);  // the same value: what was typed stays
    EXPECT_EQ(bench.opening(), "1");

    bench.setSelected(1);
    EXPECT_EQ(bench.opening(), "");
    EXPECT_EQ(bench.closing(), "");
    EXPECT_EQ(bench.currency(), "USD");
    EXPECT_EQ(bench.bankID(), "021000021");
    EXPECT_EQ(bench.bid(), "12345");
    EXPECT_EQ(bench.institution(), "Bank");
    EXPECT_EQ(bench.accountType(), BankAccountType::savings);
    EXPECT_EQ(bench.format(), ExportFormat::xero);
    EXPECT_TRUE(bench.masked() && bench.removeExact() && bench.removeUnreferenced());

    // A position outside the list selects nothing and fails nothing.
    bench.setSelected(7);
    EXPECT_FALSE(bench.shownStatement());
    EXPECT_EQ(bench.skippedRowCount(), 0u);
    EXPECT_FALSE(bench.reconciliation());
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

TEST_F(WorkbenchTest, TitlesNameTheAccountOutsideSharingMode)
{
    load({statement("12345678", {}, {}, {}), statement("", {}, {}, {})});
    EXPECT_EQ(bench.statementTitle(0), "Statement 1 \u00B7 12345678");
    EXPECT_EQ(bench.statementTitle(1), "Statement 2");
    bench.setMasked(true);
    EXPECT_EQ(bench.statementTitle(0), "Statement 1");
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
        EXPECT_EQ(bench.balanceEntryInvalid(), c.entryInvalid);
        std::optional<Reconciliation> reconciliation = bench.reconciliation();
        ASSERT_TRUE(reconciliation);
        EXPECT_EQ(Workbench::creditsLine(*reconciliation), "Credits 50.00 \u00B7 Debits 20.00");
        EXPECT_EQ(Workbench::verdictText(*reconciliation), c.verdict);
    }
    EXPECT_EQ(bench.opening(), "100.00");
    EXPECT_EQ(bench.statements()[0].closing, 13000) << "the stored statement never changes";
}

TEST_F(WorkbenchTest, ReconciliationThatOverflowsIsHidden)
{
    load({statement("", 0, 0, {BankRow("2024-01-01", "x", INT64_MIN)})});
    EXPECT_FALSE(bench.reconciliation());
    EXPECT_TRUE(bench.shownStatement());
    EXPECT_TRUE(bench.canExport());
}

TEST_F(WorkbenchTest, DuplicatesAreRemovedBeforeRedactionAndCounted)
{
    load({statement("ACC", {}, {},
                    {BankRow("2024-01-01", "Coffee", -300, "REF1"), BankRow("2024-01-01", "Coffee", -300, "REF1"),
                     BankRow("2024-01-02", "Lunch", -900), BankRow("2024-01-02", "lunch ", -900),
                     BankRow("2024-01-03", "Rent", -50000)})});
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
        std::optional<Statement> shown = bench.shownStatement();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->rows.size(), c.rows);
        EXPECT_EQ(bench.skippedRowCount(), 5 - c.rows);
        EXPECT_EQ(bench.displayRows().size(), c.rows);
        EXPECT_EQ(shown->rows[0].description == "Coffee", !c.masked);
        EXPECT_EQ(shown->account == "ACC", !c.masked);
    }
    EXPECT_EQ(bench.statements()[0].rows.size(), 5u);
    EXPECT_EQ(Workbench::skippedRowText(3), "3 duplicate row(s) skipped");
}

TEST_F(WorkbenchTest, DisplayRowsAreNumberedFromZero)
{
    load({statement("", {}, {},
                    {BankRow("2024-01-01", "a", 1), BankRow("2024-01-02", "b", 2), BankRow("2024-01-03", "c", 3),
                     BankRow("2024-01-04", "d", 4)})});
    std::vector<DisplayRow> rows = bench.displayRows();
    ASSERT_EQ(rows.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].id, i);
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].row, bench.statements()[0].rows[static_cast<std::size_t>(i)]);
    }
}

TEST_F(WorkbenchTest, SettingsAndFileNameFollowSharingMode)
{
    bench.setAccountID("acct 1");
    bench.setBankID("");
    bench.setCurrency("eur");
    bench.setBid("1234");
    bench.setInstitution(" My Bank ");
    bench.setAccountType(BankAccountType::creditCard);
    EXPECT_EQ(bench.exportSettings(),
              (QBOSettings{"", "acct 1", "EUR", "1234", " My Bank ", BankAccountType::creditCard}));
    bench.setMasked(true);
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
}

TEST_F(WorkbenchTest, CanExportNeedsAShownRow)
{
    EXPECT_FALSE(bench.canExport());
    load({statement("", {}, {}, {}), statement("", {}, {}, {BankRow("2024-01-01", "a", 1)})});
    EXPECT_FALSE(bench.canExport());
    bench.setSelected(1);
    EXPECT_TRUE(bench.canExport());
}

TEST_F(WorkbenchTest, ExportWritesRendersAndReportsEveryOutcome)
{
    const fs::path folder = scratchFolder("export");
    const fs::path target = folder / "out.csv";
    load({balancedStatement()});
    bench.setFormat(ExportFormat::excel);
    ScriptedSaveDialog dialog;
    AtomicFileWriter writer;

    dialog.answer = target;
    bench.exportStatement(*bench.shownStatement(), dialog, writer);
    EXPECT_EQ(bench.status(), "Statement exported.");
    EXPECT_EQ(dialog.lastName, "statement.csv");
    EXPECT_EQ(dialog.lastExtension, "csv");
    const std::string expected = StatementExport::render(*bench.shownStatement(), ExportFormat::excel, std::nullopt);
    EXPECT_EQ(readFile(target), expected);

    // Exporting again replaces the file; the shown statement, not the stored one, is written.
    bench.setRemoveExact(false);
    bench.setMasked(true);
    bench.exportStatement(*bench.shownStatement(), dialog, writer);
    EXPECT_EQ(dialog.lastName, "statement-redacted.csv");
    EXPECT_EQ(readFile(target),
              StatementExport::render(*bench.shownStatement(), ExportFormat::excel, std::nullopt));
    EXPECT_EQ(readFile(target).find("Salary"), std::string::npos);
    const std::string written = readFile(target);

    // Cancelling changes nothing, the status included.
    dialog.answer.reset();
    bench.exportStatement(*bench.shownStatement(), dialog, writer);
    EXPECT_EQ(bench.status(), "Statement exported.");

    // A failed write names no cause and leaves the old file as it was.
    dialog.answer = target;
    FailingWriter failing;
    bench.exportStatement(*bench.shownStatement(), dialog, failing);
    EXPECT_EQ(bench.status(), "The statement could not be saved.");
    EXPECT_EQ(readFile(target), written);

    // A folder that does not exist cannot be written either.
    dialog.answer = folder / "missing" / "out.csv";
    bench.exportStatement(*bench.shownStatement(), dialog, writer);
    EXPECT_EQ(bench.status(), "The statement could not be saved.");

    // A refused statement shows the writer's message and opens no dialog.
    const int opened = dialog.opened;
    bench.setMasked(false);
    bench.setFormat(ExportFormat::qboSGML);
    bench.setClosing("");
    bench.exportStatement(*bench.shownStatement(), dialog, writer);
    EXPECT_EQ(bench.status(),
              "Enter a valid account ID, bank ID, currency, institution, INTU.BID and stated closing balance.");
    EXPECT_EQ(dialog.opened, opened);
    EXPECT_EQ(readFile(target), written);
    fs::remove_all(folder);
}

TEST_F(WorkbenchTest, SharingModeLetsAQuickBooksExportPassWithoutIdentifiers)
{
    const fs::path folder = scratchFolder("qbo");
    load({balancedStatement()});
    bench.setAccountID("");
    bench.setBid("12345");
    bench.setInstitution("");
    bench.setFormat(ExportFormat::qboXML);
    bench.setMasked(true);
    ScriptedSaveDialog dialog;
    dialog.answer = folder / "statement-redacted.qbo";
    AtomicFileWriter writer;
    bench.exportStatement(*bench.shownStatement(), dialog, writer);
    EXPECT_EQ(bench.status(), "Statement exported.");
    const std::string written = readFile(*dialog.answer);
    EXPECT_NE(written.find("REDACTED"), std::string::npos);
    EXPECT_EQ(written.find("12345678"), std::string::npos);
    fs::remove_all(folder);
}
