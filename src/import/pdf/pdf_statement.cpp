#include "import/pdf/pdf_statement.h"

#include <string>
#include <vector>

#include <unicode/utf8.h>

#include "import/csv/csv_reading.h"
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

}  // namespace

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
        if (OstrelPattern::matches(debitAndCreditHeader, line, true))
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
        throwInvalid("No readable date, description and amount rows were found in this PDF.");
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
