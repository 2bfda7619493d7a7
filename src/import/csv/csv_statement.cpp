/*
 * Reads bank CSV text into statements. `readStatements` tries each delimiter until `findHeader`
 * finds a record naming a date and a money column, maps header cells to columns through the
 * synonym tables, and hands the records below to `CSVReading::readTable`. A text without such a
 * header is tried as three-field Date, Description, Amount rows. `readTable` walks the records
 * once to find direction-word columns and again to build rows, noting balance lines, skipped rows
 * and date-order evidence. Afterwards it turns ambiguous dates, parts rows by account and checks
 * amounts against the balance column, through a `BalanceTally` for one account or a `RowTrail` per
 * row otherwise.
 */
#include "import/csv/csv_statement.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <unordered_map>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "import/csv/csv_reading.h"
#include "import/csv/csv_tokenizer.h"
#include "model/ostrel_error.h"
#include "values/ascii.h"
#include "values/checked.h"
#include "values/ostrel_value.h"
#include "values/pattern.h"
#include "values/text.h"

namespace {

// The words that start an opening or closing balance line in place of a transaction.
constexpr std::array<std::string_view, 3> openingPhrases{"opening balance", "beginning balance",
                                                         "balance brought forward"};
constexpr std::array<std::string_view, 3> closingPhrases{"closing balance", "ending balance",
                                                         "balance carried forward"};

// Any of `phrases` at the start of a text, after white space, as a whole word.
std::string phrasePattern(std::span<const std::string_view> phrases)
{
    // For the opening phrases this builds ^\s*(opening balance|beginning balance|balance brought
    // forward)\b. The phrases go in unescaped, so they must stay plain letters and spaces for the
    // pattern to mean them literally.
    std::string pattern = R"(^\s*()";
    for (size_t i = 0; i < phrases.size(); ++i)
        pattern.append(i ? "|" : "").append(phrases[i]);
    return pattern + R"()\b)";
}

}  // namespace

// Maps a table's column kind to the `CSVColumns` member it fills; a value date fills the same date
// member as a booking date, so whichever of them the header names first becomes the date column.
CSVReading::ColumnField CSVReading::columnField(CSVTables::ColumnKind kind)
{
    using enum CSVTables::ColumnKind;
    switch (kind) {
    case date:
    case valueDate:
        return &CSVColumns::date;
    case description:
        return &CSVColumns::description;
    case reference:
        return &CSVColumns::reference;
    case amount:
        return &CSVColumns::amount;
    case debit:
        return &CSVColumns::debit;
    case credit:
        return &CSVColumns::credit;
    case balance:
        return &CSVColumns::balance;
    case account:
        return &CSVColumns::account;
    case currency:
        return &CSVColumns::currency;
    case payee:
        return &CSVColumns::payee;
    case postingType:
        return &CSVColumns::postingType;
    case purpose:
        return &CSVColumns::purpose;
    }
    // Reached only by a value outside the listed enumerators; every listed kind returns inside the
    // switch.
    return &CSVColumns::date;
}

namespace {

using CSVReading::ColumnField;
using CSVReading::columnField;

// The standard synonyms keyed by header key, built once on first use; `emplace` keeps the first
// entry when two synonyms share a key. The keys are views of the synonym table's own texts.
const std::unordered_map<std::string_view, ColumnField> &synonyms()
{
    static const std::unordered_map<std::string_view, ColumnField> table = [] {
        std::unordered_map<std::string_view, ColumnField> map;
        for (const CSVTables::HeaderSynonym &synonym : CSVTables::standardSynonyms)
            map.emplace(synonym.key, columnField(synonym.kind));
        return map;
    }();
    return table;
}

using OstrelASCII::isASCII;
constexpr char asciiLower(char c)
{
    return OstrelASCII::toLower(c);
}

// Decides the usual transaction text without the regex: the patterns need one of `phrases`,
// in any letter case, right after leading white space. Text that leaves any doubt (non-ASCII
// where a letter is needed, or a phrase found) goes to the regex.
bool mayMatchBalance(std::string_view text, std::span<const std::string_view> phrases)
{
    // Skips leading space, tab, line feed, vertical tab, form feed and carriage return: the ASCII
    // bytes that the pattern's \s matches.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    for (std::string_view phrase : phrases) {
        // `i` never passes the text's size, so this subtraction cannot wrap; a text shorter than
        // the phrase cannot hold it.
        if (text.size() - i < phrase.size())
            continue;
        size_t j = 0;
        for (; j < phrase.size(); ++j) {
            const char c = text[i + j];
            // A non-ASCII byte where a phrase letter is expected may still fold to that letter, so
            // the regex decides.
            if (static_cast<unsigned char>(c) >= 0x80)
                return true;
            // The phrases are lower case, so lowering the text's byte is enough to compare without
            // regard to case.
            if (asciiLower(c) != phrase[j])
                break;
        }
        // A full phrase matched; the word boundary after it is left to the regex.
        if (j == phrase.size())
            return true;
    }
    return false;
}

// The record's fields joined with single spaces, so a balance phrase is found whichever cell holds
// it when a row has no description.
std::string joined(const CSVRecord &record)
{
    std::string text;
    for (size_t i = 0; i < record.size(); ++i) {
        if (i > 0)
            text.push_back(' ');
        text.append(record[i]);
    }
    return text;
}

// The condition a record must meet to be taken as the header: a date column and an amount, debit
// or credit column.
bool hasMoneyHeader(const CSVColumns &columns)
{
    return columns.date && (columns.amount || columns.debit || columns.credit);
}

}  // namespace

namespace CSVStatement {

// The cheap byte test runs first so that most transaction texts never reach the regex; the pattern
// string is built once.
bool isOpeningBalanceText(std::string_view text)
{
    static const std::string pattern = phrasePattern(openingPhrases);
    return mayMatchBalance(text, openingPhrases) && OstrelPattern::matches(pattern, text, true);
}

bool isClosingBalanceText(std::string_view text)
{
    static const std::string pattern = phrasePattern(closingPhrases);
    return mayMatchBalance(text, closingPhrases) && OstrelPattern::matches(pattern, text, true);
}

// The ASCII path lowers letters, keeps letters and digits, and turns each run of other bytes into
// one space, with none at either end: "  Booking-Date (EUR) " gives "booking date eur".
std::string headerKey(std::string_view cell)
{
    std::string key;
    if (isASCII(cell)) {
        bool gap = false;
        for (char c : cell) {
            c = asciiLower(c);
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
                if (gap && !key.empty())
                    key.push_back(' ');
                gap = false;
                key.push_back(c);
            } else {
                gap = true;
            }
        }
        return key;
    }
    // Text with non-ASCII bytes is lowered, every run outside a-z and 0-9 (non-ASCII letters
    // included) becomes one space, and the ends are trimmed; "Währung" gives "w hrung".
    key = OstrelPattern::replaceAll("[^a-z0-9]+", OstrelText::lower(cell), " ");
    const size_t start = key.find_first_not_of(" \t");
    if (start == std::string::npos)
        return {};
    const size_t end = key.find_last_not_of(" \t");
    return key.substr(start, end - start + 1);
}

// Each column member takes the first header cell whose key is a synonym for it; later cells of the
// same kind are ignored.
CSVColumns columns(const CSVRecord &header, RowText rowText)
{
    CSVColumns result;
    const auto &table = synonyms();
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string key = headerKey(header[i]);
        if (key.empty())
            continue;
        const auto found = table.find(key);
        // The first cell found for a member is kept, so a repeated column name never moves it.
        if (found != table.end() && !(result.*(found->second)))
            result.*(found->second) = i;
    }
    // Only fills members still empty, keyed by `foldedKey`, so a standard synonym already found
    // takes precedence over a lenient one.
    if (rowText == RowText::payeeAndPurpose) {
        // Names of payee, posting type and purpose columns in every language the tables know.
        static const std::unordered_map<std::string, ColumnField> textColumns = [] {
            std::unordered_map<std::string, ColumnField> map;
            for (const CSVTables::HeaderSynonym &synonym : CSVTables::lenientSynonyms) {
                using enum CSVTables::ColumnKind;
                if (synonym.kind == payee || synonym.kind == postingType || synonym.kind == purpose)
                    map.emplace(foldedKey(synonym.key), columnField(synonym.kind));
            }
            return map;
        }();
        for (size_t i = 0; i < header.size(); ++i) {
            const auto found = textColumns.find(foldedKey(header[i]));
            if (found != textColumns.end() && !(result.*(found->second)))
                result.*(found->second) = i;
        }
    } else {
        // Without a split row text the payee, posting type and purpose columns are folded into the
        // description: the description becomes the leftmost of the four, and the three are
        // cleared. With the description at 4 and the purpose at 2, the description becomes 2.
        for (ColumnField field : {&CSVColumns::payee, &CSVColumns::postingType, &CSVColumns::purpose}) {
            if (result.*field && (!result.description || *(result.*field) < *result.description))
                result.description = result.*field;
            result.*field = std::nullopt;
        }
    }
    return result;
}

// Reads with only `today` set and no mending, so `readTable` returns exactly one statement, which
// `front` takes.
Statement readRecords(std::span<const CSVRecord> records, const CSVColumns &columns,
                      int64_t firstRecordNumber, DateOrder dateOrder, bool invert,
                      const std::chrono::year_month_day &today)
{
    // The header width is one past the rightmost named column, so direction columns are looked for
    // only among the columns up to it.
    CSVReading::Options options{.today = today};
    for (ColumnField field : {&CSVColumns::date, &CSVColumns::description, &CSVColumns::reference,
                              &CSVColumns::amount, &CSVColumns::debit, &CSVColumns::credit,
                              &CSVColumns::balance, &CSVColumns::account, &CSVColumns::currency}) {
        if (columns.*field)
            options.headerWidth = std::max(options.headerWidth, *(columns.*field) + 1);
    }
    return std::move(
        CSVReading::readTable(records, columns, firstRecordNumber, dateOrder, invert, options).front());
}

std::vector<Statement> readStatements(std::string_view text, DateOrder dateOrder, bool invert, bool mend,
                                      RowText rowText)
{
    // The standard columns find the header; the default reading then splits its description.
    text = withoutByteOrderMark(text);
    // Taken once so that every row and every delimiter tried reads two-digit years against the
    // same day.
    const std::chrono::year_month_day today = OstrelValue::today();

    // Only the first records decide whether a delimiter has a header; the rows below it are
    // read as they are split, for the delimiter that has one.
    std::optional<CSVColumns> header;
    // The first delimiter whose records hold a money header wins; a delimiter whose reading below
    // the header fails on quoting moves on to the next.
    for (char delimiter : delimiters) {
        // The predicate leaves in `header` the columns of the last record it judged, which the
        // reading below uses as the header's columns.
        std::optional<HeaderFound> headed = findHeader(text, delimiter, [&header](const CSVRecord &record) {
            header = columns(record);
            return hasMoneyHeader(*header);
        });
        if (!headed)
            continue;
        const size_t headerIndex = headed->index;
        const CSVRecord &headerRecord = headed->header;
        // The split text columns are found again on the same record, since the predicate's columns
        // folded payee, posting type and purpose into the description.
        if (rowText == RowText::payeeAndPurpose)
            header = columns(headerRecord, rowText);
        // Cells further right than the header are never direction columns.
        CSVReading::Options options{.headerWidth = headerRecord.size(), .today = today};
        if (mend) {
            CSVReading::mendColumns(headerRecord, *header);
            options.mend = true;
            options.header = &headerRecord;
            // The currency is taken from the first of the amount, debit and credit columns whose
            // header names one.
            for (std::optional<size_t> money : {header->amount, header->debit, header->credit}) {
                if (money && options.headerCurrency.empty())
                    options.headerCurrency = CSVReading::currencyInHeader(headerRecord[*money]);
            }
        }
        // The first cell right of the description whose standard key is also a description
        // synonym, used when the description column turns out to hold only direction words.
        if (header->description) {
            const auto &table = synonyms();
            for (size_t i = *header->description + 1; i < headerRecord.size() && !options.nextDescription;
                 ++i) {
                const auto known = table.find(headerKey(headerRecord[i]));
                if (known != table.end() && known->second == &CSVColumns::description)
                    options.nextDescription = i;
            }
        }
        if (std::optional<std::vector<Statement>> statements = CSVReading::readBelowHeader(
                text, delimiter, headed->end, [&](const CSVReading::RecordWalk &records) {
                    // Record numbers count from 1 with the header at index `headerIndex` from 0,
                    // so with the header as the first record the first data row is row 2.
                    return CSVReading::readTable(records, *header, static_cast<int64_t>(headerIndex) + 2,
                                                 dateOrder, invert, options);
                }))
            return std::move(*statements);
    }

    // The headerless fallback: a delimiter is taken when its first record has exactly three
    // fields, a date in the first and an amount in the third.
    for (char delimiter : delimiters) {
        if (std::optional<std::vector<CSVRecord>> found =
                allRecords(text, delimiter, [&](const CSVRecord &first) {
                    return first.size() == 3 && OstrelValue::normalizeDate(first[0], dateOrder, today) &&
                           OstrelValue::parseAmount(first[2]);
                })) {
            // `mend` still applies here, but without a header record no row is skipped as a
            // repeat.
            CSVReading::Options options{.headerWidth = 3, .today = today, .mend = mend};
            // Columns from a made-up header, so the rows read as date, description and amount,
            // numbered from 1.
            return CSVReading::readTable(*found, columns(CSVRecord{"Date", "Description", "Amount"}), 1,
                                         dateOrder, invert, options);
        }
    }

    // Reached only when no delimiter gives a money header or a three-field first record.
    throwInvalid("CSV needs a Date and Amount header, or Date with Debit and Credit.");
}

// Reads without mending, so there is exactly one statement to take.
Statement parse(std::string_view text, DateOrder dateOrder, bool invert, RowText rowText)
{
    return std::move(readStatements(text, dateOrder, invert, false, rowText).front());
}

}  // namespace CSVStatement

namespace CSVReading {

// A fast path for an optional leading minus, digits with optional comma groups of three, and up to
// two decimals after a point. "-1,234.56": the comma follows a run of 1, the next run is 3, the
// point adds 56, giving -123456. Any other shape, such as "1,5", "+5", a leading space or "5.",
// goes to `parseAmount`.
std::optional<int64_t> cellAmount(std::string_view cell)
{
    const char *at = cell.data();
    const char *const end = at + cell.size();
    const bool negative = at != end && *at == '-';
    at += negative ? 1 : 0;
    int64_t whole = 0;
    size_t digits = 0;
    // The first group before a comma may have one to three digits; every later group must have
    // exactly three.
    size_t run = 0;  // digits since the start or the last grouping comma
    bool grouped = false;
    for (; at != end; ++at) {
        if (*at >= '0' && *at <= '9') {
            // More digits than an amount may have go to the full reading, which refuses them,
            // before the sum could overflow.
            if (++digits > 12)
                return OstrelValue::parseAmount(cell);
            whole = whole * 10 + (*at - '0');
            ++run;
        } else if (*at == ',' && (grouped ? run == 3 : run >= 1 && run <= 3)) {
            grouped = true;
            run = 0;
        } else {
            break;
        }
    }
    // A number that ends inside a comma group, such as "1,23", is not a grouped amount and is left
    // to the full reading.
    if (digits == 0 || digits > 12 || (grouped && run != 3))
        return OstrelValue::parseAmount(cell);
    // At most twelve digits reach here, so whole times 100 fits in 64 bits.
    int64_t cents = whole * 100;
    if (at != end) {
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        // The number of bytes after the point; "5.5" gives one decimal and so 50 cents.
        const size_t decimals = static_cast<size_t>(end - at) - 1;
        if (*at != '.' || decimals < 1 || decimals > 2 || !isDigit(at[1]) ||
            (decimals == 2 && !isDigit(at[2])))
            return OstrelValue::parseAmount(cell);
        cents += (at[1] - '0') * 10 + (decimals == 2 ? at[2] - '0' : 0);
    }
    return negative ? -cents : cents;
}

// Splits on single spaces and compares whole words: "dr cr" lists "cr" but not "c".
bool isListedWord(std::string_view words, std::string_view word)
{
    size_t start = 0;
    while (start < words.size()) {
        size_t end = words.find(' ', start);
        if (end == std::string_view::npos)
            end = words.size();
        if (words.substr(start, end - start) == word)
            return true;
        start = end + 1;
    }
    return false;
}

namespace {

enum class Direction { none, debit, credit };

// Direction words are short, so anything longer is no direction and never lowered.
Direction directionOf(std::string_view cell, const CSVTables::DirectionHeader *header)
{
    constexpr size_t longest = 8;
    if (cell.size() > longest)
        return Direction::none;
    char buffer[longest];
    for (size_t i = 0; i < cell.size(); ++i)
        buffer[i] = asciiLower(cell[i]);
    const std::string_view lower(buffer, cell.size());
    for (std::string_view word : CSVTables::debitWords) {
        if (lower == word)
            return Direction::debit;
    }
    for (std::string_view word : CSVTables::creditWords) {
        if (lower == word)
            return Direction::credit;
    }
    if (header) {
        if (CSVReading::isListedWord(header->debitWords, lower))
            return Direction::debit;
        if (CSVReading::isListedWord(header->creditWords, lower))
            return Direction::credit;
    }
    return Direction::none;
}

// The field without white space at both ends; a field that begins and ends with a visible
// ASCII character, as nearly every one does, is not looked at further.
std::string_view trimmedField(std::string_view field)
{
    // `OstrelText::trimmed` is called only when an end may be white space or non-ASCII.
    const auto visibleASCII = [](char c) { return c > ' ' && c < '\x7F'; };
    if (!field.empty() && visibleASCII(field.front()) && visibleASCII(field.back()))
        return field;
    return OstrelText::trimmed(field);
}

// A missing column, or a record too short to reach it, reads as an empty cell.
std::string_view cellOf(const CSVRecord &record, std::optional<size_t> column)
{
    if (!column || *column >= record.size())
        return {};
    return trimmedField(record[*column]);
}

// Cells are compared trimmed, so padding around a repeated header does not hide it.
bool repeatsHeader(const CSVRecord &record, const CSVRecord *header)
{
    if (!header || record.size() != header->size())
        return false;
    for (size_t i = 0; i < record.size(); ++i) {
        if (trimmedField(record[i]) != trimmedField((*header)[i]))
            return false;
    }
    return true;
}

// The columns of the header, other than the date and money columns, whose non-empty cells are
// all direction words, with at least one such cell; left to right.
std::vector<size_t> findDirectionColumns(const RecordWalk &records, const CSVColumns &columns,
                                         const Options &options)
{
    // Each record is walked only as far as it has fields, so a wide header costs no more
    // than the cells the file really holds.
    const size_t width = options.headerWidth;
    // A column stays alive while each non-empty cell in it is a direction word; `seenWord` demands
    // at least one such cell, so an empty column never qualifies.
    std::vector<char> alive(width, 1);
    std::vector<char> seenWord(width, 0);
    size_t aliveCount = width;
    for (std::optional<size_t> excluded :
         {columns.date, columns.amount, columns.debit, columns.credit, columns.balance}) {
        // Date, money and balance columns hold numbers and are never direction columns; the width
        // check ignores columns right of the header.
        if (excluded && *excluded < width && alive[*excluded]) {
            alive[*excluded] = 0;
            --aliveCount;
        }
    }
    // With a header width of 0, or only number columns, there is nothing to search and no record
    // is walked.
    if (aliveCount == 0)
        return {};
    // Usually the first record ends the search: its text columns hold other words.
    records.forEach([&](const CSVRecord &record) {
        if (options.mend && repeatsHeader(record, options.header))
            return true;
        const size_t fields = std::min(width, record.size());
        for (size_t column = 0; column < fields; ++column) {
            if (!alive[column])
                continue;
            const std::string_view cell = OstrelText::trimmed(record[column]);
            if (cell.empty())
                continue;
            const auto *header =
                column < options.directionHeaders.size() ? options.directionHeaders[column] : nullptr;
            if (directionOf(cell, header) == Direction::none) {
                alive[column] = 0;
                --aliveCount;
            } else {
                seenWord[column] = 1;
            }
        }
        // Stops the walk once no candidate column is left; otherwise it goes on to the last
        // record.
        return aliveCount > 0;
    });
    if (aliveCount == 0)
        return {};
    std::vector<size_t> found;
    for (size_t column = 0; column < width; ++column) {
        if (alive[column] && seenWord[column])
            found.push_back(column);
    }
    return found;
}

bool isBalancePhrase(std::string_view description)
{
    // True only when the whole description, lowered, is one of the English phrases; a longer text
    // such as "Opening balance adjustment" is not.
    const std::string phrase = OstrelText::lower(description);
    return std::ranges::find(openingPhrases, phrase) != openingPhrases.end() ||
           std::ranges::find(closingPhrases, phrase) != closingPhrases.end();
}

}  // namespace

namespace {

// True when the folded key of `head` cannot equal any balance phrase: plain ASCII keeps each
// letter and digit as one letter of the key, and `head` has more than the longest phrase, with
// no currency at its end that folding would drop.
bool longerThanEveryBalancePhrase(std::string_view head)
{
    // The longest phrase counted without its spaces, computed once; this is the most letters a key
    // equal to a phrase can have.
    static const size_t longest = [] {
        size_t most = 0;
        for (const auto *phrases : {&CSVTables::openingBalancePhrases, &CSVTables::closingBalancePhrases}) {
            for (std::string_view phrase : *phrases)
                most = std::max<size_t>(most,
                                        phrase.size() - static_cast<size_t>(std::ranges::count(phrase, ' ')));
        }
        return most;
    }();
    const std::string_view text = OstrelText::trimmed(head);
    // Non-ASCII text, a closing bracket, or a short word after a space four bytes from the end (as
    // in " EUR") may fold to fewer letters, so these never skip the folding.
    if (!isASCII(text) || text.ends_with(')') || text.ends_with(']') ||
        (text.size() > 7 && text[text.size() - 4] == ' '))
        return false;
    const auto letters = std::ranges::count_if(text, [](char c) {
        c = asciiLower(c);
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
    return static_cast<size_t>(letters) > longest;
}

}  // namespace

// The scan for "sald", "sold" or "stan" looks at windows starting in the first 21 bytes of the
// first 64, so most descriptions leave before any folding.
BalanceLine balanceLineInAnyLanguage(std::string_view text, bool startOnly)
{
    // Every phrase holds "sald", "sold" or "stan" within its first twenty letters, so other
    // text is never folded.
    const std::string_view head = trimmedField(text).substr(0, 64);
    bool candidate = false;
    for (size_t i = 0; i + 4 <= std::min<size_t>(head.size(), 24) && !candidate; ++i) {
        if (asciiLower(head[i]) != 's')
            continue;
        const auto at = [&](size_t j) { return asciiLower(head[i + j]); };
        candidate = (at(0) == 's' && ((at(1) == 'a' && at(2) == 'l' && at(3) == 'd') ||
                                      (at(1) == 'o' && at(2) == 'l' && at(3) == 'd'))) ||
                    (at(0) == 's' && at(1) == 't' && at(2) == 'a' && at(3) == 'n');
    }
    if (!candidate)
        return BalanceLine::none;
    // When the whole text must be a phrase, a text with more letters than any phrase cannot be
    // one, so the folding is skipped.
    if (!startOnly && longerThanEveryBalancePhrase(head))
        return BalanceLine::none;
    // Compares the folded key: with `startOnly` a phrase followed by a space in the key also
    // counts, so "Saldo anterior 31.12." can begin an undated line.
    const std::string key = CSVStatement::foldedKey(head);
    const auto begins = [&](std::span<const std::string_view> phrases) {
        return std::ranges::any_of(phrases, [&](std::string_view phrase) {
            return key == phrase || (startOnly && key.size() > phrase.size() && key.starts_with(phrase) &&
                                     key[phrase.size()] == ' ');
        });
    };
    // Opening phrases are tried before closing ones, so a text that begins with both kinds reads
    // as opening.
    if (begins(CSVTables::openingBalancePhrases))
        return BalanceLine::opening;
    if (begins(CSVTables::closingBalancePhrases))
        return BalanceLine::closing;
    return BalanceLine::none;
}

// The returned view may point into `buffer`, so it holds only until the next call with the same
// buffer.
std::string_view lenientDateCell(std::string_view cell, std::string &buffer, Findings &findings)
{
    static constexpr std::string_view timeOfDay =
        R"(^[0-9]{1,2}[:.][0-9]{2}(?:[:.][0-9]{2}(?:[.,:][0-9]{1,6})?)?(?:\s?[AaPp]\.?[Mm]\.?)?)"
        R"((?:\s?(?:UTC|GMT|Z|[+-][0-9]{2}:?[0-9]{2}))?$)";
    // A time is looked for only after a space or T at byte 6 or later, so "5 Jan 2024" keeps its
    // day; "2024-01-05T10:30:00Z" becomes "2024-01-05".
    const size_t gap = cell.find_first_of(" T");
    if (gap != std::string_view::npos && gap >= 6 && gap + 1 < cell.size()) {
        const std::string_view time = OstrelText::trimmed(cell.substr(gap + 1));
        if (OstrelPattern::matches(timeOfDay, time)) {
            findings.datesWithTimes = true;
            cell = OstrelText::trimmed(cell.substr(0, gap));
        }
    }
    // "2024:01:05" is rewritten with hyphens in the buffer, as "2024-01-05".
    if (cell.size() >= 8 && cell[4] == ':' &&
        OstrelPattern::matches("^[0-9]{4}:[0-9]{1,2}:[0-9]{1,2}$", cell)) {
        findings.datesWithColons = true;
        buffer = cell;
        std::replace(buffer.begin(), buffer.end(), ':', '-');
        return buffer;
    }
    return cell;
}

namespace {

// "3, 4 and 5": the first few of `numbers`.
std::string rowList(std::span<const int64_t> numbers)
{
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += i + 1 == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

// 16777197 as "16,777,197".
std::string groupedCount(size_t count)
{
    std::string digits = std::to_string(count);
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

// Rows of one kind that were left out: how many, and the first few by number, so that a file
// of millions of bad lines gives one warning.
struct SkippedRows {
    // The count covers every row noted, while only the first three record numbers are kept for the
    // warning.
    static constexpr size_t shown = 3;
    size_t count = 0;
    std::array<int64_t, shown> first{};

    void note(int64_t recordNumber)
    {
        if (count < shown)
            first[count] = recordNumber;
        ++count;
    }
    std::span<const int64_t> firstRows() const { return {first.data(), std::min(count, shown)}; }
};

std::string invalidRowsWarning(const SkippedRows &skipped)
{
    // One skipped row names it alone; more give the count and the first three.
    if (skipped.count == 1)
        return "CSV row " + std::to_string(skipped.first[0]) +
               " skipped because its date or amount is invalid.";
    return groupedCount(skipped.count) +
           " rows were skipped because their date or amount is invalid, the first at rows " +
           rowList(skipped.firstRows()) + ".";
}

std::string headerRepeatWarning(const SkippedRows &skipped)
{
    if (skipped.count == 1)
        return "Read leniently: CSV row " + std::to_string(skipped.first[0]) +
               " repeats the header, so it was skipped.";
    return "Read leniently: " + groupedCount(skipped.count) +
           " CSV rows repeat the header, so they were skipped, the first at rows " +
           rowList(skipped.firstRows()) + ".";
}

// What the default reading keeps of each row to check it against the balance column and to
// give it to its account's statement.
struct RowTrail {
    // Sixteen bytes a row: large files have hundreds of thousands.
    int64_t balanceValue = 0;
    // The record's offset from the first record number, to name the row in a warning.
    uint32_t recordIndex = 0;  // among the records read, from 0; a text would need 8 GiB to pass 2^32
    // The index into the accounts in the order they first appear, which picks the row's statement
    // when they are parted.
    uint32_t account : 31 = 0;
    uint32_t hasBalance : 1 = 0;

    RowTrail(int64_t recordOffset, std::optional<int64_t> balance, uint32_t accountIndex)
        : balanceValue(balance.value_or(0)), recordIndex(static_cast<uint32_t>(recordOffset)),
          account(accountIndex), hasBalance(balance.has_value())
    {
    }
    std::optional<int64_t> balance() const
    {
        return hasBalance ? std::optional<int64_t>(balanceValue) : std::nullopt;
    }
};

// For an ISO date "YYYY-MM-DD", true when day and month are the same, as in "2024-03-03", so
// swapping them changes nothing.
bool sameDayAndMonth(const std::string &isoDate)
{
    return isoDate.size() == 10 && isoDate[5] == isoDate[8] && isoDate[6] == isoDate[9];
}

// How the amounts of one statement agree with its balance column. Rows are in record order,
// which is oldest first when `newestFirst` is false.
enum class BalanceReading { asWritten, oppositeSign, swapped };

// `balanceBefore`: each balance is the one before its row's amount, as some exports without
// header give it.
size_t agreements(std::span<const BankRow> rows, std::span<const RowTrail> trail, bool newestFirst,
                  BalanceReading reading, bool balanceBefore,
                  std::optional<size_t> *firstDisagreement = nullptr)
{
    // Walks neighbouring rows: the change from the earlier row's balance to the later one's must
    // equal the amount of the later row, or with `balanceBefore` of the earlier row. Oldest first,
    // balances 100 then 80 agree with a later amount of -20.
    size_t agreeing = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        const size_t earlier = newestFirst ? i : i - 1;
        const size_t later = newestFirst ? i - 1 : i;
        const size_t mover = balanceBefore ? earlier : later;
        std::optional<int64_t> before = trail[earlier].balance();
        std::optional<int64_t> after = trail[later].balance();
        std::optional<int64_t> amount = rows[mover].cents;
        // Swapped: the amounts serve as balances and the balance column as the amount, and only
        // pairs where both rows hold a balance count.
        if (reading == BalanceReading::swapped) {
            if (!before || !after)
                continue;
            before = rows[earlier].cents;
            after = rows[later].cents;
            amount = trail[mover].balance();
        }
        // A pair without a balance on both rows, as written, is neither counted nor a
        // disagreement, matching `comparablePairs`.
        if (!before || !after || !amount)
            continue;
        // A difference that overflows reads as no change and so disagrees.
        const std::optional<int64_t> change = OstrelChecked::subtract(*after, *before);
        if (change && *change == (reading == BalanceReading::oppositeSign ? -*amount : *amount))
            ++agreeing;
        else if (firstDisagreement && !*firstDisagreement)
            *firstDisagreement = later;
    }
    return agreeing;
}

// The pairs the readings are measured against: neighbouring rows that both hold a balance.
size_t comparablePairs(std::span<const RowTrail> trail)
{
    size_t pairs = 0;
    for (size_t i = 1; i < trail.size(); ++i)
        pairs += trail[i - 1].hasBalance && trail[i].hasBalance ? 1 : 0;
    return pairs;
}

// What the balance check of one statement needs, gathered row by row as the rows are read, so
// that no list of their balances is kept: how many neighbouring rows both have a balance, and
// how many of those agree read oldest first or newest first, as written or with the opposite sign.
class BalanceTally {
public:
    struct Reading {
        size_t asWritten = 0;
        size_t opposite = 0;
        std::optional<uint32_t> firstDisagreement;  // the record index of the row that disagrees
    };

    // The next row: its amount, its balance if any, and its record index from 0.
    void add(int64_t cents, std::optional<int64_t> balance, uint32_t recordIndex)
    {
        // The first row has nothing above it to compare with, but its balance is kept for the
        // opening or closing balance.
        if (!m_any) {
            m_any = true;
            m_firstBalance = balance;
        } else if (balance && m_lastBalance) {
            // A row without a balance breaks the chain: the next row is compared with nothing,
            // since the last balance is then empty.
            ++m_pairs;
            // Oldest first, this row's amount moved the balance from the one above.
            count(OstrelChecked::subtract(*balance, *m_lastBalance), cents, recordIndex, m_oldestFirst);
            // Newest first, the row above moved it from this one.
            count(OstrelChecked::subtract(*m_lastBalance, *balance), m_lastCents, m_lastIndex, m_newestFirst);
        }
        m_lastBalance = balance;
        m_lastCents = cents;
        m_lastIndex = recordIndex;
    }

    size_t pairs() const { return m_pairs; }
    const Reading &reading(bool newestFirst) const { return newestFirst ? m_newestFirst : m_oldestFirst; }
    std::optional<int64_t> firstBalance() const { return m_firstBalance; }
    std::optional<int64_t> lastBalance() const { return m_lastBalance; }

private:
    // A change of 0 with an amount of 0 counts both as written and with the opposite sign; the
    // first index is that of the row whose amount disagrees.
    static void count(std::optional<int64_t> change, int64_t amount, uint32_t index, Reading &reading)
    {
        if (change && *change == amount)
            ++reading.asWritten;
        else if (!reading.firstDisagreement)
            reading.firstDisagreement = index;
        if (change && *change == -amount)
            ++reading.opposite;
    }

    bool m_any = false;
    size_t m_pairs = 0;
    Reading m_oldestFirst;
    Reading m_newestFirst;
    std::optional<int64_t> m_firstBalance;
    std::optional<int64_t> m_lastBalance;
    int64_t m_lastCents = 0;
    uint32_t m_lastIndex = 0;
};

// Checks each amount against the change in the balance column, reverses the signs where every
// amount agrees only so, and fills missing opening and closing balances from the column.
// False when some rows agree with no reading.
bool checkAgainstBalances(Statement &statement, const BalanceTally &tally, int64_t firstRecordNumber)
{
    std::vector<BankRow> &rows = statement.rows;
    const size_t pairs = tally.pairs();
    // Without two neighbouring balances there is nothing to check and nothing is filled in.
    if (pairs == 0)
        return true;
    // Dates settle the row order; a file of one day is read in the order its balances agree with.
    bool newestFirst = rows.back().date < rows.front().date;
    // Same first and last date: the order with more agreeing pairs wins, and a tie reads oldest
    // first.
    if (rows.back().date == rows.front().date)
        newestFirst = tally.reading(true).asWritten > tally.reading(false).asWritten;
    const BalanceTally::Reading &reading = tally.reading(newestFirst);
    std::optional<uint32_t> firstDisagreement = reading.firstDisagreement;
    if (reading.asWritten < pairs) {
        // Signs are reversed only when every pair agrees with them reversed; a partial agreement
        // keeps the signs and warns.
        if (reading.opposite == pairs) {
            for (BankRow &row : rows)
                row.cents = -row.cents;
            statement.warnings.push_back("Read leniently: every amount disagrees in sign with the change in "
                                         "the balance column, so the signs were reversed.");
            firstDisagreement.reset();
        } else if (firstDisagreement) {
            const size_t count = pairs - reading.asWritten;
            const std::string row = std::to_string(firstRecordNumber + *firstDisagreement);
            statement.warnings.push_back(
                count == 1
                    ? "The amount of CSV row " + row + " does not match the change in the balance column."
                    : "The amounts of " + groupedCount(count) +
                          " CSV rows do not match the change in the balance column, the first at row " + row +
                          ".");
        }
    }

    // The opening balance is the oldest row's balance less its amount, taken after any reversal: a
    // balance of 80 after -20 gives 100.
    const BankRow &oldest = newestFirst ? rows.back() : rows.front();
    const std::optional<int64_t> oldestBalance = newestFirst ? tally.lastBalance() : tally.firstBalance();
    const std::optional<int64_t> newestBalance = newestFirst ? tally.firstBalance() : tally.lastBalance();
    bool filled = false;
    if (!statement.opening && oldestBalance) {
        statement.opening = OstrelChecked::subtract(*oldestBalance, oldest.cents);
        filled = statement.opening.has_value();
    }
    if (!statement.closing && newestBalance) {
        statement.closing = newestBalance;
        filled = true;
    }
    if (filled)
        statement.warnings.push_back("Read leniently: the statement's opening and closing balances were "
                                     "taken from the balance column.");
    return !firstDisagreement;
}

// As above, from a list of the rows' balances, which may also be the amounts (`inferredBalance`:
// the columns of a file without header may be the other way round, and `swapped` says so).
bool checkAgainstBalances(Statement &statement, std::vector<RowTrail> &trail, int64_t firstRecordNumber,
                          bool inferredBalance, bool &swapped)
{
    // With columns named by a header, the rows are tallied from the trail, whose entries are in
    // step with the statement's rows.
    if (!inferredBalance) {
        BalanceTally tally;
        for (const RowTrail &row : trail)
            tally.add(statement.rows[static_cast<size_t>(&row - trail.data())].cents, row.balance(),
                      row.recordIndex);
        return checkAgainstBalances(statement, tally, firstRecordNumber);
    }
    std::vector<BankRow> &rows = statement.rows;
    const size_t pairs = comparablePairs(trail);
    // A file without header where no two neighbouring rows hold a balance proves nothing, so it
    // reports disagreement.
    if (pairs == 0)
        return !inferredBalance;
    // Dates settle the row order; a file of one day is read in the order its balances agree with.
    bool newestFirst = rows.back().date < rows.front().date;
    // Same first and last date: the order with more pairs agreeing as written wins, and a tie
    // reads oldest first.
    if (rows.back().date == rows.front().date)
        newestFirst = agreements(rows, trail, true, BalanceReading::asWritten, false) >
                      agreements(rows, trail, false, BalanceReading::asWritten, false);

    std::optional<size_t> firstDisagreement;
    bool balanceBefore = false;
    const size_t asWritten =
        agreements(rows, trail, newestFirst, BalanceReading::asWritten, false, &firstDisagreement);
    const auto allAgree = [&](BalanceReading reading, bool before) {
        return agreements(rows, trail, newestFirst, reading, before) == pairs;
    };
    // Readings are tried in turn: reversed signs, then amounts and balances exchanged (balance
    // before or after the row), then each balance standing before its row's amount; the first that
    // every pair agrees with is taken.
    if (asWritten < pairs) {
        if (allAgree(BalanceReading::oppositeSign, false)) {
            for (BankRow &row : rows)
                row.cents = -row.cents;
            statement.warnings.push_back("Read leniently: every amount disagrees in sign with the change in "
                                         "the balance column, so the signs were reversed.");
            firstDisagreement.reset();
        } else if (inferredBalance &&
                   (allAgree(BalanceReading::swapped, false) || allAgree(BalanceReading::swapped, true))) {
            // Set only when the swapped reading agrees solely with each balance before its row's
            // amount.
            balanceBefore = !allAgree(BalanceReading::swapped, false);
            swapped = true;
            // Only rows with a balance exchange their values, since a row without one has no
            // amount to give.
            for (size_t i = 0; i < rows.size(); ++i) {
                if (trail[i].hasBalance)
                    std::swap(rows[i].cents, trail[i].balanceValue);
            }
            statement.warnings.push_back("Read leniently: the amounts and balances were the other way round, "
                                         "as the change in balance from row to row shows.");
            firstDisagreement.reset();
        } else if (inferredBalance && allAgree(BalanceReading::asWritten, true)) {
            balanceBefore = true;
            firstDisagreement.reset();
        } else {
            const size_t count = pairs - asWritten;
            if (firstDisagreement) {
                const std::string row =
                    std::to_string(firstRecordNumber + trail[*firstDisagreement].recordIndex);
                statement.warnings.push_back(
                    count == 1
                        ? "The amount of CSV row " + row + " does not match the change in the balance column."
                        : "The amounts of " + groupedCount(count) +
                              " CSV rows do not match the change in the balance column, the first at row " +
                              row + ".");
            }
        }
    }

    // `balanceBefore` means the oldest balance already is the opening and the newest must still
    // add its row's amount to give the closing.
    const size_t oldest = newestFirst ? rows.size() - 1 : 0;
    const size_t newest = newestFirst ? 0 : rows.size() - 1;
    bool filled = false;
    // Read after any exchange, so these are the values the swap showed to be balances.
    const std::optional<int64_t> oldestBalance = trail[oldest].balance();
    const std::optional<int64_t> newestBalance = trail[newest].balance();
    if (!statement.opening && oldestBalance) {
        statement.opening =
            balanceBefore ? oldestBalance : OstrelChecked::subtract(*oldestBalance, rows[oldest].cents);
        filled = statement.opening.has_value();
    }
    if (!statement.closing && newestBalance) {
        statement.closing =
            balanceBefore ? OstrelChecked::add(*newestBalance, rows[newest].cents) : newestBalance;
        filled = filled || statement.closing.has_value();
    }
    if (filled)
        statement.warnings.push_back("Read leniently: the statement's opening and closing balances were "
                                     "taken from the balance column.");
    return !firstDisagreement;
}

bool writesDecimalComma(std::string_view cell)
{
    // An empty cell gives no clue to the number format.
    return !cell.empty() && OstrelDateEvidence::hasDecimalComma(cell);
}

}  // namespace

size_t RecordWalk::sizeHint() const
{
    // A list of records is counted exactly; a text is counted by lines, which a quoted field with
    // line breaks only makes more than the records.
    if (m_listed)
        return m_records.size();
    const std::string_view rest = m_text.substr(std::min(m_from, m_text.size()));
    // memchr skips a line in a few wide steps where counting looks at every byte.
    const auto count = [rest](char c) {
        size_t found = 0;
        for (const char *at = rest.data(), *end = at + rest.size();
             (at = static_cast<const char *>(std::memchr(at, c, static_cast<size_t>(end - at)))) != nullptr;
             ++at)
            ++found;
        return found;
    };
    const size_t lines = count('\n');
    // Line feeds count the lines; a text with none is counted by carriage returns; an empty rest
    // gives 1.
    return lines > 0 ? lines + 1 : count('\r') + 1;
}

std::vector<Statement> readTable(const RecordWalk &records, const CSVColumns &headerColumns,
                                 int64_t firstRecordNumber, DateOrder dateOrder, bool invert,
                                 const Options &options, Findings *findings)
{
    // The reading's findings are gathered here and copied out only if the caller asked for them.
    Findings found;
    CSVColumns columns = headerColumns;
    // Only the leftmost direction column signs the amounts.
    const std::vector<size_t> directionColumns = findDirectionColumns(records, columns, options);
    std::optional<size_t> direction;
    if (!directionColumns.empty())
        direction = directionColumns.front();
    // A column of debit and credit words says the direction, not what the row was for.
    if (columns.description &&
        std::ranges::find(directionColumns, *columns.description) != directionColumns.end()) {
        direction = columns.description;
        columns.description = options.nextDescription;
    }
    found.directionColumn = direction;
    found.directionFromHeader = direction && *direction < options.directionHeaders.size() &&
                                options.directionHeaders[*direction] != nullptr;
    const CSVTables::DirectionHeader *directionHeader =
        direction && *direction < options.directionHeaders.size() ? options.directionHeaders[*direction]
                                                                  : nullptr;

    // With the description split (the default reading), balance lines are still known by the
    // column the standard reading would describe rows by: the leftmost of the four.
    const bool split = columns.payee || columns.postingType || columns.purpose;
    std::optional<size_t> describing = columns.description;
    for (std::optional<size_t> part : {columns.payee, columns.postingType, columns.purpose}) {
        if (part && (!describing || *part < *describing))
            describing = part;
    }

    Statement statement{.currency = ""};
    // The size hint keeps the rows from being reallocated as they are added.
    statement.rows.reserve(records.sizeHint());
    // The default reading's account of each row, and the accounts in the order they appear.
    std::vector<RowTrail> trail;
    std::vector<std::string> accounts;
    std::vector<std::string> accountCurrencies;
    std::vector<std::pair<std::optional<int64_t>, std::optional<int64_t>>> accountBalances;
    uint32_t currentAccount = 0;
    // Only a balance column checks the rows, and only an account column parts them. Rows of one
    // account are checked as they are read; only rows that may be parted or swapped keep a trail.
    const bool tallied = options.mend && columns.balance && !columns.account && !options.inferredBalance;
    const bool trailed = options.mend && (columns.balance || columns.account) && !tallied;
    BalanceTally tally;
    if (trailed)
        trail.reserve(statement.rows.capacity());
    // Rows whose numeric date both orders read, to turn if the column proves the other order.
    std::vector<uint32_t> ambiguousRows;
    bool ambiguityMatters = false;
    std::optional<int64_t> dayFirstRow;
    std::optional<int64_t> monthFirstRow;
    std::optional<int64_t> firstDirectedRow;
    OstrelDateEvidence::Clues clues{.headerLanguage = options.headerLanguage};
    SkippedRows invalidRows;
    SkippedRows headerRepeats;
    std::string dateBuffer;
    // Incremented at the start of each record, so the first record gets `firstRecordNumber`.
    int64_t recordNumber = firstRecordNumber - 1;
    records.forEach([&](const CSVRecord &record) {
        const auto cell = [&record](std::optional<size_t> column) { return cellOf(record, column); };
        ++recordNumber;
        // A repeated header is skipped before anything else, so it never counts as an invalid row.
        if (options.mend && repeatsHeader(record, options.header)) {
            headerRepeats.note(recordNumber);
            return true;
        }

        const std::string_view description = cell(describing);
        // With no description cell the whole record is searched for a balance phrase.
        const std::string balanceText = description.empty() ? joined(record) : std::string();
        const std::string_view balanceSource =
            description.empty() ? std::string_view(balanceText) : description;
        bool opening = CSVStatement::isOpeningBalanceText(balanceSource);
        bool closing = !opening && CSVStatement::isClosingBalanceText(balanceSource);
        // An English phrase marks a balance line only on an undated row or when the description is
        // the whole phrase, so a dated "Opening balance adjustment" stays a transaction.
        bool balanceLine =
            (opening || closing) && (cell(columns.date).empty() || isBalancePhrase(description));
        if (!balanceLine && options.mend) {
            const bool undated = cell(columns.date).empty();
            // The mended reading also knows other languages: an undated line may begin with a
            // phrase, while a dated one must be the phrase alone.
            const BalanceLine line = balanceLineInAnyLanguage(undated ? balanceSource : description, undated);
            opening = line == BalanceLine::opening;
            closing = line == BalanceLine::closing;
            balanceLine = opening || closing;
        }
        if (balanceLine) {
            // The balance column's value, else the amount's, is kept for the current account once
            // accounts are known; the line's own account cell is not read, so it belongs to the
            // account of the rows before it.
            std::optional<int64_t> value = OstrelValue::parseAmount(cell(columns.balance));
            if (!value)
                value = OstrelValue::parseAmount(cell(columns.amount));
            if (options.mend && !accountBalances.empty())
                (opening ? accountBalances[currentAccount].first : accountBalances[currentAccount].second) =
                    value;
            else
                (opening ? statement.opening : statement.closing) = value;
            return true;
        }

        const std::string_view dateCell = options.lenientDates
                                              ? lenientDateCell(cell(columns.date), dateBuffer, found)
                                              : cell(columns.date);
        const DateShape shape = dateShape(dateCell);
        // Only the first row of each shape is remembered: one row is enough to prove an order.
        if (shape == DateShape::dayFirst && !dayFirstRow)
            dayFirstRow = recordNumber;
        else if (shape == DateShape::monthFirst && !monthFirstRow)
            monthFirstRow = recordNumber;
        else if (shape == DateShape::ambiguous && !clues.datesWithFullStops)
            clues.datesWithFullStops = dateCell.find('.') != std::string_view::npos;

        const std::string_view currencyCell = cell(columns.currency);
        const std::string currency = currencyCell.empty() ? std::string() : OstrelText::upper(currencyCell);
        if (const std::string_view account = cell(columns.account); options.mend) {
            // Rows without an account stay with the account before them.
            if (!account.empty() && (accounts.empty() || accounts[currentAccount] != account)) {
                const auto known = std::ranges::find(accounts, account);
                currentAccount = static_cast<uint32_t>(known - accounts.begin());
                if (known == accounts.end()) {
                    accounts.emplace_back(account);
                    accountCurrencies.emplace_back();
                    accountBalances.emplace_back();
                }
            }
        } else if (!account.empty()) {
            if (statement.account.empty())
                statement.account = account;
            else if (statement.account != account)
                throwInvalid("CSV contains multiple accounts.");
        }
        if (!currency.empty()) {
            // Each account keeps its own currency when mending; one account or statement with two
            // currencies refuses the file.
            std::string &known =
                options.mend && !accounts.empty() ? accountCurrencies[currentAccount] : statement.currency;
            if (known.empty())
                known = currency;
            else if (known != currency)
                throwInvalid("CSV contains multiple currencies.");
        }

        std::optional<int64_t> amount;
        const std::string_view amountCell = cell(columns.amount);
        const std::string_view debitCell = cell(columns.debit);
        const std::string_view creditCell = cell(columns.credit);
        // Empty debit and credit cells, or no such columns, mean the amount column holds the
        // value.
        const bool singleAmount = debitCell.empty() && creditCell.empty();
        // A direction word signs the single amount; debit and credit columns say it themselves.
        const Direction rowDirection =
            direction && singleAmount ? directionOf(cell(direction), directionHeader) : Direction::none;
        // The first cell written with a decimal comma is kept as a clue for the date order.
        if (!clues.decimalComma)
            clues.decimalComma = writesDecimalComma(singleAmount ? amountCell : debitCell) ||
                                 (!singleAmount && writesDecimalComma(creditCell));
        if (singleAmount) {
            amount = cellAmount(amountCell);
            // `invert` applies only to amounts no direction word signs, since a word decides the
            // sign below anyway.
            if (amount && invert && rowDirection == Direction::none)
                amount = OstrelChecked::negate(*amount);
        } else {
            // The columns say the direction, so a sign written in them never matters.
            const auto debit = debitCell.empty() ? std::optional<int64_t>(0) : cellAmount(debitCell);
            const auto credit = creditCell.empty() ? std::optional<int64_t>(0) : cellAmount(creditCell);
            const auto debitSize = debit ? OstrelChecked::magnitude(*debit) : std::nullopt;
            const auto creditSize = credit ? OstrelChecked::magnitude(*credit) : std::nullopt;
            if (debitSize && creditSize)
                amount = OstrelChecked::subtract(*creditSize, *debitSize);
        }
        // The amount's magnitude is kept and the word sets its sign: "Debit" makes 12.50 become
        // -1250 cents.
        if (amount && rowDirection != Direction::none) {
            if (!firstDirectedRow)
                firstDirectedRow = recordNumber;
            amount = OstrelChecked::magnitude(*amount);
            if (amount && rowDirection == Direction::debit)
                amount = -*amount;
        }
        std::optional<std::string> date = OstrelValue::normalizeDate(dateCell, dateOrder, options.today);

        // A row whose amount or date cannot be read is counted and skipped, never kept with a
        // guess.
        if (!amount || !date) {
            invalidRows.note(recordNumber);
            return true;
        }
        if (shape == DateShape::ambiguous) {
            ambiguousRows.push_back(static_cast<uint32_t>(statement.rows.size()));
            // Ambiguity matters only when some such date changes when day and month are swapped.
            ambiguityMatters = ambiguityMatters || !sameDayAndMonth(*date);
        }
        if (split) {
            // The posting type, then what the row was for, joined as a bookkeeper reads them.
            std::string text;
            // Joined in the order posting type, description, purpose, with " - " between:
            // "Transfer - Rent May".
            for (std::optional<size_t> part : {columns.postingType, columns.description, columns.purpose}) {
                const std::string_view value = cell(part);
                if (value.empty())
                    continue;
                if (!text.empty())
                    text += " - ";
                text += value;
            }
            // Some banks pad the name to a fixed width before the address.
            std::string payee;
            // Leading spaces are dropped and each run of spaces becomes one: "ACME     Berlin"
            // gives "ACME Berlin".
            for (const char c : cell(columns.payee)) {
                if (c != ' ' || (!payee.empty() && payee.back() != ' '))
                    payee.push_back(c);
            }
            if (text.empty())
                text = payee.empty() ? std::string("Transaction") : payee;
            statement.rows.emplace_back(std::move(*date), std::move(text), *amount,
                                        std::string(cell(columns.reference)));
            statement.rows.back().payee = std::move(payee);
        } else {
            statement.rows.emplace_back(std::move(*date),
                                        description.empty() ? "Transaction" : std::string(description),
                                        *amount, std::string(cell(columns.reference)));
        }
        // Record offsets from the first record number name rows in the balance warnings.
        if (trailed)
            trail.emplace_back(recordNumber - firstRecordNumber, cellAmount(cell(columns.balance)),
                               currentAccount);
        else if (tallied)
            tally.add(*amount, cellAmount(cell(columns.balance)),
                      static_cast<uint32_t>(recordNumber - firstRecordNumber));
        return true;
    });
    // A file of only balance lines, repeated headers or invalid rows has no statement.
    if (statement.rows.empty())
        throwInvalid("No valid transactions were found in the CSV.");
    if (invalidRows.count > 0)
        statement.warnings.push_back(invalidRowsWarning(invalidRows));
    // Warnings later put at the front come before this one, so the direction and date warnings
    // lead and the invalid rows warning stays last.
    if (headerRepeats.count > 0)
        statement.warnings.insert(statement.warnings.begin(), headerRepeatWarning(headerRepeats));

    // One date column holds one order: a date that only one order reads proves it for all.
    const DateOrder provisional = provisionalOrder(dateOrder);
    // Ambiguous rows were read in the provisional order, so they are swapped only when another
    // order is taken.
    const auto turnAmbiguousRows = [&](DateOrder order) {
        if (order != provisional) {
            for (uint32_t row : ambiguousRows)
                swapMonthAndDay(statement.rows[row].date);
        }
    };
    const auto orderName = [](DateOrder order) {
        return order == DateOrder::dayFirst ? "day first" : "month first";
    };
    // Both shapes in one column prove nothing, so no row is turned and only a warning is given.
    if (dayFirstRow && monthFirstRow) {
        statement.warnings.insert(statement.warnings.begin(),
                                  "CSV dates mix day-first and month-first forms.");
    } else if (dayFirstRow || monthFirstRow) {
        // Row 7 reading "13/02/2024" proves day first, and every ambiguous row read month first is
        // turned.
        const DateOrder proven = dayFirstRow ? DateOrder::dayFirst : DateOrder::monthFirst;
        statement.dateOrder = proven;
        if (proven != provisional) {
            turnAmbiguousRows(proven);
            statement.warnings.insert(statement.warnings.begin(),
                                      std::string("CSV dates read ") + orderName(proven) + ", as row " +
                                          std::to_string(dayFirstRow ? *dayFirstRow : *monthFirstRow) +
                                          " shows.");
        }
    } else if (ambiguityMatters && (options.mend || dateOrder == DateOrder::automatic)) {
        std::string warning;
        if (dateOrder == DateOrder::automatic) {
            // The currency clue comes from the statement, else the first account's currency, else
            // the header's.
            if (clues.currency.empty())
                clues.currency = !statement.currency.empty()  ? std::string_view(statement.currency)
                                 : !accountCurrencies.empty() ? std::string_view(accountCurrencies.front())
                                                              : std::string_view(options.headerCurrency);
            const std::optional<OstrelDateEvidence::Inference> inferred =
                OstrelDateEvidence::inferredOrder(clues);
            // With no inference to go by, month first is taken.
            const DateOrder order = inferred ? inferred->order : DateOrder::monthFirst;
            turnAmbiguousRows(order);
            warning = std::string("CSV dates read ") + orderName(order) +
                      (inferred ? ", as " + inferred->reason : std::string()) + "; no date proves the order.";
        } else {
            warning = std::string("CSV dates read ") + orderName(dateOrder) +
                      ", as chosen; no date proves the order.";
        }
        statement.warnings.insert(statement.warnings.begin(), std::move(warning));
    }
    // A sign taken from a column of words changes what the amounts alone say, so it is never silent.
    // A column named in another language is already reported by the lenient reading's warning.
    if (firstDirectedRow && !found.directionFromHeader)
        statement.warnings.insert(statement.warnings.begin(),
                                  "CSV amounts take their sign from the debit and credit words of column " +
                                      std::to_string(*direction + 1) + ", as row " +
                                      std::to_string(*firstDirectedRow) + " shows.");
    if (findings)
        *findings = found;
    if (statement.currency.empty() && options.mend)
        statement.currency = OstrelText::upper(options.headerCurrency);
    // Without mending there is one statement, and its amounts are not checked against a balance
    // column.
    if (!options.mend) {
        // Not an initializer list: its elements are const, so the rows would be copied.
        std::vector<Statement> one;
        one.push_back(std::move(statement));
        return one;
    }

    // One statement per account, in the order the accounts first appear.
    const size_t statementCount = std::max<size_t>(accounts.size(), 1);
    std::vector<Statement> statements(statementCount);
    std::vector<std::vector<RowTrail>> trails(statementCount);
    for (size_t i = 0; i < statementCount; ++i) {
        Statement &part = statements[i];
        // Each part starts from the whole file's warnings, currency and balances, which an
        // account's own currency and balance lines then replace.
        part.warnings = statement.warnings;
        part.currency = statement.currency;
        part.opening = statement.opening;
        part.closing = statement.closing;
        if (i < accounts.size()) {
            part.account = accounts[i];
            if (!accountCurrencies[i].empty())
                part.currency = accountCurrencies[i];
            if (accountBalances[i].first)
                part.opening = accountBalances[i].first;
            if (accountBalances[i].second)
                part.closing = accountBalances[i].second;
        }
    }
    if (statementCount == 1) {
        statements.front().rows = std::move(statement.rows);
        trails.front() = std::move(trail);
    } else {
        // The trail is kept whenever accounts were named, so it is in step with the rows and each
        // row goes to its account's statement.
        for (size_t i = 0; i < statement.rows.size(); ++i) {
            statements[trail[i].account].rows.push_back(std::move(statement.rows[i]));
            trails[trail[i].account].push_back(trail[i]);
        }
        const std::string split = "Read leniently: the CSV holds " + std::to_string(statementCount) +
                                  " accounts in its account column, each read as a statement of its own.";
        for (Statement &part : statements)
            part.warnings.push_back(split);
    }
    // An account whose every row was invalid leaves an empty statement, which is dropped; its
    // trail is empty too, so skipping empty trails below keeps `kept` in step with the statements
    // left.
    std::erase_if(statements, [](const Statement &part) { return part.rows.empty(); });
    // A tally is kept only without an account column, so there is exactly one statement to check.
    if (tallied) {
        const bool agreed = checkAgainstBalances(statements.front(), tally, firstRecordNumber);
        if (findings)
            findings->balancesDisagree = findings->balancesDisagree || !agreed;
    }
    for (size_t i = 0, kept = 0; i < trails.size(); ++i) {
        if (trails[i].empty())
            continue;
        bool swapped = false;
        const bool agreed = checkAgainstBalances(statements[kept++], trails[i], firstRecordNumber,
                                                 options.inferredBalance, swapped);
        if (findings) {
            findings->balancesDisagree = findings->balancesDisagree || !agreed;
            findings->balancesSwapped = findings->balancesSwapped || swapped;
        }
    }
    return statements;
}

void checkRunningBalances(Statement &statement, std::span<const int64_t> recordNumbers,
                          std::span<const std::optional<int64_t>> balances)
{
    // Nothing to check without rows; the record numbers and balances must be in step with the
    // statement's rows.
    if (statement.rows.empty())
        return;
    std::vector<RowTrail> trail;
    trail.reserve(recordNumbers.size());
    const int64_t first = recordNumbers.empty() ? 0 : recordNumbers.front();
    // Offsets are taken from the first record number, so warnings name the rows by the numbers
    // given.
    for (size_t i = 0; i < recordNumbers.size(); ++i)
        trail.emplace_back(recordNumbers[i] - first, balances[i], 0);
    bool swapped = false;
    // Read as a file with a header, so amounts and balances are never exchanged; the agreement
    // result is not used.
    checkAgainstBalances(statement, trail, first, false, swapped);
}

}  // namespace CSVReading
