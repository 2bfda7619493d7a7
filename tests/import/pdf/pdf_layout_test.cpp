#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "import/pdf/pdf_proof.h"
#include "import/pdf/pdf_statement.h"
#include "import/pdf/pdf_table_words.h"
#include "model/ostrel_error.h"
#include "model/sentences.h"
#include "support/corpus.h"
#include "support/expect_message.h"
#include "support/test_pdf_writer.h"

using TestPDF::Placed;

namespace {

const std::string review = "Review PDF-extracted rows against the original statement before export.";
const std::string agree = "The rows agree with the statement's balances.";
const std::string noBalances = "No opening and closing balances were found on the statement, so the rows "
                               "could not be checked against them.";

// A page drawn line by line: each line is a list of (x, text) at one baseline; an x below zero
// means "ends at -x", for right-aligned figures.
using Drawn = std::vector<std::vector<std::pair<double, std::string>>>;

std::vector<Placed> page(const Drawn &lines, double firstBaseline = 60, double spacing = 14)
{
    std::vector<Placed> words;
    double y = firstBaseline;
    for (const auto &line : lines) {
        for (const auto &[x, text] : line)
            words.push_back({x < 0 ? TestPDF::rightAligned(text, -x) : x, y, text});
        y += spacing;
    }
    return words;
}

std::vector<Statement> readDefault(const std::vector<std::vector<Placed>> &pages,
                                   DateOrder order = DateOrder::monthFirst)
{
    return PDFStatement::read(TestPDF::withWords(pages), order, false, true);
}

int64_t sum(const Statement &statement)
{
    int64_t total = 0;
    for (const BankRow &row : statement.rows)
        total += row.cents;
    return total;
}

}  // namespace

TEST(PDFTableWords, DebitAndCreditHeadersInEveryLanguageOfTheTables)
{
    for (const char *header :
         {"Date Description Debit Credit Balance", "Buchungstag Text Soll Haben Saldo",
          "Datum Omschrijving Af Bij", "Date Libellé Débit Crédit", "Fecha Concepto Cargo Abono Saldo",
          "Date Description Paid in Withdrawn Balance", "Date Details Money out Money in",
          "Date Belastung Gutschrift"}) {
        SCOPED_TRACE(header);
        EXPECT_TRUE(PDFTableWords::namesDebitAndCreditColumns(header));
    }
    // A sentence, a line with figures and a header with one money column are not such headers.
    for (const char *line :
         {"Date Description Amount Balance", "01/02/2024 Credit card debit 4.50",
          "Your debit card and credit limit are shown on the date of the statement overleaf "
          "as always and we thank you for banking with us"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(PDFTableWords::namesDebitAndCreditColumns(line));
    }
}

TEST(PDFProof, SaysWhetherTheRowsReachTheBalances)
{
    Statement statement{.currency = "", .opening = 10000, .closing = 10550};
    statement.rows = {{"2024-01-02", "Salary", 1000}, {"2024-01-03", "Fee", -450}};
    EXPECT_EQ(PDFProof::warning(statement), agree);
    statement.closing = 11750;
    EXPECT_EQ(PDFProof::warning(statement),
              "The rows add up to 5.50, but the statement's balances differ by 17.50: check the rows against "
              "the PDF.");
    statement.closing.reset();
    EXPECT_EQ(PDFProof::warning(statement), noBalances);
    // A running balance checks each row; a row printed without one is checked with the next.
    statement.opening.reset();
    EXPECT_EQ(PDFProof::warning(statement, {11000, 10550}), agree);
    EXPECT_EQ(PDFProof::warning(statement, {std::nullopt, 10550}), noBalances);
    statement.rows.push_back({"2024-01-04", "Refund", 200});
    EXPECT_EQ(PDFProof::warning(statement, {11000, std::nullopt, 10750}), agree);
    EXPECT_EQ(
        PDFProof::warning(statement, {11000, std::nullopt, 10950}),
        "The rows add up to 7.50, but the statement's balances differ by 9.50: check the rows against the "
        "PDF.");
}

// Debit and credit columns, a running balance, a description over two lines and a total that
// must not become a row; the header repeated on page 2 starts the table again there.
TEST(PDFLayout, ReadsDebitCreditAndBalanceColumnsOverTwoPages)
{
    const Drawn header{
        {{40, "Date"}, {110, "Description"}, {-380, "Debit"}, {-460, "Credit"}, {-560, "Balance"}}};
    Drawn first = {{{40, "Account number: 12-3456-7"}}, {{40, "Opening balance"}, {-560, "1,000.00"}}};
    first.insert(first.end(), header.begin(), header.end());
    first.insert(first.end(), {{{40, "01/03/2024"}, {110, "Coffee Shop"}, {-380, "4.50"}, {-560, "995.50"}},
                               {{110, "Main Street branch"}},
                               {{40, "01/05/2024"}, {110, "Salary"}, {-460, "2,000.00"}, {-560, "2,995.50"}},
                               {{110, "Total"}, {-380, "4.50"}, {-460, "2,000.00"}}});
    Drawn second = header;
    second.insert(second.end(), {{{40, "01/09/2024"}, {110, "Rent"}, {-380, "1'200.00"}, {-560, "1,795.50"}},
                                 {{40, "Closing balance"}, {-560, "1,795.50"}}});
    std::vector<Placed> watermark = page(second);
    watermark.push_back({300, 400, "COPY 0001 1.00", true});

    const std::vector<Statement> statements = readDefault({page(first), watermark});
    ASSERT_EQ(statements.size(), 1u);
    const Statement &statement = statements[0];
    EXPECT_EQ(statement.account, "12-3456-7");
    EXPECT_EQ(statement.opening, 100000);
    EXPECT_EQ(statement.closing, 179550);
    EXPECT_EQ(statement.rows, (std::vector<BankRow>{{"2024-01-03", "Coffee Shop Main Street branch", -450},
                                                    {"2024-01-05", "Salary", 200000},
                                                    {"2024-01-09", "Rent", -120000}}));
    EXPECT_EQ(
        statement.warnings,
        (std::vector<std::string>{
            "Read leniently: columns Date, Description, Debit, Credit, Balance on 2 pages.", agree, review}));
    // The strict reading keeps refusing the layout it cannot sign.
    EXPECT_THROW_MSG(
        PDFStatement::read(TestPDF::withWords({page(first)}), DateOrder::monthFirst, false, false),
        OstrelError, "This PDF has separate debit and credit columns. Export a bank CSV to preserve signs.");
}

// A French statement with two accounts, each with its balances by label, dates without a year
// across the turn of the year, and the day first as a date above twelve proves.
TEST(PDFLayout, ReadsTwoAccountsInFrenchWithYearlessDates)
{
    const Drawn lines{
        {{40, "Relevé du 15/12/2024 au 14/01/2025"}},
        {{40, "Compte n° 0001234"}},
        {{40, "Date"}, {110, "Libellé"}, {-420, "Débit"}, {-520, "Crédit"}},
        {{40, "Solde créditeur au 15/12/2024"}, {-520, "500,00"}},
        {{40, "20.12"}, {110, "Prélèvement EDF"}, {-420, "80,10"}},
        {{40, "03.01"}, {110, "Virement reçu"}, {-520, "1 000,00"}},
        {{40, "Solde créditeur au 14/01/2025"}, {-520, "1 419,90"}},
        {{40, "Compte n° 0005678"}},
        {{40, "Date"}, {110, "Libellé"}, {-420, "Débit"}, {-520, "Crédit"}},
        {{40, "28.12"}, {110, "Frais"}, {-420, "2,00"}},
    };
    const std::vector<Statement> statements = readDefault({page(lines)});
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0].account, "0001234");
    EXPECT_EQ(statements[0].rows, (std::vector<BankRow>{{"2024-12-20", "Prélèvement EDF", -8010},
                                                        {"2025-01-03", "Virement reçu", 100000}}));
    EXPECT_EQ(statements[0].opening, 50000);
    EXPECT_EQ(statements[0].closing, 141990);
    EXPECT_EQ(statements[0].warnings[1], agree);
    EXPECT_EQ(statements[1].account, "0005678");
    EXPECT_EQ(statements[1].rows, (std::vector<BankRow>{{"2024-12-28", "Frais", -200}}));
    EXPECT_EQ(statements[1].warnings[1], noBalances);
    EXPECT_EQ(statements[0].warnings[0], "Read leniently: columns Date, Libellé, Débit, Crédit on 1 page.");
    // The strict reading refuses the French header as it refuses the English one.
    EXPECT_THROW_MSG(
        PDFStatement::read(TestPDF::withWords({page(lines)}), DateOrder::monthFirst, false, false),
        OstrelError, "This PDF has separate debit and credit columns. Export a bank CSV to preserve signs.");
}

// A card statement: purchases printed as plain figures, payments with a mark of any case, in
// parentheses or with a trailing minus; the balances are what is owed.
TEST(PDFLayout, ReadsACardStatementWithMarksInAnyCase)
{
    const Drawn lines{
        {{40, "Card statement"}, {300, "Statement date 02/28/2024"}},
        {{40, "Previous balance"}, {-520, "100.00"}},
        {{40, "Date"}, {110, "Description"}, {-520, "Amount"}},
        {{40, "Feb 02"}, {110, "Book shop"}, {-520, "20.00"}},
        {{40, "Feb 05"}, {110, "Payment thank you"}, {-520, "100.00 cr"}},
        {{40, "Feb 09"}, {110, "Refund"}, {-520, "(5.00)"}},
        {{40, "Feb 11"}, {110, "Late fee"}, {-520, "2.50 Dr."}},
        {{40, "Feb 12"}, {110, "Return"}, {-520, "1.00-"}},
        {{40, "New balance"}, {-520, "16.50"}},
    };
    const std::vector<Statement> statements = readDefault({page(lines)});
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].rows, (std::vector<BankRow>{{"2024-02-02", "Book shop", -2000},
                                                        {"2024-02-05", "Payment thank you", 10000},
                                                        {"2024-02-09", "Refund", 500},
                                                        {"2024-02-11", "Late fee", -250},
                                                        {"2024-02-12", "Return", 100}}));
    EXPECT_EQ(statements[0].opening, -10000);
    EXPECT_EQ(statements[0].closing, -1650);
    EXPECT_EQ(statements[0].warnings[1], agree);
    EXPECT_NE(statements[0].warnings[0].find("A card statement"), std::string::npos);
}

// The text reading's result is in doubt when a marked amount was left unread; the layout
// reading then reads the lines, and a difference from the printed balances is said.
TEST(PDFLayout, ATextReadingInDoubtGoesToTheLayoutAndDifferencesAreSaid)
{
    const Drawn lines{
        {{40, "Opening balance: 10.00"}},
        {{40, "2024-01-15"}, {110, "Coffee"}, {-400, "4.50"}},
        {{40, "2024-01-16"}, {110, "Refund"}, {-400, "3.00 Cr"}},
        {{40, "2024-01-17"}, {110, "Deposit"}, {-400, "20.00"}},
        {{40, "Closing balance: 17.00"}},
    };
    const std::vector<Statement> statements = readDefault({page(lines)});
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].rows, (std::vector<BankRow>{{"2024-01-15", "Coffee", 450},
                                                        {"2024-01-16", "Refund", 300},
                                                        {"2024-01-17", "Deposit", 2000}}));
    EXPECT_EQ(
        statements[0].warnings,
        (std::vector<std::string>{
            "Read leniently: rows read line by line by their positions on 1 page.",
            "The rows add up to 27.50, but the statement's balances differ by 7.00: check the rows against "
            "the PDF.",
            review}));
    // Without doubt the text reading stands, with its proof.
    const std::vector<Statement> plain =
        readDefault({page({{{40, "Opening balance: 10.00"}},
                           {{40, "2024-01-15"}, {110, "Coffee"}, {-400, "-4.50"}},
                           {{40, "Closing balance: 5.50"}}})});
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].warnings, (std::vector<std::string>{agree, review}));
    // The text reading keeps no running balance; the balance printed beside each row still
    // checks its rows.
    const std::vector<Statement> running =
        readDefault({page({{{40, "Date"}, {110, "Description"}, {-400, "Amount"}, {-500, "Balance"}},
                           {{40, "2024-01-15"}, {110, "Coffee"}, {-400, "-4.50"}, {-500, "95.50"}},
                           {{40, "2024-01-16"}, {110, "Salary"}, {-400, "10.00"}, {-500, "115.50"}}})});
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].rows.size(), 2u);
    EXPECT_EQ(
        running[0].warnings,
        (std::vector<std::string>{
            "The rows add up to 5.50, but the statement's balances differ by 15.50: check the rows against "
            "the PDF.",
            review}));
}

// Balances printed in a grid: the opening beside its label in a cell of its own, the closing
// below a label printed over two lines; the currency printed beside them. A figure that is not
// alone in its place, or that differs from another printing of the same balance, is not taken.
TEST(PDFLayout, ReadsBalancesFromAGridAndNeverAFigureItIsUnsureOf)
{
    auto statementWith = [](const Drawn &summary, const char *beside = "1.000,00 Euro") {
        Drawn lines{
            {{40, "Herrn Max Muster"}, {300, "Alter Saldo"}, {-560, beside}},
            {{40, "Datum"}, {110, "Text"}, {-420, "Soll"}, {-520, "Haben"}},
            {{40, "02.01.2024"}, {110, "Miete"}, {-420, "500,00"}},
            {{40, "15.01.2024"}, {110, "Gehalt"}, {-520, "2.000,00"}},
            {{40, "Summe"}, {-420, "500,00"}, {-520, "2.000,00"}},
            {},
        };
        lines.insert(lines.end(), summary.begin(), summary.end());
        const std::vector<Statement> statements = readDefault({page(lines)});
        EXPECT_EQ(statements.size(), 1u);
        return statements.empty() ? Statement{} : statements[0];
    };
    const Drawn grid{{{40, "Kontonummer"}, {300, "Neuer"}},
                     {{40, "0001234"}, {300, "Kontostand"}},
                     {{300, "EUR"}, {-560, "+ 2.500,00"}}};
    const Statement read = statementWith(grid);
    EXPECT_EQ(read.rows,
              (std::vector<BankRow>{{"2024-01-02", "Miete", -50000}, {"2024-01-15", "Gehalt", 200000}}));
    EXPECT_EQ(read.opening, 100000);
    EXPECT_EQ(read.closing, 250000);
    EXPECT_EQ(read.currency, "EUR");
    EXPECT_EQ(read.warnings[1], agree);

    const struct {
        const char *name;
        Drawn summary;
        const char *beside;
    } unsure[] = {
        {"two figures below the label",
         {{{300, "Neuer"}}, {{300, "Kontostand"}}, {{300, "EUR"}, {-470, "3,00"}, {-560, "2.500,00"}}},
         "1.000,00 Euro"},
        {"the grid and a line disagree",
         {grid[0], grid[1], grid[2], {}, {{40, "Neuer Kontostand"}, {-560, "2.400,00"}}},
         "1.000,00 Euro"},
        {"a label above a dated line",
         {{{40, "Hinweis"}, {300, "Neuer Kontostand"}}, {{40, "16.01.2024"}, {-560, "2.500,00"}}},
         "1.000,00 Euro"},
        {"a figure beside its label with other words", grid, "1.000,00 Euro Dispo"},
    };
    for (const auto &c : unsure) {
        SCOPED_TRACE(c.name);
        const Statement statement = statementWith(c.summary, c.beside);
        EXPECT_EQ(statement.rows.size(), 2u);
        EXPECT_FALSE(statement.opening && statement.closing);
        ASSERT_GE(statement.warnings.size(), 2u);
        EXPECT_EQ(statement.warnings[1], noBalances);
    }
}

// A header printed over two lines: "Value" above "Date", "Money" above "out" and "in". The text
// reading signs neither column, so its rows miss the closing balance and the layout reads them.
TEST(PDFLayout, ReadsAHeaderPrintedOverTwoLines)
{
    const Drawn lines{
        {{40, "Opening balance"}, {-520, "100.00"}},
        {{40, "Value"}, {110, "Description"}, {-420, "Money"}, {-520, "Money"}},
        {{40, "Date"}, {-420, "out"}, {-520, "in"}},
        {{40, "01/03/2024"}, {110, "Coffee"}, {-420, "4.50"}},
        {{40, "01/05/2024"}, {110, "Salary"}, {-520, "10.00"}},
        {{40, "Closing balance"}, {-520, "105.50"}},
    };
    const std::vector<Statement> statements = readDefault({page(lines)});
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].rows,
              (std::vector<BankRow>{{"2024-01-03", "Coffee", -450}, {"2024-01-05", "Salary", 1000}}));
    EXPECT_EQ(statements[0].warnings,
              (std::vector<std::string>{
                  "Read leniently: columns Value Date, Description, Money out, Money in on 1 page.", agree,
                  review}));
}

// A text layer recognised from a scan (its words sized to the scanned letters, line by line)
// that yields no table gets its own message; the same words in one size get the usual one.
TEST(PDFLayout, ATextLayerRecognisedFromAScanWithoutATableSaysSo)
{
    auto document = [](bool recognised) {
        PDFTextWire::PageWords page{.width = 612, .height = 792};
        std::string text;
        for (int line = 0; line < 16; ++line) {
            const float top = 60.0f + 14.0f * static_cast<float>(line);
            const float size = recognised ? 8.0f + 0.37f * static_cast<float>(line) : 9.0f;
            float left = 40;
            for (const char *word : {"0l/O3/2O24", "Cofee", "Shop", "4.5O"}) {
                page.words.push_back({word, left, top, left + 40, top + 10, size, 0});
                text += word;
                text += ' ';
                left += 60;
            }
            text += '\n';
        }
        return PDFTextWire::Document{{text}, {page}};
    };
    const std::string noRows = "No readable date, description and amount rows were found in this PDF.";
    EXPECT_THROW_MSG(
        PDFStatement::readDocument(document(true), DateOrder::monthFirst, false, true), OstrelError,
        "The text of this PDF was recognised from a scanned image, and no statement table can be read "
        "from it. Import the bank's CSV export, or download the statement from online banking as a PDF "
        "with text.");
    EXPECT_THROW_MSG(PDFStatement::readDocument(document(false), DateOrder::monthFirst, false, true),
                     OstrelError, noRows);
    EXPECT_THROW_MSG(PDFStatement::readDocument(document(true), DateOrder::monthFirst, false, false),
                     OstrelError, noRows);
}

TEST(PDFLayout, EverySentenceIsKnown)
{
    for (const std::string &sentence :
         {agree, noBalances,
          std::string("The rows add up to more than can be checked: check the rows against the PDF.")})
        EXPECT_PRED1(KnownMessages::isKnown, sentence);
}

// Every real statement PDF: the rows, their sum and the proof, each counted by hand from
// `pdftotext -layout`; or the message of a file that holds no readable transactions.
TEST(PDFLayout, CorpusStatementsImportWithTheRowsThePDFShows)
{
    const std::vector<std::filesystem::path> files = TestCorpus::files("pdf");
    if (files.empty())
        GTEST_SKIP() << "no PDF corpus";
    const std::string noRows = "No readable date, description and amount rows were found in this PDF.";
    const struct {
        const char *name;  // a part of the file name
        size_t rows;
        int64_t sum;
        std::string proof;  // or the message of a refused file
        const char *currency = "";
    } expected[] = {
        // A card statement: payments marked Cr., purchases Dr.; opening balance to total due.
        {"AUBANK", 4, 2444026, agree},
        // Card: one payment marked Cr, four purchases; its balances stand in a grid, "Opening" above
        // "Balance" above 17,706.01 and "Total Dues" above 2,980.00, which the statement rounds
        // from the 2,980.48 its rows reach: the difference is said, not hidden.
        {"HDFC-Statement", 5, 1472553,
         "The rows add up to 14725.53, but the statement's balances differ by 14726.01: check the rows "
         "against "
         "the PDF.",
         "INR"},
        // Belastung and Gutschrift columns, dates without a year, Alter and Neuer Kontostand.
        {"Kontoauszug_1061733174", 4, 4900, agree, "EUR"},
        // The running balance beside each row checks the text reading's rows.
        {"sample-statement", 2, 115433, agree},
        // One row of 4.20 is printed with the date 07107: it takes the date above, with a warning.
        {"ocbc_365_example", 52, -28994, noBalances},
        {"monopoly__examples__example_statement", 52, -28994, agree},
        {"mercury_statement", 59, -958, agree},
        // Alter and Neuer Saldo beside their figures in the grid at the top.
        {"Kontoauszug_20220104", 3, -3368, agree, "EUR"},
        {"Kontoauszug_20220302", 2, 1146, agree, "EUR"},
        // Soll and Haben columns; the balances stand in a grid below their labels, the opening
        // one misprinted as "+ 2.853.82", which is no amount: the proof cannot be made.
        {"KtoNr_9999999999", 11, 246023, noBalances, "EUR"},
        {"fixtures__test.pdf", 62, 0, agree},
        // The file ends in a second table of four rows that its text says to ignore; the proof
        // tells the user.
        {"fixtures__test1.pdf", 66, 201382,
         "The rows add up to 2013.82, but the statement's balances differ by -38336.18: check the rows "
         "against the "
         "PDF."},
        // Its one page holds no words at all.
        {"small-500-transactions", 0, 0,
         "The pages of this PDF hold no text, only images such as a scan, so nothing on them can be read. "
         "Import the bank's CSV export, or download the statement from online banking as a PDF with text."},
        {"Downloads__Statement.pdf", 0, 0, noRows},
        {"acmebank1", 0, 0, noRows},
        {"protected.pdf", 0, 0, "Open an unlocked bank statement PDF."},
        // Its text layer is scrambled (letters substituted).
        {"KtoNr_0914083113", 0, 0,
         "The text layer of this PDF does not read as words and numbers: its fonts map the characters to "
         "other codes. Import the bank's CSV export, or print the PDF to a new PDF file and import that."},
    };
    size_t checked = 0;
    for (const std::filesystem::path &file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const auto *entry = std::find_if(std::begin(expected), std::end(expected), [&](const auto &e) {
            return name.find(e.name) != std::string::npos;
        });
        ASSERT_NE(entry, std::end(expected)) << "a corpus PDF without expected figures";
        ++checked;
        if (entry->rows == 0) {
            EXPECT_THROW_MSG(PDFStatement::read(TestCorpus::bytes(file), DateOrder::monthFirst, false, true),
                             OstrelError, entry->proof);
            continue;
        }
        const std::vector<Statement> statements =
            PDFStatement::read(TestCorpus::bytes(file), DateOrder::monthFirst, false, true);
        ASSERT_EQ(statements.size(), 1u);
        EXPECT_EQ(statements[0].rows.size(), entry->rows);
        EXPECT_EQ(sum(statements[0]), entry->sum);
        ASSERT_GE(statements[0].warnings.size(), 2u);
        EXPECT_EQ(statements[0].warnings.back(), review);
        EXPECT_EQ(statements[0].warnings.end()[-2], entry->proof);
        EXPECT_EQ(statements[0].currency, entry->currency);
        for (const std::string &warning : statements[0].warnings)
            EXPECT_PRED1(KnownMessages::isKnown, warning);
    }
    EXPECT_EQ(checked, std::size(expected));
}
