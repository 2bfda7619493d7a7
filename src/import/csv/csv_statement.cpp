#include "import/csv/csv_statement.h"

#include <algorithm>
#include <array>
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
    std::string pattern = R"(^\s*()";
    for (size_t i = 0; i < phrases.size(); ++i)
        pattern.append(i ? "|" : "").append(phrases[i]);
    return pattern + R"()\b)";
}

}  // namespace

CSVReading::ColumnField CSVReading::columnField(CSVTables::ColumnKind kind)
{
    using enum CSVTables::ColumnKind;
    switch (kind) {
    case date:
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
    return &CSVColumns::date;
}

namespace {

using CSVReading::ColumnField;
using CSVReading::columnField;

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
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    for (std::string_view phrase : phrases) {
        if (text.size() - i < phrase.size())
            continue;
        size_t j = 0;
        for (; j < phrase.size(); ++j) {
            const char c = text[i + j];
            if (static_cast<unsigned char>(c) >= 0x80)
                return true;
            if (asciiLower(c) != phrase[j])
                break;
        }
        if (j == phrase.size())
            return true;
    }
    return false;
}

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

bool hasMoneyHeader(const CSVColumns &columns)
{
    return columns.date && (columns.amount || columns.debit || columns.credit);
}

}  // namespace

namespace CSVStatement {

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
    key = OstrelPattern::replaceAll("[^a-z0-9]+", OstrelText::lower(cell), " ");
    const size_t start = key.find_first_not_of(" \t");
    if (start == std::string::npos)
        return {};
    const size_t end = key.find_last_not_of(" \t");
    return key.substr(start, end - start + 1);
}

CSVColumns columns(const CSVRecord &header, RowText rowText)
{
    CSVColumns result;
    const auto &table = synonyms();
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string key = headerKey(header[i]);
        if (key.empty())
            continue;
        const auto found = table.find(key);
        if (found != table.end() && !(result.*(found->second)))
            result.*(found->second) = i;
    }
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
        for (ColumnField field : {&CSVColumns::payee, &CSVColumns::postingType, &CSVColumns::purpose}) {
            if (result.*field && (!result.description || *(result.*field) < *result.description))
                result.description = result.*field;
            result.*field = std::nullopt;
        }
    }
    return result;
}

Statement readRecords(std::span<const CSVRecord> records, const CSVColumns &columns,
                      int64_t firstRecordNumber, DateOrder dateOrder, bool invert,
                      const std::chrono::year_month_day &today)
{
    CSVReading::Options options{.today = today};
    for (ColumnField field : {&CSVColumns::date, &CSVColumns::description, &CSVColumns::reference,
                              &CSVColumns::amount, &CSVColumns::debit, &CSVColumns::credit,
                              &CSVColumns::balance, &CSVColumns::account, &CSVColumns::currency}) {
        if (columns.*field)
            options.headerWidth = std::max(options.headerWidth, *(columns.*field) + 1);
    }
    return CSVReading::readTable(records, columns, firstRecordNumber, dateOrder, invert, options);
}

Statement parse(std::string_view text, DateOrder dateOrder, bool invert, RowText rowText)
{
    // The standard columns find the header; the default reading then splits its description.
    text = withoutByteOrderMark(text);
    const std::chrono::year_month_day today = OstrelValue::today();

    // Only the first records decide whether a delimiter has a header, so the rest of the
    // text is split only for the delimiter that has one.
    std::optional<CSVColumns> header;
    if (std::optional<HeadedRecords> headed = recordsUnderHeader(text, [&header](const CSVRecord &record) {
            header = columns(record);
            return hasMoneyHeader(*header);
        })) {
        const std::vector<CSVRecord> &found = headed->records;
        const size_t headerIndex = headed->headerIndex;
        const CSVRecord &headerRecord = found[headerIndex];
        if (rowText == RowText::payeeAndPurpose)
            header = columns(headerRecord, rowText);
        CSVReading::Options options{.headerWidth = headerRecord.size(), .today = today};
        if (header->description) {
            const auto &table = synonyms();
            for (size_t i = *header->description + 1; i < headerRecord.size() && !options.nextDescription;
                 ++i) {
                const auto known = table.find(headerKey(headerRecord[i]));
                if (known != table.end() && known->second == &CSVColumns::description)
                    options.nextDescription = i;
            }
        }
        return CSVReading::readTable(std::span<const CSVRecord>(found).subspan(headerIndex + 1), *header,
                                     static_cast<int64_t>(headerIndex) + 2, dateOrder, invert, options);
    }

    for (char delimiter : delimiters) {
        if (std::optional<std::vector<CSVRecord>> found =
                allRecords(text, delimiter, [&](const CSVRecord &first) {
                    return first.size() == 3 && OstrelValue::normalizeDate(first[0], dateOrder, today) &&
                           OstrelValue::parseAmount(first[2]);
                }))
            return readRecords(*found, columns(CSVRecord{"Date", "Description", "Amount"}), 1, dateOrder,
                               invert, today);
    }

    throwInvalid("CSV needs a Date and Amount header, or Date with Debit and Credit.");
}

}  // namespace CSVStatement

namespace CSVReading {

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

DateShape dateShape(std::string_view cell)
{
    // The numeric form with one separator used twice: one or two digits, one or two digits,
    // then a year of two or four digits.
    const auto digitsAt = [cell](size_t &i, size_t most, int &value) {
        const size_t start = i;
        value = 0;
        while (i < cell.size() && i - start < most + 1 && cell[i] >= '0' && cell[i] <= '9')
            value = value * 10 + (cell[i++] - '0');
        return i - start;
    };
    size_t i = 0;
    int first = 0;
    int second = 0;
    int year = 0;
    const size_t firstLength = digitsAt(i, 2, first);
    if (firstLength < 1 || firstLength > 2 || i >= cell.size())
        return DateShape::other;
    const char separator = cell[i++];
    if (separator != '/' && separator != '.' && separator != '-')
        return DateShape::other;
    const size_t secondLength = digitsAt(i, 2, second);
    if (secondLength < 1 || secondLength > 2 || i >= cell.size() || cell[i++] != separator)
        return DateShape::other;
    const size_t yearLength = digitsAt(i, 4, year);
    if ((yearLength != 2 && yearLength != 4) || i != cell.size())
        return DateShape::other;
    if (first > 12 && second <= 12)
        return DateShape::dayFirst;
    if (second > 12 && first <= 12)
        return DateShape::monthFirst;
    return first <= 12 && second <= 12 ? DateShape::ambiguous : DateShape::other;
}

void swapMonthAndDay(std::string &isoDate)
{
    if (isoDate.size() == 10) {
        std::swap(isoDate[5], isoDate[8]);
        std::swap(isoDate[6], isoDate[9]);
    }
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

std::string_view cellOf(const CSVRecord &record, std::optional<size_t> column)
{
    if (!column || *column >= record.size())
        return {};
    return OstrelText::trimmed(record[*column]);
}

// The columns of the header, other than the date and money columns, whose non-empty cells are
// all direction words, with at least one such cell; left to right.
std::vector<size_t> findDirectionColumns(std::span<const CSVRecord> records, const CSVColumns &columns,
                                         const Options &options)
{
    // Each record is walked only as far as it has fields, so a wide header costs no more
    // than the cells the file really holds.
    const size_t width = options.headerWidth;
    std::vector<char> alive(width, 1);
    std::vector<char> seenWord(width, 0);
    size_t aliveCount = width;
    for (std::optional<size_t> excluded :
         {columns.date, columns.amount, columns.debit, columns.credit, columns.balance}) {
        if (excluded && *excluded < width && alive[*excluded]) {
            alive[*excluded] = 0;
            --aliveCount;
        }
    }
    for (const CSVRecord &record : records) {
        if (aliveCount == 0)
            return {};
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
    }
    std::vector<size_t> found;
    for (size_t column = 0; column < width; ++column) {
        if (alive[column] && seenWord[column])
            found.push_back(column);
    }
    return found;
}

bool isBalancePhrase(std::string_view description)
{
    const std::string phrase = OstrelText::lower(description);
    return std::ranges::find(openingPhrases, phrase) != openingPhrases.end() ||
           std::ranges::find(closingPhrases, phrase) != closingPhrases.end();
}

}  // namespace

std::string_view lenientDateCell(std::string_view cell, std::string &buffer, Findings &findings)
{
    static constexpr std::string_view timeOfDay =
        R"(^[0-9]{1,2}[:.][0-9]{2}(?:[:.][0-9]{2}(?:[.,:][0-9]{1,6})?)?(?:\s?[AaPp]\.?[Mm]\.?)?)"
        R"((?:\s?(?:UTC|GMT|Z|[+-][0-9]{2}:?[0-9]{2}))?$)";
    const size_t gap = cell.find_first_of(" T");
    if (gap != std::string_view::npos && gap >= 6 && gap + 1 < cell.size()) {
        const std::string_view time = OstrelText::trimmed(cell.substr(gap + 1));
        if (OstrelPattern::matches(timeOfDay, time)) {
            findings.datesWithTimes = true;
            cell = OstrelText::trimmed(cell.substr(0, gap));
        }
    }
    if (cell.size() >= 8 && cell[4] == ':' &&
        OstrelPattern::matches("^[0-9]{4}:[0-9]{1,2}:[0-9]{1,2}$", cell)) {
        findings.datesWithColons = true;
        buffer = cell;
        std::replace(buffer.begin(), buffer.end(), ':', '-');
        return buffer;
    }
    return cell;
}

Statement readTable(std::span<const CSVRecord> records, const CSVColumns &headerColumns,
                    int64_t firstRecordNumber, DateOrder dateOrder, bool invert, const Options &options,
                    Findings *findings)
{
    Findings found;
    CSVColumns columns = headerColumns;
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

    // With the description split (the default reading), balance lines are still known by the
    // column the standard reading would describe rows by: the leftmost of the four.
    const bool split = columns.payee || columns.postingType || columns.purpose;
    std::optional<size_t> describing = columns.description;
    for (std::optional<size_t> part : {columns.payee, columns.postingType, columns.purpose}) {
        if (part && (!describing || *part < *describing))
            describing = part;
    }

    Statement statement{.currency = ""};
    statement.rows.reserve(records.size());
    // Rows whose numeric date both orders read, to turn if the column proves the other order.
    std::vector<uint32_t> ambiguousRows;
    std::optional<int64_t> dayFirstRow;
    std::optional<int64_t> monthFirstRow;
    std::optional<int64_t> firstDirectedRow;
    std::string dateBuffer;
    for (size_t k = 0; k < records.size(); ++k) {
        const CSVRecord &record = records[k];
        const auto cell = [&record](std::optional<size_t> column) { return cellOf(record, column); };
        const int64_t recordNumber = firstRecordNumber + static_cast<int64_t>(k);

        const std::string_view description = cell(describing);
        const std::string balanceText = description.empty() ? joined(record) : std::string();
        const std::string_view balanceSource =
            description.empty() ? std::string_view(balanceText) : description;
        const bool opening = CSVStatement::isOpeningBalanceText(balanceSource);
        const bool closing = !opening && CSVStatement::isClosingBalanceText(balanceSource);
        if (opening || closing) {
            if (cell(columns.date).empty() || isBalancePhrase(description)) {
                std::optional<int64_t> value = OstrelValue::parseAmount(cell(columns.balance));
                if (!value)
                    value = OstrelValue::parseAmount(cell(columns.amount));
                (opening ? statement.opening : statement.closing) = value;
                continue;
            }
        }

        const std::string_view dateCell = options.lenientDates
                                              ? lenientDateCell(cell(columns.date), dateBuffer, found)
                                              : cell(columns.date);
        const DateShape shape = dateShape(dateCell);
        if (shape == DateShape::dayFirst && !dayFirstRow)
            dayFirstRow = recordNumber;
        else if (shape == DateShape::monthFirst && !monthFirstRow)
            monthFirstRow = recordNumber;

        if (const std::string_view account = cell(columns.account); !account.empty()) {
            if (statement.account.empty())
                statement.account = account;
            else if (statement.account != account)
                throwInvalid("CSV contains multiple accounts.");
        }
        if (const std::string currency = OstrelText::upper(cell(columns.currency)); !currency.empty()) {
            if (statement.currency.empty())
                statement.currency = currency;
            else if (statement.currency != currency)
                throwInvalid("CSV contains multiple currencies.");
        }

        std::optional<int64_t> amount;
        const std::string_view debitCell = cell(columns.debit);
        const std::string_view creditCell = cell(columns.credit);
        const Direction rowDirection =
            direction ? directionOf(cell(direction), *direction < options.directionHeaders.size()
                                                         ? options.directionHeaders[*direction]
                                                         : nullptr)
                      : Direction::none;
        if (debitCell.empty() && creditCell.empty()) {
            amount = OstrelValue::parseAmount(cell(columns.amount));
            if (amount && invert && rowDirection == Direction::none)
                amount = OstrelChecked::negate(*amount);
        } else {
            // The columns say the direction, so a sign written in them never matters.
            const auto debit =
                debitCell.empty() ? std::optional<int64_t>(0) : OstrelValue::parseAmount(debitCell);
            const auto credit =
                creditCell.empty() ? std::optional<int64_t>(0) : OstrelValue::parseAmount(creditCell);
            const auto debitSize = debit ? OstrelChecked::magnitude(*debit) : std::nullopt;
            const auto creditSize = credit ? OstrelChecked::magnitude(*credit) : std::nullopt;
            if (debitSize && creditSize)
                amount = OstrelChecked::subtract(*creditSize, *debitSize);
        }
        if (amount && rowDirection != Direction::none) {
            if (!firstDirectedRow)
                firstDirectedRow = recordNumber;
            amount = OstrelChecked::magnitude(*amount);
            if (amount && rowDirection == Direction::debit)
                amount = -*amount;
        }
        std::optional<std::string> date = OstrelValue::normalizeDate(dateCell, dateOrder, options.today);

        if (!amount || !date) {
            statement.warnings.push_back("CSV row " + std::to_string(recordNumber) +
                                         " skipped because its date or amount is invalid.");
            continue;
        }
        if (shape == DateShape::ambiguous)
            ambiguousRows.push_back(static_cast<uint32_t>(statement.rows.size()));
        if (split) {
            // The posting type, then what the row was for, joined as a bookkeeper reads them.
            std::string text;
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
            for (const char c : cell(columns.payee)) {
                if (c != ' ' || (!payee.empty() && payee.back() != ' '))
                    payee.push_back(c);
            }
            if (text.empty())
                text = payee.empty() ? std::string("Transaction") : payee;
            statement.rows.emplace_back(std::move(*date), std::move(text), *amount,
                                        std::string(cell(columns.reference)));
            statement.rows.back().payee = std::move(payee);
            continue;
        }
        statement.rows.emplace_back(std::move(*date),
                                    description.empty() ? "Transaction" : std::string(description), *amount,
                                    std::string(cell(columns.reference)));
    }
    if (statement.rows.empty())
        throwInvalid("No valid transactions were found in the CSV.");

    // One date column holds one order: a date that only one order reads proves it for all.
    if (dayFirstRow && monthFirstRow) {
        statement.warnings.insert(statement.warnings.begin(),
                                  "CSV dates mix day-first and month-first forms.");
    } else if (dayFirstRow || monthFirstRow) {
        const DateOrder proven = dayFirstRow ? DateOrder::dayFirst : DateOrder::monthFirst;
        if (proven != dateOrder) {
            for (uint32_t row : ambiguousRows)
                swapMonthAndDay(statement.rows[row].date);
            statement.warnings.insert(
                statement.warnings.begin(),
                std::string("CSV dates read ") + (dayFirstRow ? "day first" : "month first") + ", as row " +
                    std::to_string(dayFirstRow ? *dayFirstRow : *monthFirstRow) + " shows.");
        }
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
    return statement;
}

}  // namespace CSVReading
