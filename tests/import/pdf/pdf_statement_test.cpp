/*
 * Tests the PDF statement reader at three depths: parseText on text already taken from a PDF,
 * parse and read on whole PDF bytes made by the test writer or taken from fixtures and a corpus,
 * and loadStatements, which sends files to the reader. Messages live as constants in the anonymous
 * namespace and are compared word for word by EXPECT_THROW_MSG, so any change to the reader's
 * wording must be made here too. Each case table feeds a loop under SCOPED_TRACE, so a failure
 * names its input. parse is the strict reading; read with a final true is the default reading,
 * which may give a fuller message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "import/pdf/pdf_statement.h"
#include "import/statement_intake.h"
#include "model/ostrel_error.h"
#include "model/sentences.h"
#include "support/expect_message.h"
#include "support/failure_texts.h"
#include "support/scratch_folder.h"
#include "support/test_pdf_writer.h"

namespace {

// Each successful reading in this file ends its warnings with this sentence; the loops below
// append it after the warnings a case expects.
const std::string reviewWarning = "Review PDF-extracted rows against the original statement before export.";
const std::string cannotOpen = "Open an unlocked bank statement PDF.";
const std::string damaged = "The file is damaged or is not a PDF, so it cannot be read.";
// The literals are joined by the compiler, so the split after "the" changes nothing; the joined
// text must still match the reader's message exactly.
const std::string imageOnly =
    "The pages of this PDF hold no text, only images such as a scan, so nothing on them can be read. Import "
    "the "
    "bank's CSV export, or download the statement from online banking as a PDF with text.";
// Strict parse gives this sentence for a scan, where read gives imageOnly instead.
const std::string noTextLayer =
    "The PDF has no usable text layer. Import a bank CSV or a text-layer statement.";
const std::string separateColumns =
    "This PDF has separate debit and credit columns. Export a bank CSV to preserve signs.";
const std::string noRows = "No readable date, description and amount rows were found in this PDF.";

using TestSupport::readFile;

std::string unreadable(int line)
{
    return "PDF text line " + std::to_string(line) + " looks like an unreadable transaction.";
}

}  // namespace

TEST(PDFStatementText, ReadsRowsBalancesAccountAndWarnings)
{
    // The opening and closing balances are optional cents, and lineWarnings holds only what a case
    // adds before the review sentence. In the third case the closing of 7500 comes from "Ending
    // balance 75.00", not from the earlier "Closing Ledger Balance 250.00 CR". In the sixth, three
    // account labels give "ab12".
    const struct {
        const char *text;
        DateOrder order;
        bool invert;
        std::vector<BankRow> rows;
        std::optional<int64_t> opening;
        std::optional<int64_t> closing;
        std::string account;
        std::vector<std::string> lineWarnings;
    } cases[] = {
        {"01/15/2024 Coffee Shop 4.50",
         DateOrder::monthFirst,
         false,
         {{"2024-01-15", "Coffee Shop", 450}},
         {},
         {},
         "",
         {}},
        // Sign inversion turns rows around but never balances.
        {"Opening balance: 1,000.00\n01/15/2024 Coffee Shop 4.50",
         DateOrder::monthFirst,
         true,
         {{"2024-01-15", "Coffee Shop", -450}},
         100000,
         {},
         "",
         {}},
        {"Closing Ledger Balance 250.00 CR\nBEGINNING BALANCE: (5.00)\n  Ending balance 75.00  \n"
         "2024-03-01 Fee 1.00",
         DateOrder::monthFirst,
         false,
         {{"2024-03-01", "Fee", 100}},
         -500,
         7500,
         "",
         {}},
        // A balance amount that is no clean amount leaves the balance unset.
        {"Opening balance: 1,234,56\n2024-03-01 Fee 1.00",
         DateOrder::monthFirst,
         false,
         {{"2024-03-01", "Fee", 100}},
         {},
         {},
         "",
         {}},
        {"Account Number: 12-3456-7\n2024-03-01 Fee 1.00",
         DateOrder::monthFirst,
         false,
         {{"2024-03-01", "Fee", 100}},
         {},
         {},
         "12-3456-7",
         {}},
        {"Account Number: 12-3456-7\nAccount#ab12\nAccount # 12345\n2024-03-01 Fee 1.00",
         DateOrder::monthFirst,
         false,
         {{"2024-03-01", "Fee", 100}},
         {},
         {},
         "ab12",
         {}},
        // Day-first dates, every amount notation, and lines that start with a date but give
        // no row, counted with blank lines and CR LF as one break.
        {"15/01/2024 Refund (1,234.56)\r\n\r\n02/01/2024 Card -$12.00\n5 Jan 2024 Salary 45.10 CR\n"
         "03.01.2024 Rent 12,50-\n31/02/2024 Fee 1.00\n15/01/2024 Note\n15/01/2024 Gift 10.00 cr\n"
         "Page 2 of 3 01/01/2024 1.00",
         DateOrder::dayFirst,
         false,
         {{"2024-01-15", "Refund", -123456},
          {"2024-01-02", "Card", -1200},
          {"2024-01-05", "Salary", 4510},
          {"2024-01-03", "Rent", -1250}},
         {},
         {},
         "",
         {unreadable(6), unreadable(7), unreadable(8)}},
        // Under an amount and balance header the first number is the amount, and a line with
        // one number cannot be read.
        {"Date Description Amount Balance\n2024-01-15 Transfer 100.00 1,100.00\n2024-01-15 Fee 5.00",
         DateOrder::monthFirst,
         false,
         {{"2024-01-15", "Transfer", 10000}},
         {},
         {},
         "",
         {unreadable(3)}},
        // Without that header the balance is read as the amount.
        {"2024-01-15 Transfer 100.00 1,100.00",
         DateOrder::monthFirst,
         false,
         {{"2024-01-15", "Transfer 100.00", 110000}},
         {},
         {},
         "",
         {}},
    };
    // Every text reading is expected to leave currency empty, because text alone never yields one
    // here.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The third argument inverts row signs only; the second case shows the opening balance
        // kept at +100000.
        const Statement statement = PDFStatement::parseText(c.text, c.order, c.invert);
        EXPECT_EQ(statement.rows, c.rows);
        EXPECT_EQ(statement.opening, c.opening);
        EXPECT_EQ(statement.closing, c.closing);
        EXPECT_EQ(statement.account, c.account);
        EXPECT_EQ(statement.currency, "");
        std::vector<std::string> warnings = c.lineWarnings;
        warnings.push_back(reviewWarning);
        EXPECT_EQ(statement.warnings, warnings);
    }
}

// The dates of one statement share one order: a transaction line whose date only one order
// reads (an impossible day included) decides the order of all the others.
TEST(PDFStatementText, ReadsDatesInTheOrderTheLinesProve)
{
    const struct {
        const char *text;
        DateOrder order;
        std::vector<std::string> dates;
        std::vector<std::string> warnings;
    } cases[] = {
        {"Statement\n02/01/2024 Card 1.00\n15/01/2024 Shop 2.00",
         DateOrder::monthFirst,
         {"2024-01-02", "2024-01-15"},
         {"PDF dates read day first, as text line 3 shows.", reviewWarning}},
        {"02/01/2024 Card 1.00\n15/01/2024 Shop 2.00",
         DateOrder::dayFirst,
         {"2024-01-02", "2024-01-15"},
         {reviewWarning}},
        {"02/01/2024 Card 1.00\n01/15/2024 Shop 2.00",
         DateOrder::dayFirst,
         {"2024-02-01", "2024-01-15"},
         {"PDF dates read month first, as text line 2 shows.", reviewWarning}},
        {"31/02/2024 Fee 1.00\n02/01/2024 Card 1.00",
         DateOrder::monthFirst,
         {"2024-01-02"},
         {"PDF dates read day first, as text line 1 shows.", unreadable(1), reviewWarning}},
        {"02/01/2024 Card 1.00\n15/01/2024 Shop 2.00\n01/15/2024 Cafe 3.00",
         DateOrder::monthFirst,
         {"2024-02-01", "2024-01-15", "2024-01-15"},
         {"PDF dates mix day-first and month-first forms.", reviewWarning}},
        // Balance lines and lines that are no transaction prove nothing.
        {"Printed 15/01/2024\n02/01/2024 Card 1.00", DateOrder::monthFirst, {"2024-02-01"}, {reviewWarning}},
        // Automatic takes the proven order, and month first where nothing proves one.
        {"Statement\n02/01/2024 Card 1.00\n15/01/2024 Shop 2.00",
         DateOrder::automatic,
         {"2024-01-02", "2024-01-15"},
         {"PDF dates read day first, as text line 3 shows.", reviewWarning}},
        {"02/01/2024 Card 1.00\n01/15/2024 Shop 2.00",
         DateOrder::automatic,
         {"2024-02-01", "2024-01-15"},
         {reviewWarning}},
        {"02/01/2024 Card 1.00", DateOrder::automatic, {"2024-02-01"}, {reviewWarning}},
    };
    // Only dates and warnings are checked here. The expected warnings already end with
    // reviewWarning, so nothing is appended.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const Statement statement = PDFStatement::parseText(c.text, c.order, false);
        std::vector<std::string> dates;
        for (const BankRow &row : statement.rows)
            dates.push_back(row.date);
        EXPECT_EQ(dates, c.dates);
        EXPECT_EQ(statement.warnings, c.warnings);
    }
}

TEST(PDFStatementText, RefusesTextWithoutRowsAndSeparateDebitCreditColumns)
{
    // In these cases, either nothing usable is left, or a debit and credit header is found
    // anywhere in the text, even after a readable row.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", noTextLayer},
        {" \n\t\u2028\f ", noTextLayer},
        {"Date Description Debit Credit Balance\n2024-01-15 Fee 5.00", separateColumns},
        {"2024-01-15 Fee 5.00\nPOSTING DATE DESCRIPTION WITHDRAWALS DEPOSITS BALANCE", separateColumns},
        {"Statement\n31/02/2024 Fee 1.00\n15/01/2024 Note", noRows},
        {"Opening balance: 10.00", noRows},
    };
    // Whitespace alone, including a line separator and a form feed, counts as no text. Lines with
    // dates that give no row, or a balance with no rows, end in noRows.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_THROW_MSG(PDFStatement::parseText(c.text, DateOrder::monthFirst, false), OstrelError,
                         c.message);
    }
}

TEST(PDFStatementFile, ReadsEveryPageInOrderWithLigaturesSpelledOut)
{
    // The control bytes inside words come back as ligature letters, as the expected descriptions
    // show. Runs of spaces and tabs fold to one space, and the empty middle page is passed over.
    // Under the "Amount Balance" header, the first number on each line is the amount.
    const std::string pdf = TestPDF::withText({
        {"Account Number: 12-3456-7", "Date Description Amount Balance", "Opening balance: 100.00",
         "01/15/2024 Co\x01"
         "ee    Shop" +
             std::string(40, ' ') + "4.50 \t 104.50",
         "01/16/2024 \x02rst Class \x03ight -50.00 54.50"},
        {},
        {"01/17/2024 Dra\x04x Ra\x05"
         "es (1.25) 53.25",
         "Closing balance: 53.25"},
    });
    const Statement statement = PDFStatement::parse(pdf, DateOrder::monthFirst, false);
    EXPECT_EQ(statement.account, "12-3456-7");
    EXPECT_EQ(statement.opening, 10000);
    EXPECT_EQ(statement.closing, 5325);
    EXPECT_EQ(statement.rows, (std::vector<BankRow>{{"2024-01-15", "Coffee Shop", 450},
                                                    {"2024-01-16", "first Class flight", -5000},
                                                    {"2024-01-17", "Draffix Raffles", -125}}));
    EXPECT_EQ(statement.warnings, std::vector<std::string>{reviewWarning});
}

TEST(PDFStatementFile, ReadsThousandsOfPages)
{
    // Each page's fee equals its page number, so the last row, 3000.00, becomes 300000 cents. A
    // row out of order, or a lost page, fails the size or end checks.
    std::vector<std::vector<std::string>> pages(3000);
    for (size_t k = 0; k < pages.size(); ++k)
        pages[k] = {"Page " + std::to_string(k + 1), "2024-01-15 Page fee " + std::to_string(k + 1) + ".00"};
    const Statement statement = PDFStatement::parse(TestPDF::withText(pages), DateOrder::monthFirst, false);
    ASSERT_EQ(statement.rows.size(), pages.size());
    EXPECT_EQ(statement.rows.front(), BankRow("2024-01-15", "Page fee", 100));
    EXPECT_EQ(statement.rows.back(), BankRow("2024-01-15", "Page fee", 300000));
}

TEST(PDFStatementFile, RefusesLockedScannedAndNonPDFFiles)
{
    // A fixed seed makes the noise the same on every run.
    std::mt19937 random(20240115);
    std::string noise(4096, '\0');
    for (char &c : noise)
        c = static_cast<char>(random());
    const struct {
        const char *name;
        std::string bytes;
        std::string message;
        // Left empty when read gives the same message as parse.
        std::string lenientMessage = {};  // where the default reading says more
    } cases[] = {
        {"locked", readFile(std::filesystem::path(OSTREL_TEST_DATA_DIR) / "pdf" / "pdf_locked_statement.pdf"),
         cannotOpen},
        {"scan", TestPDF::scanOnly(), noTextLayer, imageOnly},
        {"no pages", TestPDF::withText({}), noTextLayer},
        {"empty", "", damaged},
        {"random bytes", noise, damaged},
        {"CSV text", "Date,Description,Amount\n2024-01-15,Coffee,-4.50\n", damaged},
        {"header only", "%PDF-1.7\n", damaged},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // If the locked fixture's bytes came back empty, the case would meet the "empty" message
        // instead, so the test stops here with a clear reason.
        ASSERT_FALSE(std::string_view(c.name) == "locked" && c.bytes.empty()) << "fixture missing";
        EXPECT_THROW_MSG(PDFStatement::parse(c.bytes, DateOrder::monthFirst, false), OstrelError, c.message);
        EXPECT_THROW_MSG(PDFStatement::read(c.bytes, DateOrder::monthFirst, false, true), OstrelError,
                         c.lenientMessage.empty() ? c.message : c.lenientMessage);
    }
}

// A damaged file may still give its text back (the library rebuilds what it can); either way
// the answer is a statement or one of the reader's own messages.
TEST(PDFStatementFile, DamagedFilesImportOrFailWithAMessage)
{
    // The set is built from the namespace's damaged string before the local vector below takes the
    // same name.
    const std::set<std::string> messages{damaged, noTextLayer, separateColumns, noRows};
    const std::string pdf = TestPDF::withText({{"2024-01-15 Fee 5.00"}, {"2024-01-16 Fee 6.00"}});
    std::vector<std::string> damaged;
    // Prefixes every 37 bytes, starting with the empty string, cut the file short at many points.
    for (size_t length = 0; length < pdf.size(); length += 37)
        damaged.push_back(pdf.substr(0, length));
    std::mt19937 random(7);
    // 200 copies, each with 8 bytes overwritten at random positions. Two writes may hit the same
    // byte.
    for (int i = 0; i < 200; ++i) {
        std::string flipped = pdf;
        for (int j = 0; j < 8; ++j)
            flipped[random() % flipped.size()] = static_cast<char>(random());
        damaged.push_back(flipped);
    }
    for (const std::string &bytes : damaged) {
        try {
            const Statement statement = PDFStatement::parse(bytes, DateOrder::monthFirst, false);
            // A damaged file that does parse must still give at least one row.
            EXPECT_FALSE(statement.rows.empty());
        } catch (const OstrelError &error) {
            EXPECT_TRUE(messages.count(error.what())) << error.what();
        }
    }
}

TEST(PDFStatementFile, CorpusStatementsImportOrFailWithAMessage)
{
    // Without the corpus folder the test is skipped, not failed.
    const std::filesystem::path folder = std::filesystem::path(OSTREL_CORPUS_DIR) / "pdf";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no corpus at " << folder;
    // The joined literal must match the reader's message exactly, as with imageOnly.
    const std::string scrambled =
        "The text layer of this PDF does not read as words and numbers: its fonts map the characters to "
        "other "
        "codes. Import the bank's CSV export, or print the PDF to a new PDF file and import that.";
    const std::set<std::string> messages{cannotOpen,      damaged, noTextLayer,
                                         separateColumns, noRows,  scrambled};
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        try {
            // A successful corpus file must give rows whose dates are ten characters, as in
            // 2024-01-15, and must end with reviewWarning. A refusal must give one of the listed
            // messages that KnownMessages also accepts.
            const Statement statement =
                PDFStatement::parse(readFile(entry.path()), DateOrder::monthFirst, false);
            ASSERT_FALSE(statement.rows.empty());
            for (const BankRow &row : statement.rows)
                EXPECT_EQ(row.date.size(), 10u) << row.date;
            EXPECT_EQ(statement.warnings.back(), reviewWarning);
        } catch (const OstrelError &error) {
            EXPECT_TRUE(messages.count(error.what())) << error.what();
            EXPECT_PRED1(KnownMessages::isKnown, error.what());
        }
    }
}

// A PDF goes to this reader by its extension alone, whatever it holds, and a failed PDF costs
// only its own place in the import.
TEST(PDFIntake, PDFFilesImportThroughLoadStatements)
{
    const TestSupport::ScratchFolder folder("pdf-intake");
    // The first file has an upper-case extension. The second is locked. The third is CSV text
    // under a .pdf name, which still goes to the PDF reader.
    const std::vector<std::filesystem::path> files{
        folder.write("statement.PDF",
                     TestPDF::withText({{"Account: 12-3456-7", "15/01/2024 Coffee Shop 4.50"}})),
        std::filesystem::path(OSTREL_TEST_DATA_DIR) / "pdf" / "pdf_locked_statement.pdf",
        folder.write("export.pdf", "Date,Description,Amount\n2024-01-15,Coffee,-4.50\n"),
    };
    // With day first, 15/01/2024 becomes 2024-01-15. With the final true, 4.50 comes back as -450,
    // as invert does in parseText.
    const ImportResult result = loadStatements(files, DateOrder::dayFirst, true);
    ASSERT_EQ(result.statements.size(), 1u);
    EXPECT_EQ(result.statements[0].account, "12-3456-7");
    EXPECT_EQ(result.statements[0].rows, std::vector<BankRow>{BankRow("2024-01-15", "Coffee Shop", -450)});
    // Failures are numbered by each file's place in the list, counting from 1. The two failed
    // files cost only their own entries, and the first file's statement is still returned.
    EXPECT_EQ(failureTexts(result),
              (std::vector<std::string>{"File 2: " + cannotOpen, "File 3: " + damaged}));
}
