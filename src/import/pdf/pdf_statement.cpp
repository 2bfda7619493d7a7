#include "import/pdf/pdf_statement.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <unicode/utf8.h>

#include "import/balance_proof.h"
#include "import/csv/csv_reading.h"
#include "import/pdf/pdf_layout.h"
#include "import/pdf/pdf_proof.h"
#include "import/pdf/pdf_table_words.h"
#include "import/pdf/pdf_text_process.h"
#include "model/ostrel_error.h"
#include "values/ascii.h"
#include "values/ostrel_value.h"
#include "values/pattern.h"
#include "values/text.h"

namespace PDFStatement {

namespace {

// (1,234.56)  -$12.00  45.10 CR  12,50-  : always two decimals, so a page number or a year
// never passes for money.
const std::string amountToken = "(?:\\(\\s*)?(?:[-+\u2212]\\s*)?[$\u00A3\u20AC]?[0-9][0-9.,]*[.,][0-9]{2}(?:"
                                "\\s*\\))?(?:[ \\t]*(?:CR|DR)|-)?";
const std::string oneAmount = "(" + amountToken + ")";
const std::string amountAndBalance = "(" + amountToken + ")\\s+(" + amountToken + ")";

const std::string datePattern = "((?:[0-9]{4}-[0-9]{2}-[0-9]{2}|[0-9]{1,2}[/.-][0-9]{1,2}[/"
                                ".-][0-9]{2,4}|[0-9]{1,2} [A-Za-z]{3} [0-9]{4}))";
const std::string dateAndDescription = "^" + datePattern + "\\s+(.+?)\\s+";
const std::string transactionWithOneAmount = dateAndDescription + oneAmount + "$";
const std::string transactionWithBalance = dateAndDescription + amountAndBalance + "$";
const std::string dateStart = "^" + datePattern + "\\s";

const std::string debitAndCreditHeader =
    "^(?=.*\\b(?:debit|withdrawals?)\\b)(?=.*\\b(?:credit|deposits?)\\b)(?:date|transaction|posting)\\b";
const std::string amountAndBalanceHeader = "^(?:date|transaction|posting)\\b.*\\bamount\\b.*\\bbalance\\b";
const std::string accountLine = "(?i)^account(?:\\s+(?:number|no\\.?|id))?[:#]\\s*([A-Z0-9-]{3,})";
const std::string balanceLine =
    "(?i)^(opening|closing|beginning|ending) (?:ledger )?balance\\s*[: ]\\s*(" + amountToken + ")$";

const char *const noTextLayer =
    "The PDF has no usable text layer. Import a bank CSV or a text-layer statement.";
const char *const imageOnly =
    "The pages of this PDF hold no text, only images such as a scan, so nothing on them can be read. Import "
    "the bank's CSV export, or download the statement from online banking as a PDF with text.";
const char *const noRows = "No readable date, description and amount rows were found in this PDF.";
const char *const recognisedText =
    "The text of this PDF was recognised from a scanned image, and no statement table can be read from it. "
    "Import the bank's CSV export, or download the statement from online banking as a PDF with text.";
const char *const scrambledText =
    "The text layer of this PDF does not read as words and numbers: its fonts map the characters to "
    "other codes. Import the bank's CSV export, or print the PDF to a new PDF file and import that.";

// A statement is full of dates and amounts; a text layer of hundreds of letters with almost no
// digit is one whose fonts give the characters other codes than the ones printed.
bool looksScrambled(std::string_view text)
{
    size_t letters = 0, digits = 0;
    for (const char c : text) {
        letters += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        digits += c >= '0' && c <= '9';
    }
    return letters >= 500 && digits * 50 < letters;
}

// Text recognised from a scan is sized word by word or line by line to the scanned letters, so
// its font sizes vary almost continuously; a PDF made from text uses a handful of sizes.
bool looksRecognised(const std::vector<PDFTextWire::PageWords> &layout)
{
    std::set<long> sizes;
    size_t words = 0;
    for (const PDFTextWire::PageWords &page : layout)
        for (const PDFTextWire::Word &word : page.words) {
            if (!(word.fontSize > 0 && word.fontSize < 1000))
                continue;
            ++words;
            if (sizes.size() < 64)
                sizes.insert(std::lround(word.fontSize * 4));
        }
    return words >= 40 && sizes.size() >= 12;
}

// The page text as printed. PDF fonts draw ff, fi, fl, ffi, ffl, long-s t and st as one
// glyph (U+FB00 to U+FB06); spelled out, "Coffee" reads as printed. The page layout pads
// columns with runs of spaces; one space separates them just as well, and a long run would
// make the lazy description scan backtrack for seconds on a single line.
std::string asPrinted(std::string_view text)
{
    static const char *const spelled[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    std::string result;
    result.reserve(text.size());
    const int64_t length = static_cast<int64_t>(text.size());
    // Where the current run of white space began in `result`; npos outside a run.
    size_t runStart = std::string::npos;
    for (int64_t i = 0; i < length;) {
        const int64_t start = i;
        UChar32 c;
        U8_NEXT(text.data(), i, length, c);
        const std::string_view character = text.substr(start, i - start);
        if (c >= 0 && OstrelText::isHorizontalWhitespace(c)) {
            if (runStart == std::string::npos) {
                runStart = result.size();
                result += character;
            } else {
                result.resize(runStart);
                result += ' ';
            }
            continue;
        }
        runStart = std::string::npos;
        if (c >= 0xFB00 && c <= 0xFB06)
            result += spelled[c - 0xFB00];
        else
            result += character;
    }
    return result;
}

// An amount at the end of a line with a credit or debit mark in a letter case, or with a full
// stop, that the transaction pattern does not take: "45.10 Cr", "12.00 dr.", "3.00 C".
const std::string markedAmountEnd = "[0-9][.,][0-9]{2}\\)?[ \t]*(?:[Cc][Rr]?|[Dd][Rr]?)\\.?$";
const std::string readableMarkEnd = "[0-9][.,][0-9]{2}\\)?[ \t]*(?:CR|DR)$";

const char *const reviewWarning = "Review PDF-extracted rows against the original statement before export.";

// Why the text reading's statement cannot be trusted as it stands; empty when it can.
std::string doubtOf(const std::vector<std::string> &pages, const Statement &statement)
{
    const std::string text = asPrinted(PDFTextProcess::joinedText(pages));
    std::vector<std::string_view> lines = OstrelText::splitLines(text);
    for (size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = OstrelText::trimmed(lines[index]);
        if (PDFTableWords::namesMoneyColumn(line))
            return "PDF text line " + std::to_string(index + 1) +
                   " heads a money-in or money-out column, which the text reading does not tell apart.";
        // Only a line that ends in a mark's letter or full stop can hold one; most lines are
        // spared the pattern.
        const char last = line.empty() ? '\0' : line.back();
        if (std::string_view("CcDdRr.").find(last) != std::string_view::npos &&
            OstrelPattern::firstMatchGroups(markedAmountEnd, line) &&
            !OstrelPattern::firstMatchGroups(readableMarkEnd, line))
            return "PDF text line " + std::to_string(index + 1) +
                   " ends in an amount with a credit or debit mark that the text reading does not read.";
    }
    if (const std::optional<BalanceProof::Sums> sums = BalanceProof::sums(statement);
        sums && sums->rows != sums->balances)
        return "The rows of the text reading do not reach the printed closing balance.";
    return {};
}

// The proof goes just before the closing review warning, which stays last.
void addProof(Statement &statement, const std::vector<std::optional<int64_t>> &rowBalances)
{
    const std::string proof = PDFProof::warning(statement, rowBalances);
    auto review = std::find(statement.warnings.begin(), statement.warnings.end(), reviewWarning);
    statement.warnings.insert(review, proof);
}

// The text reading sees balances only on lines of their own and keeps no running balance; the
// layout reading may find balances in a grid ("Alter Saldo" beside its figure, "Opening" above
// "Balance" above its figure) and the balance printed beside each row. They are taken, with the
// currency printed beside them, only when the layout reading found one statement with the very
// same rows, so the proof checks the rows the user gets. Gives each row's running balance
// where the statement prints one.
std::vector<std::optional<int64_t>> takeLayoutBalances(Statement &text,
                                                       const std::vector<PDFTextWire::PageWords> &layout,
                                                       DateOrder dateOrder, bool invert)
{
    if (layout.empty())
        return {};
    try {
        PDFLayout::Reading reading = PDFLayout::read(layout, dateOrder, invert);
        if (reading.statements.size() != 1)
            return {};
        const Statement &found = reading.statements[0];
        if (found.rows.size() != text.rows.size() ||
            !std::equal(
                found.rows.begin(), found.rows.end(), text.rows.begin(),
                [](const BankRow &a, const BankRow &b) { return a.date == b.date && a.cents == b.cents; }))
            return {};
        if (!text.opening && !text.closing && found.opening && found.closing) {
            text.opening = found.opening;
            text.closing = found.closing;
        }
        if (text.currency.empty())
            text.currency = found.currency;
        // Inverted rows no longer follow the printed running balance.
        if (invert)
            return {};
        return std::move(reading.rowBalances[0]);
    } catch (const OstrelError &) {
    }
    return {};
}

}  // namespace

std::vector<Statement> read(std::string_view bytes, DateOrder dateOrder, bool invert, bool lenient)
{
    return readDocument(PDFTextProcess::readDocument(bytes), dateOrder, invert, lenient);
}

std::vector<Statement> readDocument(const PDFTextWire::Document &document, DateOrder dateOrder, bool invert,
                                    bool lenient)
{
    if (!lenient)
        return {parsePages(document.pages, dateOrder, invert)};
    std::optional<Statement> text;
    std::optional<OstrelError> textError;
    std::string doubt;
    try {
        text = parsePages(document.pages, dateOrder, invert);
        doubt = doubtOf(document.pages, *text);
    } catch (const OstrelError &error) {
        textError = error;
    }
    if (text && doubt.empty()) {
        addProof(*text, takeLayoutBalances(*text, document.layout, dateOrder, invert));
        return {std::move(*text)};
    }
    // Text too long or with too many lines stays refused: the layout holds the same words.
    if (textError && document.layout.empty())
        throw *textError;
    // Pages that hold not one word are pictures of a statement, as a scan is: no reading helps.
    if (textError && std::all_of(document.layout.begin(), document.layout.end(),
                                 [](const PDFTextWire::PageWords &page) { return page.words.empty(); }))
        throwInvalid(imageOnly);
    try {
        PDFLayout::Reading layout = PDFLayout::read(document.layout, dateOrder, invert);
        for (size_t i = 0; i < layout.statements.size(); ++i) {
            layout.statements[i].warnings.push_back(reviewWarning);
            addProof(layout.statements[i], layout.rowBalances[i]);
        }
        return std::move(layout.statements);
    } catch (const OstrelError &) {
        if (!text && std::string_view(textError->what()) == noRows && looksRecognised(document.layout))
            throwInvalid(recognisedText);
        if (!text)
            throw *textError;
    }
    text->warnings.insert(text->warnings.begin(), doubt);
    addProof(*text, {});
    return {std::move(*text)};
}

Statement parse(std::string_view bytes, DateOrder dateOrder, bool invert)
{
    // The PDF library reads the untrusted bytes in a confined process of its own.
    return parsePages(PDFTextProcess::readPageTexts(bytes), dateOrder, invert);
}

Statement parsePages(const std::vector<std::string> &pages, DateOrder dateOrder, bool invert)
{
    return parseText(asPrinted(PDFTextProcess::joinedText(pages)), dateOrder, invert);
}

Statement parseText(std::string_view text, DateOrder dateOrder, bool invert)
{
    if (OstrelText::trimmed(text).empty())
        throwInvalid(noTextLayer);
    const std::chrono::year_month_day today = OstrelValue::today();

    std::vector<std::string_view> lines = OstrelText::splitLines(text);
    for (std::string_view &line : lines)
        line = OstrelText::trimmed(line);

    // The layout decides how every line is read, so it is settled before the first row.
    bool hasBalanceColumn = false;
    for (std::string_view line : lines) {
        // The English pattern, and the same header in the other languages banks print.
        if (OstrelPattern::matches(debitAndCreditHeader, line, true) ||
            PDFTableWords::namesDebitAndCreditColumns(line))
            throwInvalid(
                "This PDF has separate debit and credit columns. Export a bank CSV to preserve signs.");
        if (!hasBalanceColumn && OstrelPattern::matches(amountAndBalanceHeader, line, true))
            hasBalanceColumn = true;
    }
    const std::string &transactionLine = hasBalanceColumn ? transactionWithBalance : transactionWithOneAmount;

    Statement statement{.currency = ""};
    // Rows whose numeric date both orders read, to turn if other lines prove the other order.
    std::vector<size_t> ambiguousRows;
    std::optional<size_t> dayFirstLine;
    std::optional<size_t> monthFirstLine;
    for (size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        if (line.empty())
            continue;

        if (auto groups = OstrelPattern::firstMatchGroups(accountLine, line))
            statement.account = (*groups)[1];

        if (auto groups = OstrelPattern::firstMatchGroups(balanceLine, line)) {
            if (const std::optional<int64_t> cents = OstrelValue::parseAmount((*groups)[2])) {
                const std::string kind = OstrelASCII::lowered((*groups)[1]);
                if (kind == "opening" || kind == "beginning")
                    statement.opening = *cents;
                else
                    statement.closing = *cents;
                continue;
            }
        }

        if (auto groups = OstrelPattern::firstMatchGroups(transactionLine, line)) {
            const CSVReading::DateShape shape = CSVReading::dateShape((*groups)[1]);
            if (shape == CSVReading::DateShape::dayFirst && !dayFirstLine)
                dayFirstLine = index + 1;
            else if (shape == CSVReading::DateShape::monthFirst && !monthFirstLine)
                monthFirstLine = index + 1;
            const std::optional<std::string> date =
                OstrelValue::normalizeDate((*groups)[1], dateOrder, today);
            const std::optional<int64_t> cents = OstrelValue::parseAmount((*groups)[3]);
            if (date && cents) {
                if (shape == CSVReading::DateShape::ambiguous)
                    ambiguousRows.push_back(statement.rows.size());
                // parseAmount stays far inside the 64-bit range, so negation cannot overflow.
                statement.rows.emplace_back(*date, (*groups)[2], invert ? -*cents : *cents);
                continue;
            }
        }

        if (OstrelPattern::firstMatchGroups(dateStart, line))
            statement.warnings.push_back("PDF text line " + std::to_string(index + 1) +
                                         " looks like an unreadable transaction.");
    }

    if (statement.rows.empty())
        throwInvalid(looksScrambled(text) ? scrambledText : noRows);
    statement.warnings.push_back("Review PDF-extracted rows against the original statement before export.");

    // The dates of one statement share one order: a date that only one order reads proves it.
    if (dayFirstLine && monthFirstLine) {
        statement.warnings.insert(statement.warnings.begin(),
                                  "PDF dates mix day-first and month-first forms.");
    } else if (dayFirstLine || monthFirstLine) {
        const DateOrder proven = dayFirstLine ? DateOrder::dayFirst : DateOrder::monthFirst;
        statement.dateOrder = proven;
        if (proven != provisionalOrder(dateOrder)) {
            for (size_t row : ambiguousRows)
                CSVReading::swapMonthAndDay(statement.rows[row].date);
            statement.warnings.insert(statement.warnings.begin(),
                                      std::string("PDF dates read ") +
                                          (dayFirstLine ? "day first" : "month first") + ", as text line " +
                                          std::to_string(dayFirstLine ? *dayFirstLine : *monthFirstLine) +
                                          " shows.");
        }
    }
    return statement;
}

}  // namespace PDFStatement
