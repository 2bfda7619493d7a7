// Reading a CSV text with the user's mapping: every column's role, the date form, the decimal
// separator and the sign are given, so nothing is guessed; the rows are still checked
// against a balance column as every default reading checks them.

#include <algorithm>
#include <array>

#include "import/csv/csv_mapping.h"
#include "import/csv/csv_reading.h"
#include "import/csv/csv_tokenizer.h"
#include "model/ostrel_error.h"
#include "values/ascii.h"
#include "values/checked.h"
#include "values/ostrel_value.h"
#include "values/text.h"

namespace {

std::string capitalised(std::string_view name)
{
    std::string text(name);
    if (!text.empty())
        text[0] = OstrelASCII::toUpper(text[0]);
    return text;
}

// The columns of each role; description may have several, the others one.
struct RoleColumns {
    std::optional<size_t> date, payee, reference, amount, debit, credit, direction, balance, account,
        currency;
    std::vector<size_t> descriptions;
    size_t widest = 0;  // one past the rightmost column the mapping reads
};

// Walks the roles by column index; every role but ignored moves `widest` to one past its column,
// descriptions gather in order, and each other role goes through a pointer to its member so one
// duplicate check serves them all. The checks after the loop run in a fixed order, and the first
// that fails throws mappingInvalid with its message.
RoleColumns checkedColumns(const CSVMapping &mapping)
{
    RoleColumns columns;
    for (size_t i = 0; i < mapping.roles.size(); ++i) {
        const CSVRole role = mapping.roles[i];
        if (role == CSVRole::ignored)
            continue;
        columns.widest = i + 1;
        if (role == CSVRole::description) {
            columns.descriptions.push_back(i);
            continue;
        }
        // Ignored and description never reach this switch, since both are handled above, so
        // `field` is set before it is used.
        std::optional<size_t> RoleColumns::*field = nullptr;
        switch (role) {
        case CSVRole::date:
            field = &RoleColumns::date;
            break;
        case CSVRole::payee:
            field = &RoleColumns::payee;
            break;
        case CSVRole::reference:
            field = &RoleColumns::reference;
            break;
        case CSVRole::amount:
            field = &RoleColumns::amount;
            break;
        case CSVRole::debit:
            field = &RoleColumns::debit;
            break;
        case CSVRole::credit:
            field = &RoleColumns::credit;
            break;
        case CSVRole::direction:
            field = &RoleColumns::direction;
            break;
        case CSVRole::balance:
            field = &RoleColumns::balance;
            break;
        case CSVRole::account:
            field = &RoleColumns::account;
            break;
        case CSVRole::currency:
            field = &RoleColumns::currency;
            break;
        case CSVRole::ignored:
        case CSVRole::description:
            break;
        }
        // Roles [date, amount, amount] set amount at column 1, then find it set at column 2 and
        // throw here.
        if (columns.*field)
            throwProblem(ProblemCode::mappingInvalid, "The mapping gives two columns the role " +
                                                          capitalised(roleName(role)) +
                                                          "; choose one of them.");
        columns.*field = i;
    }
    if (!columns.date)
        throwProblem(ProblemCode::mappingInvalid, "The mapping needs a Date column.");
    // Debit alone or Credit alone passes; each is enough to give an amount.
    if (!columns.amount && !columns.debit && !columns.credit)
        throwProblem(ProblemCode::mappingInvalid,
                     "The mapping needs an Amount column, or Debit and Credit columns.");
    if (columns.amount && (columns.debit || columns.credit))
        throwProblem(ProblemCode::mappingInvalid,
                     "The mapping needs either an Amount column or Debit and Credit columns, not both.");
    if (columns.direction && (mapping.outWords.empty() || mapping.inWords.empty()))
        throwProblem(ProblemCode::mappingInvalid,
                     "The Direction column needs the words that mean money out and money in.");
    // An empty pattern skips this check. The letters are matched by case, so "dd.MM.yyyy" passes
    // and "dd.mm.yyyy" fails for want of 'M'.
    if (!mapping.datePattern.empty()) {
        const std::string_view pattern = mapping.datePattern;
        if (pattern.find('d') == std::string_view::npos || pattern.find('M') == std::string_view::npos ||
            pattern.find('y') == std::string_view::npos)
            throwProblem(ProblemCode::mappingInvalid, "The date pattern \"" + mapping.datePattern +
                                                          "\" needs a day (d), a month (M) and a year (y).");
    }
    // Skip rules read cells as well, so their columns count toward the width that the first record
    // must have; zero-based column 4 makes `widest` at least 5.
    for (const CSVSkipRule &rule : mapping.skip)
        columns.widest = std::max(columns.widest, rule.column + 1);
    return columns;
}

// A missing role or a short record gives an empty cell instead of an error, so later rows narrower
// than the first read as blank.
std::string_view cellOf(const CSVRecord &record, std::optional<size_t> column)
{
    if (!column || *column >= record.size())
        return {};
    return OstrelText::trimmed(record[*column]);
}

// Both sides are lowered before comparing, so "DEBIT" matches a listed "Debit"; callers pass cells
// already trimmed by cellOf.
bool isWordOf(std::string_view cell, const std::vector<std::string> &words)
{
    const std::string lower = OstrelText::lower(cell);
    return std::ranges::any_of(words,
                               [&](const std::string &word) { return OstrelText::lower(word) == lower; });
}

// Records one at a time, split at the delimiter with or without quotes.
class RecordSource {
public:
    // Both the tokenizer and the line walker are built over the same text; `m_quoted` decides
    // which one `next` uses.
    RecordSource(std::string_view text, const CSVMapping &mapping)
        : m_text(text), m_delimiter(mapping.delimiter), m_quoted(mapping.quoting == CSVQuoting::standard),
          m_tokenizer(text, mapping.delimiter), m_lines(text)
    {
    }

    // With standard quoting the tokenizer splits records, and when it stops, a fault it reports
    // becomes an invalid-file error rather than a quiet end. Without quoting each line is one
    // record, and lines that are blank after trimming are passed over.
    bool next(CSVRecord &record)
    {
        if (m_quoted) {
            if (m_tokenizer.next(record))
                return true;
            if (m_tokenizer.fault())
                throwInvalid(std::string(CSVStatement::message(*m_tokenizer.fault())));
            return false;
        }
        while (const std::optional<std::string_view> line = m_lines.next()) {
            if (OstrelText::trimmed(*line).empty())
                continue;
            record.clear();
            size_t start = 0;
            // Every delimiter ends a field, so "a;b;" gives "a", "b" and an empty third field. At
            // the last field `end` is npos, and substr clamps the oversized length to the rest of
            // the line.
            while (true) {
                const size_t end = line->find(m_delimiter, start);
                record.append(CSVStatement::unquotedField(line->substr(start, end - start)));
                record.closeField();
                if (end == std::string_view::npos)
                    break;
                start = end + 1;
            }
            return true;
        }
        return false;
    }

private:
    std::string_view m_text;
    char m_delimiter;
    bool m_quoted;
    CSVStatement::Tokenizer m_tokenizer;
    OstrelText::LineWalker m_lines;
};

// Only an exact match of the trimmed, lowered text counts, so "Closing balance" matches while
// "Closing balance 31 Jan" does not.
bool isWholePhrase(std::string_view text)
{
    static constexpr std::array<std::string_view, 6> phrases{
        "opening balance", "beginning balance", "balance brought forward",
        "closing balance", "ending balance",    "balance carried forward"};
    return std::ranges::find(phrases, OstrelText::lower(OstrelText::trimmed(text))) != phrases.end();
}

// 16777197 as "16,777,197".
std::string grouped(size_t count)
{
    // Commas go in from the right; each insertion lies after the positions still to be visited, so
    // those stay valid. A count of three digits or fewer stays as it is.
    std::string digits = std::to_string(count);
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

// Joins with commas and " and " before the last: "4", "4 and 9", "4, 9 and 12".
std::string rowList(const std::vector<int64_t> &numbers)
{
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += i + 1 == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

// Rows of one kind left out: how many, and the first few by number.
struct Skipped {
    // `count` counts every row noted, while `first` keeps no more than the first three numbers for
    // the warning.
    size_t count = 0;
    std::vector<int64_t> first;

    void note(int64_t recordNumber)
    {
        if (first.size() < 3)
            first.push_back(recordNumber);
        ++count;
    }
};

// One account's rows as they are read, with what checks them against the balance column.
struct AccountRows {
    // The currency stays empty until a row carries one. `recordNumbers` and `balances` hold one
    // entry for each row in `statement.rows`, in the same order, as checkRunningBalances needs
    // them.
    Statement statement{.currency = ""};
    std::vector<int64_t> recordNumbers;
    std::vector<std::optional<int64_t>> balances;
};

}  // namespace

namespace CSVStatement {

// Runs the same checks that parseMapped runs first, so a mapping can be refused before any text is
// read.
void checkMapping(const CSVMapping &mapping)
{
    checkedColumns(mapping);
}

// Passes the preamble lines, reads the first record as header or row, checks its width, then reads
// each record in turn: skip rules, description, date, account, balance lines, amount, direction
// and sign. Rows go to their account, and each account with rows becomes a statement carrying the
// shared warnings.
std::vector<Statement> parseMapped(std::string_view text, const CSVMapping &mapping)
{
    const RoleColumns columns = checkedColumns(mapping);
    const std::chrono::year_month_day today = OstrelValue::today();

    // The lines above the header are passed over whole, so their records are never split.
    std::string_view body = withoutByteOrderMark(text);
    {
        OstrelText::LineWalker walker(body);
        size_t passed = 0;
        while (passed < mapping.linesBeforeHeader && walker.next())
            ++passed;
        const std::optional<std::string_view> line =
            passed == mapping.linesBeforeHeader ? walker.next() : std::nullopt;
        // The file must have one more line beyond the lines passed over; running out before that,
        // or exactly at it, is refused.
        if (!line)
            throwProblem(ProblemCode::mappingInvalid, "The mapping passes over " +
                                                          std::to_string(mapping.linesBeforeHeader) +
                                                          " lines, but the file has no records below them.");
        // Both views point into the same buffer, so the pointer difference is the offset of the
        // first line below the preamble.
        body = body.substr(static_cast<size_t>(line->data() - body.data()));
    }

    RecordSource source(body, mapping);
    CSVRecord record;
    // Record numbers go on from the lines passed over: with two such lines the first record is
    // number 3.
    int64_t recordNumber = static_cast<int64_t>(mapping.linesBeforeHeader);
    if (!source.next(record))
        throwInvalid("The file has no records to read.");
    ++recordNumber;
    // Only the first record is held to the mapping's width; later short records read blank cells
    // through cellOf.
    if (record.size() < columns.widest)
        throwProblem(ProblemCode::mappingInvalid,
                     "The mapping reads column " + std::to_string(columns.widest) + ", but the file's " +
                         (mapping.hasHeader ? "header has " : "first record has ") + "only " +
                         std::to_string(record.size()) + (record.size() == 1 ? " column." : " columns."));
    // Without a header the record already read is handled as the first row, so the loop must not
    // read another or count it twice.
    bool pending = !mapping.hasHeader;  // the first record is a row

    // The first entry takes rows before any account name appears, and the first account name also
    // lands in it; a new entry is added only from the second distinct name on, so entry i belongs
    // to accountNames[i].
    std::vector<AccountRows> accounts(1);
    std::vector<std::string> accountNames;
    size_t current = 0;
    Skipped invalid;
    std::vector<size_t> skippedByRule(mapping.skip.size());
    std::string description;
    while (pending || source.next(record)) {
        if (!pending)
            ++recordNumber;
        pending = false;

        // The first rule whose column holds its text, compared trimmed and without case, skips the
        // record; such records are not counted as invalid.
        const auto rule = std::ranges::find_if(mapping.skip, [&](const CSVSkipRule &skip) {
            const std::string_view cell = cellOf(record, skip.column);
            return OstrelText::lower(cell) == OstrelText::lower(OstrelText::trimmed(skip.text));
        });
        if (rule != mapping.skip.end()) {
            ++skippedByRule[static_cast<size_t>(rule - mapping.skip.begin())];
            continue;
        }

        description.clear();
        // Description columns join in mapping order, and blank ones are dropped: "Shop", "",
        // "Card" gives "Shop - Card".
        for (size_t column : columns.descriptions) {
            const std::string_view part = cellOf(record, column);
            if (part.empty())
                continue;
            if (!description.empty())
                description += " - ";
            description += part;
        }

        const std::string_view dateCell = cellOf(record, columns.date);
        // An unreadable date is not refused yet, because an undated record may still be a balance
        // line.
        std::optional<std::string> date = mappedDate(dateCell, mapping, today);

        const std::string_view account = cellOf(record, columns.account);
        // Names A, B, A give entries 0, 1 and then 0 again; a record with an empty account cell
        // stays with the account of the record before it.
        if (!account.empty() && (accountNames.empty() || accountNames[current] != account)) {
            const auto known = std::ranges::find(accountNames, account);
            current = static_cast<size_t>(known - accountNames.begin());
            if (known == accountNames.end()) {
                accountNames.emplace_back(account);
                if (accountNames.size() > accounts.size())
                    accounts.emplace_back();
            }
        }
        AccountRows &rows = accounts[current];

        // An opening or closing balance line in place of a row.
        {
            std::string joined;
            // With no description the raw cells joined by spaces are searched for a balance phrase
            // instead.
            if (description.empty()) {
                for (size_t i = 0; i < record.size(); ++i)
                    joined.append(i ? " " : "").append(record[i]);
            }
            const std::string_view text = description.empty() ? std::string_view(joined) : description;
            // An undated record that begins with a balance phrase, or a dated one that is nothing else.
            CSVReading::BalanceLine line = CSVReading::balanceLineInAnyLanguage(text, !date);
            // When the any-language check finds nothing, the opening and closing text checks still
            // count for an undated record, or for a dated one whose text is exactly one of the
            // listed phrases.
            if (line == CSVReading::BalanceLine::none) {
                const bool opening = CSVStatement::isOpeningBalanceText(text);
                const bool closing = !opening && CSVStatement::isClosingBalanceText(text);
                if ((opening || closing) && (!date || isWholePhrase(text)))
                    line = opening ? CSVReading::BalanceLine::opening : CSVReading::BalanceLine::closing;
            }
            if (line != CSVReading::BalanceLine::none) {
                // The balance column is preferred and the amount column is the fallback. A later
                // balance line of the same kind replaces an earlier one, even with no value.
                std::optional<int64_t> value = mappedAmount(cellOf(record, columns.balance), mapping.decimal);
                if (!value)
                    value = mappedAmount(cellOf(record, columns.amount), mapping.decimal);
                (line == CSVReading::BalanceLine::opening ? rows.statement.opening : rows.statement.closing) =
                    value;
                continue;
            }
        }

        std::optional<int64_t> amount;
        // `single` marks an amount from one column; debit and credit cells carry their own
        // direction.
        bool single = true;
        if (columns.amount) {
            amount = mappedAmount(cellOf(record, columns.amount), mapping.decimal);
        } else {
            const std::string_view debitCell = cellOf(record, columns.debit);
            const std::string_view creditCell = cellOf(record, columns.credit);
            single = false;
            // A blank cell counts as zero, and both blank leaves no amount, so the row is invalid.
            // Magnitudes make signs in the cells irrelevant: debit "-12.50" with a blank credit
            // gives 0 - 1250 = -1250 cents.
            if (!debitCell.empty() || !creditCell.empty()) {
                const auto debit =
                    debitCell.empty() ? std::optional<int64_t>(0) : mappedAmount(debitCell, mapping.decimal);
                const auto credit = creditCell.empty() ? std::optional<int64_t>(0)
                                                       : mappedAmount(creditCell, mapping.decimal);
                const auto debitSize = debit ? OstrelChecked::magnitude(*debit) : std::nullopt;
                const auto creditSize = credit ? OstrelChecked::magnitude(*credit) : std::nullopt;
                if (debitSize && creditSize)
                    amount = OstrelChecked::subtract(*creditSize, *debitSize);
            }
        }
        // A direction word signs the single amount; debit and credit columns say it themselves.
        bool directed = false;
        if (amount && single && columns.direction) {
            const std::string_view word = cellOf(record, columns.direction);
            // A word in neither list leaves the amount as read; a word in both lists counts as
            // money out.
            if (isWordOf(word, mapping.outWords) || isWordOf(word, mapping.inWords)) {
                directed = true;
                amount = OstrelChecked::magnitude(*amount);
                if (amount && isWordOf(word, mapping.outWords))
                    amount = -*amount;
            }
        }
        // Inverted flips every amount; card flips only single-column amounts that no direction
        // word has already signed.
        if (amount &&
            (mapping.sign == CSVSign::inverted || (mapping.sign == CSVSign::card && single && !directed)))
            amount = OstrelChecked::negate(*amount);

        if (!date || !amount) {
            invalid.note(recordNumber);
            continue;
        }

        // Currency cells are upper-cased; a second, different currency within one account throws,
        // and rows without one leave the statement's currency as it is.
        const std::string currency = OstrelText::upper(cellOf(record, columns.currency));
        if (!currency.empty()) {
            if (rows.statement.currency.empty())
                rows.statement.currency = currency;
            else if (rows.statement.currency != currency)
                throwInvalid("CSV contains multiple currencies.");
        }
        std::string payee(cellOf(record, columns.payee));
        std::string text = !description.empty() ? description
                           : !payee.empty()     ? payee
                                                : std::string("Transaction");
        rows.statement.rows.emplace_back(std::move(*date), std::move(text), *amount,
                                         std::string(cellOf(record, columns.reference)));
        rows.statement.rows.back().payee = std::move(payee);
        rows.recordNumbers.push_back(recordNumber);
        // A missing or unreadable balance cell stores nullopt, keeping this vector in step with
        // the rows.
        rows.balances.push_back(mappedAmount(cellOf(record, columns.balance), mapping.decimal));
    }

    std::vector<std::string> warnings;
    // The warnings are built once and copied into every account's statement.
    for (size_t i = 0; i < mapping.skip.size(); ++i) {
        const size_t count = skippedByRule[i];
        if (count == 0)
            continue;
        warnings.push_back((count == 1 ? std::string("1 record was") : grouped(count) + " records were") +
                           " skipped because column " + std::to_string(mapping.skip[i].column + 1) +
                           " holds \"" + mapping.skip[i].text + "\".");
    }
    if (invalid.count == 1)
        warnings.push_back("CSV row " + std::to_string(invalid.first[0]) +
                           " skipped because its date or amount is invalid.");
    else if (invalid.count > 1)
        warnings.push_back(grouped(invalid.count) +
                           " rows were skipped because their date or amount is invalid, the first at rows " +
                           rowList(invalid.first) + ".");

    std::vector<Statement> statements;
    // Accounts that got no rows are dropped. Only the first entry can lack a name, when no account
    // cell was ever filled.
    for (size_t i = 0; i < accounts.size(); ++i) {
        AccountRows &rows = accounts[i];
        if (rows.statement.rows.empty())
            continue;
        if (i < accountNames.size())
            rows.statement.account = accountNames[i];
        rows.statement.warnings = warnings;
        if (accounts.size() > 1)
            rows.statement.warnings.push_back(
                "The CSV holds " + std::to_string(accounts.size()) +
                " accounts in its account column, each read as a statement of its own.");
        // Each account's rows are checked against its own balance column, using the record numbers
        // kept beside them.
        CSVReading::checkRunningBalances(rows.statement, rows.recordNumbers, rows.balances);
        statements.push_back(std::move(rows.statement));
    }
    // Skip rules, balance lines and invalid rows can leave no row at all; that is refused.
    if (statements.empty())
        throwInvalid("No valid transactions were found in the CSV.");
    return statements;
}

}  // namespace CSVStatement
