// The window's export choices through the Workbench: date range, combined statements, split
// files, the new formats' options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "app/workbench.h"
#include "export/statement_export.h"
#include "review/review.h"
#include "review/review_text.h"
#include "support/corpus.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// A save dialog that ignores the suggested name and filter and always answers with its one path,
// so an export is never cancelled.
class FixedDialog : public SaveDialog {
public:
    explicit FixedDialog(fs::path location) : m_location(std::move(location)) {}
    std::optional<fs::path> chooseLocation(const std::string &, std::string_view) override
    {
        return m_location;
    }

private:
    fs::path m_location;
};

// Writes as the real writer does, and fails on the write numbered `failAt` (from 1).
class FailingOnWrite : public AtomicFileWriter {
public:
    explicit FailingOnWrite(int failAt) : m_failAt(failAt) {}
    void write(const fs::path &location, const std::string &bytes) override
    {
        // The count rises before the comparison, so the first call is write 1. With failAt 3, the
        // first two calls reach the real writer and the third throws.
        if (++m_writes == m_failAt)
            throw std::runtime_error("disk full");
        AtomicFileWriter::write(location, bytes);
    }

private:
    int m_failAt;
    int m_writes = 0;
};

using TestSupport::readFile;

// Opening 100.00, five days of March, closing 100.00 + 10.61.
Statement march(std::string account = "ACC")
{
    // Once the repeat of R2 is dropped, the rows sum to 1 + 10 + 100 + 1000 - 50 = 1061, exactly
    // 11061 - 10000. So the statement reconciles only without the repeat.
    return Statement{.account = std::move(account),
                     .opening = 10000,
                     .closing = 11061,
                     .rows = {BankRow("2024-03-01", "a", 1, "R1"), BankRow("2024-03-05", "b", 10, "R2"),
                              BankRow("2024-03-05", "b", 10, "R2"),  // a repeat the options drop
                              BankRow("2024-03-10", "c", 100, "R3"), BankRow("2024-03-20", "d", 1000, "R4"),
                              BankRow("2024-03-31", "e", -50, "R5")}};
}

struct ExportChoicesTest : ::testing::Test {
    // Members are built in declaration order, so the runner exists before bench is constructed
    // with it.
    SynchronousRunner runner;
    Workbench bench{runner};
    const TestSupport::ScratchFolder folder{"export-choices"};

    // Gives the statements to the workbench as a finished import without reading any file.
    void load(std::vector<Statement> statements) { bench.finishImport(std::move(statements), {}); }
    // The dates of the rows the view shows after the range, combining and repeat removal are
    // applied.
    std::vector<std::string> shownDates() const
    {
        std::vector<std::string> dates;
        for (std::size_t i = 0; i < bench.view().shown.size(); ++i)
            dates.emplace_back(bench.view().shown.date(i));
        return dates;
    }
};

}  // namespace

TEST_F(ExportChoicesTest, RangeShowsCountsAndBalancesOnlyItsDays)
{
    load({march()});
    // The whole statement balances first, so any later variance would come from the range.
    ASSERT_EQ(bench.view().reconciliation->variance, 0);
    bench.setRangeFrom("2024-03-05");
    bench.setRangeTo("2024-03-20");
    EXPECT_EQ(shownDates(), (std::vector<std::string>{"2024-03-05", "2024-03-10", "2024-03-20"}));
    // The repeat is still the only row skipped as a duplicate.
    EXPECT_EQ(bench.view().skippedRowCount, 1u);
    // The range's opening adds the rows before it: 10000 plus the 1 of 2024-03-01.
    EXPECT_EQ(bench.view().shown.opening(), 10001);
    // The range's closing drops the rows after it: 11061 without the -50 of 2024-03-31 gives
    // 11111.
    EXPECT_EQ(bench.view().shown.closing(), 11061 + 50);
    EXPECT_EQ(bench.view().reconciliation->variance, 0);
    // The typed balances stay those of the whole statement.
    EXPECT_EQ(bench.opening(), "100.00");

    // The QuickBooks file's dates and ledger balance follow the range.
    bench.setFormat(ExportFormat::qboSGML);
    bench.setBankID("021000021");
    bench.setBid("12345");
    bench.setInstitution("First Bank");
    const fs::path target = folder / "range.qbo";
    FixedDialog dialog(target);
    AtomicFileWriter writer;
    bench.exportShown(dialog, writer);
    ASSERT_EQ(bench.lastExport()->kind, ExportOutcome::Kind::written) << bench.status();
    const std::string file = readFile(target);
    // The QuickBooks dates carry the range's bounds.
    EXPECT_NE(file.find("<DTSTART>20240305120000\r\n<DTEND>20240320120000\r\n"), std::string::npos);
    // 111.11 is the range's closing of 11111 cents.
    EXPECT_NE(file.find("<BALAMT>111.11\r\n"), std::string::npos);

    // A date still being typed leaves its side open and stops the export until it is one.
    bench.setRangeTo("2024-03-3");
    EXPECT_TRUE(bench.view().rangeEntryInvalid);
    EXPECT_FALSE(bench.view().canExport);
    // With only the start still set, the rows run from 2024-03-05 to the month's end: four dates.
    EXPECT_EQ(shownDates().size(), 4u);
    bench.setRangeTo("");
    bench.setRangeFrom("");
    EXPECT_FALSE(bench.view().rangeEntryInvalid);
    // With both sides cleared, all five distinct rows show again, and the repeat stays removed.
    EXPECT_EQ(shownDates().size(), 5u);
}

TEST_F(ExportChoicesTest, CombineJoinsTheStatementsOfTheSelectedAccountOnly)
{
    Statement april{.account = "ACC",
                    .opening = 11061,
                    .closing = 11061 - 20,
                    .rows = {BankRow("2024-04-02", "f", -20, "R6")}};
    // Index 2 is April of ACC. The OTHER account's March sits between the two and must not join.
    load({march(), march("OTHER"), april});
    bench.setSelected(2);
    bench.setCombine(true);
    EXPECT_TRUE(bench.view().combined);
    EXPECT_EQ(shownDates(), (std::vector<std::string>{"2024-03-01", "2024-03-05", "2024-03-10", "2024-03-20",
                                                      "2024-03-31", "2024-04-02"}));
    // The balances of the combined statement: March's opening, April's closing.
    EXPECT_EQ(bench.opening(), "100.00");
    // April's closing, 11061 - 20 cents.
    EXPECT_EQ(bench.closing(), "110.41");
    // 10000 + 1061 for March's rows and - 20 for April's row gives 11041, so the whole balances.
    EXPECT_EQ(bench.view().reconciliation->variance, 0);

    // A statement with no other of its account shows alone.
    bench.setSelected(1);
    // OTHER has only its March, so nothing combines, and its five distinct rows show.
    EXPECT_FALSE(bench.view().combined);
    EXPECT_EQ(bench.view().shown.size(), 5u);
    bench.setCombine(false);
    bench.setSelected(2);
    // With combining off, April of ACC shows alone with its single row.
    EXPECT_EQ(bench.view().shown.size(), 1u);
}

TEST_F(ExportChoicesTest, CombinesTheCorpusMonthsOfOneAccount)
{
    fs::path file;
    // If several corpus files hold that name, the last one found is used.
    for (const fs::path &path : TestCorpus::files("mt940")) {
        if (path.filename().string().find("danskebank__MT940_DK_Example") != std::string::npos)
            file = path;
    }
    if (file.empty())
        GTEST_SKIP() << "the corpus's two-month MT940 file is missing";
    bench.beginImport({file});
    ASSERT_GT(bench.statements().size(), 2u);
    std::size_t rows = 0;
    std::multiset<std::string> contents;
    for (std::size_t i = 0; i < bench.statements().size(); ++i) {
        // Combining the whole file is only meaningful if every statement in it belongs to one
        // account.
        ASSERT_EQ(bench.statements()[i].account, bench.statements()[0].account);
        rows += bench.statements()[i].rows.size();
        for (const BankRow &row : bench.statements()[i].rows)
            contents.insert(fingerprint(row));
    }
    // Exact repeats are kept so that the combined count can be compared with the plain sum of the
    // statements' rows.
    bench.setRemoveExact(false);
    bench.setCombine(true);
    const Statement shown = bench.view().shown.statement();
    // Each row of every statement once (the file's statements do not overlap), in date order.
    EXPECT_EQ(shown.rows.size(), rows);
    // Compared as multisets of fingerprints, so the merge's order does not matter, only that each
    // row appears as often as in the statements.
    std::multiset<std::string> merged;
    for (std::size_t i = 0; i < shown.rows.size(); ++i) {
        merged.insert(fingerprint(shown.rows[i]));
        if (i > 0) {
            EXPECT_LE(shown.rows[i - 1].date, shown.rows[i].date);
        }
    }
    EXPECT_EQ(merged, contents);
    // The first and last rows fall in different months, so the merge spans more than one month.
    EXPECT_NE(shown.rows.front().date.substr(0, 7), shown.rows.back().date.substr(0, 7));
    // The earliest statement's opening and the latest's closing, and each gap named.
    std::string earliest = "9999", latest;
    std::optional<int64_t> opening, closing;
    for (std::size_t i = 0; i < bench.statements().size(); ++i) {
        const Statement &statement = bench.statements()[i];
        // A statement without rows has no dates to compare and is passed over.
        if (statement.rows.empty())
            continue;
        if (statement.rows.front().date < earliest) {
            earliest = statement.rows.front().date;
            opening = statement.opening;
        }
        if (statement.rows.back().date >= latest) {
            latest = statement.rows.back().date;
            closing = statement.closing;
        }
    }
    EXPECT_EQ(shown.opening, opening);
    EXPECT_EQ(shown.closing, closing);
    const Reconciliation totals = reconcile(shown);
    bool gapNamed = false;
    // A gap counts as named when any warning holds " closes at ".
    for (const std::string &warning : shown.warnings)
        gapNamed = gapNamed || warning.find(" closes at ") != std::string::npos;
    // A variance of the whole is explained by a named gap between two statements.
    if (totals.variance && *totals.variance != 0) {
        EXPECT_TRUE(gapNamed);
    }
}

TEST_F(ExportChoicesTest, SplitWritesNumberedPartsOrNone)
{
    load({march()});
    bench.setFormat(ExportFormat::excel);
    // Five rows remain once the repeat is removed, so at two a file the parts hold 2, 2 and 1.
    bench.setSplitLimit({.rows = 2});
    const fs::path chosen = folder / "statement.csv";
    FixedDialog dialog(chosen);
    AtomicFileWriter writer;
    bench.exportShown(dialog, writer);
    ASSERT_EQ(bench.lastExport()->kind, ExportOutcome::Kind::written) << bench.status();
    EXPECT_EQ(bench.status(), "Statement exported as 3 files, statement-1.csv to statement-3.csv.");
    // The chosen name only gives the stem for the numbered parts, and nothing is written under it.
    EXPECT_FALSE(fs::exists(chosen));
    std::string rows;
    for (int part = 1; part <= 3; ++part) {
        const std::string file = readFile(folder / ("statement-" + std::to_string(part) + ".csv"));
        // Each part opens with the same leading bytes and header line that a single file would
        // have.
        ASSERT_TRUE(file.starts_with("\xEF\xBB\xBF"
                                     "Date,Description,Debit,Credit,Net,Reference\r\n"));
        // Keeps everything after the header line so the bodies can be joined.
        rows += file.substr(file.find("\r\n") + 2);
    }
    const std::string whole =
        StatementExport::render(bench.view().shown.statement(), ExportFormat::excel, std::nullopt);
    // Joined in order, the parts' rows equal the body of the statement rendered as one file, with
    // no row lost, doubled or reordered.
    EXPECT_EQ(rows, whole.substr(whole.find("\r\n") + 2));

    // A failure on the third part leaves the files of the first export as they were and no
    // part of the second.
    const std::string first = readFile(folder / "statement-1.csv");
    // Keeping the repeat puts two rows on 2024-03-05, which no one-row file can hold.
    bench.setRemoveExact(false);
    bench.setSplitLimit({.rows = 1});  // 2024-03-05 holds two rows: refused before any write
    bench.exportShown(dialog, writer);
    EXPECT_EQ(bench.lastExport()->kind, ExportOutcome::Kind::refused);
    EXPECT_EQ(bench.status(), "The rows of 2024-03-05 do not fit in one file of the chosen size.");
    bench.setRemoveExact(true);
    // With the repeat removed and the range starting at 2024-03-05, four rows fit one per file, so
    // four parts would be written. The third write fails.
    bench.setRangeFrom("2024-03-05");
    FailingOnWrite failing(3);
    bench.exportShown(dialog, failing);
    EXPECT_EQ(bench.lastExport()->kind, ExportOutcome::Kind::failed);
    // The first part of the earlier export still holds its old rows, so the failed export replaced
    // none of them.
    EXPECT_EQ(readFile(folder / "statement-1.csv"), first);
    std::size_t files = 0;
    for ([[maybe_unused]] const fs::directory_entry &entry : fs::directory_iterator(folder.path()))
        ++files;
    // Only the earlier three parts are present: no fourth part and no other file was left in the
    // folder.
    EXPECT_EQ(files, 3u);
}

TEST_F(ExportChoicesTest, FormOptionsFollowTheFormat)
{
    load({march()});
    // Which options the form shows for each format.
    struct Case {
        ExportFormat format;
        bool bid, dateForm, encoding, accountType;
    };
    // The loop ends on QIF, which the rest of the test exports.
    for (const Case &c : {Case{ExportFormat::qfx, true, false, false, true},
                          Case{ExportFormat::ofx, false, false, false, true},
                          Case{ExportFormat::qboCSV3, false, true, false, false},
                          Case{ExportFormat::qif, false, true, true, true}}) {
        bench.setFormat(c.format);
        EXPECT_EQ(bench.view().form.bid, c.bid);
        EXPECT_EQ(bench.view().form.dateForm, c.dateForm);
        EXPECT_EQ(bench.view().form.encoding, c.encoding);
        EXPECT_EQ(bench.view().form.accountType, c.accountType);
    }
    // The suggestion is built from the account, the rows' month and the current format's
    // extension.
    EXPECT_EQ(bench.suggestedFileName(), "ACC-2024-03.qif");
    bench.setDateForm(DateForm::dayFirst);
    bench.setWindows1252(true);
    const fs::path target = folder / "statement.qif";
    FixedDialog dialog(target);
    AtomicFileWriter writer;
    bench.exportShown(dialog, writer);
    // The written file is exactly what the renderer gives for the workbench's current settings and
    // choices, including the date form and encoding just set.
    EXPECT_EQ(readFile(target), StatementExport::render(bench.view().shown.statement(), ExportFormat::qif,
                                                        bench.exportSettings(), {}, bench.exportChoices()));
    // Day-first writes the last row's date as 31/03/2024.
    EXPECT_NE(readFile(target).find("D31/03/2024\r\n"), std::string::npos);
}
