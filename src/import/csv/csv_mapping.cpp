/*
 * Turns a user-chosen column mapping into parsed statement data, and guesses such a mapping from
 * raw CSV text. The decoding, line-skipping, record-splitting and cell-reading helpers (dates by
 * pattern or order, amounts by decimal style) are used by both paths. guessedMapping first looks
 * for a header that the column tables recognise, in any language. Failing that, it picks the
 * delimiter whose records most often share a width. It then counts the dates, amounts and text in
 * each column of a sample of up to 50 records to choose the date order, the roles and the decimal
 * style.
 */
#include "import/csv/csv_mapping.h"

#include <algorithm>
#include <array>

#include "import/csv/csv_statement.h"
#include "import/csv/csv_tables.h"
#include "import/csv/csv_tokenizer.h"
#include "model/ostrel_error.h"
#include "values/ascii.h"
#include "values/code_pages.h"
#include "values/date_evidence.h"
#include "values/ostrel_value.h"
#include "values/text.h"
#include "values/windows1252.h"

namespace {

// Indexed by the CSVRole value, so this order must match the enum's order for roleName and
// roleFromName to agree.
constexpr std::array<std::string_view, 12> roleNames{"ignored",   "date",    "description", "payee",
                                                     "reference", "amount",  "debit",       "credit",
                                                     "direction", "balance", "account",     "currency"};

// Lower-case three-letter prefixes; the index plus one is the month number.
constexpr std::array<std::string_view, 12> monthNames{"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads `count` digits (or, with `upTo`, 1 to `count`) at `at`.
std::optional<int> digitsAt(std::string_view text, size_t &at, size_t count, bool upTo)
{
    // At most `count` digits are read, so a two-digit field in "123" reads 12 and leaves `at` on
    // the 3. `at` is advanced even when the result is nullopt.
    size_t taken = 0;
    int value = 0;
    while (taken < count && at < text.size() && isDigit(text[at])) {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++taken;
    }
    // With upTo, "7/3" and count 2 reads one digit and gives 7; without it the same input fails
    // because only one digit was taken.
    if (taken == count || (upTo && taken > 0))
        return value;
    return std::nullopt;
}

int fullYear(int twoDigits, const std::chrono::year_month_day &today)
{
    // Within ten years ahead of today, else the century before.
    const int now = static_cast<int>(today.year());
    const int century = now / 100 * 100;
    const int year = century + twoDigits;
    // With today in 2024 the limit is 2034, so 30 becomes 2030 and 40 becomes 1940.
    return year > now + 10 ? year - 100 : year;
}

// The date at the start of `cell` by a pattern of d, M and y runs; `rest` is what follows it.
std::optional<std::string> dateByPattern(std::string_view cell, std::string_view pattern,
                                         const std::chrono::year_month_day &today, std::string_view &rest)
{
    std::optional<int> day, month, year;
    size_t at = 0;
    // Each pass consumes one run of equal letters, so "dd.MM.yyyy" is read as dd, ".", MM, ".",
    // yyyy.
    for (size_t p = 0; p < pattern.size();) {
        const char letter = pattern[p];
        size_t run = 1;
        while (p + run < pattern.size() && pattern[p + run] == letter)
            ++run;
        p += run;
        if (letter == 'd') {
            // A single d accepts one or two digits; dd needs exactly two.
            day = digitsAt(cell, at, 2, run == 1);
            if (!day)
                return std::nullopt;
        } else if (letter == 'M' && run >= 3) {
            size_t end = at;
            while (end < cell.size() && OstrelASCII::isLetter(cell[end]))
                ++end;
            // Only the first three letters are compared, so "March", "mar" and "MAR" all give 3,
            // but a word shorter than three letters is rejected.
            const std::string word = OstrelASCII::lowered(cell.substr(at, end - at));
            if (word.size() < 3)
                return std::nullopt;
            const auto found = std::ranges::find(monthNames, std::string_view(word).substr(0, 3));
            if (found == monthNames.end())
                return std::nullopt;
            month = static_cast<int>(found - monthNames.begin()) + 1;
            at = end;
        } else if (letter == 'M') {
            month = digitsAt(cell, at, 2, run == 1);
            if (!month)
                return std::nullopt;
        } else if (letter == 'y') {
            // y or yy reads two digits and widens them with fullYear; three or more y letters read
            // exactly four digits.
            year = digitsAt(cell, at, run <= 2 ? 2 : 4, false);
            if (!year)
                return std::nullopt;
            if (run <= 2)
                year = fullYear(*year, today);
        } else {
            // Any other pattern character is a literal that must appear once per repetition in the
            // run.
            for (size_t k = 0; k < run; ++k) {
                if (letter == ' ') {
                    // A space in the pattern stands for any run of white space.
                    if (at >= cell.size() || cell[at] != ' ')
                        return std::nullopt;
                    while (at < cell.size() && cell[at] == ' ')
                        ++at;
                } else if (at < cell.size() && cell[at] == letter) {
                    ++at;
                } else {
                    return std::nullopt;
                }
            }
        }
    }
    rest = cell.substr(at);
    // Parts the pattern never named stay empty and are passed to isoDate as such.
    return OstrelValue::isoDate(year, month, day);
}

// Year, month and day as three runs of digits, or eight digits together.
std::optional<std::string> yearFirstDate(std::string_view cell, std::string_view &rest)
{
    size_t at = 0;
    std::array<int, 3> parts{};
    // "20240315" takes this branch as 2024, 03, 15, with rest empty.
    if (cell.size() >= 8 && std::all_of(cell.begin(), cell.begin() + 8, isDigit)) {
        parts = {std::stoi(std::string(cell.substr(0, 4))), std::stoi(std::string(cell.substr(4, 2))),
                 std::stoi(std::string(cell.substr(6, 2)))};
        at = 8;
    } else {
        for (size_t i = 0; i < 3; ++i) {
            if (i > 0) {
                // Each gap may use any of the three separators, and they need not match, so
                // "2024-03/15" is read.
                if (at >= cell.size() || !(cell[at] == '-' || cell[at] == '/' || cell[at] == '.'))
                    return std::nullopt;
                ++at;
            }
            // The year needs exactly four digits; month and day take one or two, so "2024-3-5" is
            // read as 2024, 3, 5.
            const std::optional<int> value = digitsAt(cell, at, i == 0 ? 4 : 2, i > 0);
            if (!value)
                return std::nullopt;
            parts[i] = *value;
        }
    }
    rest = cell.substr(at);
    return OstrelValue::isoDate(parts[0], parts[1], parts[2]);
}

// Text after a date that a reading without times still accepts: nothing, or a time of day
// (and a zone) after white space or a T.
bool isNothingOrTime(std::string_view rest, bool ignoreTime)
{
    rest = OstrelText::trimmed(rest);
    // With ignoreTime set, any trailing text is accepted; without it, only white space may follow
    // the date.
    return rest.empty() || ignoreTime;
}

// Cuts a cell at the separators where a time of day may begin, longest first.
template <typename Read>
std::optional<std::string> withoutTime(std::string_view cell, bool ignoreTime, Read read)
{
    if (std::optional<std::string> date = read(cell))
        return date;
    if (!ignoreTime)
        return std::nullopt;
    // Scanning from the end makes the longest prefix before a space or T the first one tried, so
    // "15.03.2024 10:30" is retried as "15.03.2024".
    for (size_t end = cell.size(); end > 0; --end) {
        if (cell[end - 1] != ' ' && cell[end - 1] != 'T')
            continue;
        if (std::optional<std::string> date = read(OstrelText::trimmed(cell.substr(0, end - 1))))
            return date;
    }
    return std::nullopt;
}

std::string_view afterLines(std::string_view text, size_t lines)
{
    text = CSVStatement::withoutByteOrderMark(text);
    // Zero lines skips nothing beyond the byte order mark.
    if (lines == 0)
        return text;
    OstrelText::LineWalker walker(text);
    for (size_t i = 0; i < lines; ++i) {
        // Fewer lines than requested gives an empty view, and so does having no line after the
        // skipped ones.
        if (!walker.next())
            return {};
    }
    // The line after the skipped ones starts where the walker gives it.
    const std::optional<std::string_view> next = walker.next();
    if (!next)
        return {};
    // The offset of the walker's view into `text` turns the next line back into a suffix of the
    // whole text, so quoted fields spanning lines stay intact.
    return text.substr(static_cast<size_t>(next->data() - text.data()));
}

bool looksLikeAmount(std::string_view cell)
{
    // A digit is required so that cells such as a lone sign, which parseAmount might accept, are
    // not counted as amounts.
    return !cell.empty() && std::ranges::any_of(cell, isDigit) && OstrelValue::parseAmount(cell).has_value();
}

}  // namespace

std::string_view roleName(CSVRole role)
{
    // Assumes role is one of the twelve listed values.
    return roleNames[static_cast<size_t>(role)];
}

std::optional<CSVRole> roleFromName(std::string_view name)
{
    // Exact, case-sensitive match against the stored names.
    const auto found = std::ranges::find(roleNames, name);
    if (found == roleNames.end())
        return std::nullopt;
    return static_cast<CSVRole>(found - roleNames.begin());
}

namespace CSVStatement {

std::string decodedForMapping(std::string_view bytes, const std::string &encoding)
{
    // With no encoding named, valid UTF-8 is kept as it is and anything else is tried as
    // Windows-1252; the request fails only if both readings fail.
    if (encoding.empty()) {
        if (OstrelText::isValidUTF8(bytes))
            return std::string(bytes);
        if (std::optional<std::string> text = OstrelWindows1252::decode(bytes))
            return std::move(*text);
        throwProblem(ProblemCode::unsupportedEncoding, "Unsupported text encoding.");
    }
    // A named encoding must be known, and the bytes must decode in it; either failure throws
    // unsupportedEncoding.
    if (!OstrelCodePage::isKnownEncoding(encoding))
        throwProblem(ProblemCode::unsupportedEncoding,
                     "The encoding \"" + encoding + "\" is not one Ostrel can read.");
    std::optional<std::string> text = OstrelCodePage::decode(bytes, encoding.c_str());
    if (!text)
        throwProblem(ProblemCode::unsupportedEncoding, "The file is not written in " + encoding + ".");
    return std::move(*text);
}

std::vector<Statement> parseMappedBytes(std::string_view bytes, const CSVMapping &mapping)
{
    const std::string text = decodedForMapping(bytes, mapping.encoding);
    return parseMapped(text, mapping);
}

std::string_view unquotedField(std::string_view field)
{
    const std::string_view trimmed = OstrelText::trimmed(field);
    // One pair of surrounding quotes is removed from the trimmed field; doubled quotes inside are
    // left as they are.
    if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"')
        return trimmed.substr(1, trimmed.size() - 2);
    // An unquoted field is returned untrimmed, with its surrounding white space kept.
    return field;
}

std::vector<std::vector<std::string>> mappedRecords(std::string_view text, const CSVMapping &mapping,
                                                    size_t limit)
{
    std::vector<std::vector<std::string>> result;
    text = afterLines(text, mapping.linesBeforeHeader);
    // Standard quoting goes through the tokenizer; any other quoting splits each line on the
    // delimiter with no quote handling across delimiters.
    if (mapping.quoting == CSVQuoting::standard) {
        Tokenizer tokenizer(text, mapping.delimiter);
        CSVRecord record;
        while (result.size() < limit && tokenizer.next(record))
            result.push_back(record.fields());
        return result;
    }
    OstrelText::LineWalker walker(text);
    while (const std::optional<std::string_view> next = walker.next()) {
        const std::string_view line = *next;
        // `limit` counts records, not lines; blank lines are skipped and do not count.
        if (result.size() >= limit)
            break;
        if (OstrelText::trimmed(line).empty())
            continue;
        std::vector<std::string> fields;
        size_t start = 0;
        while (true) {
            // The last field runs to npos, so "a;b;" yields three fields, the last of them empty.
            const size_t end = line.find(mapping.delimiter, start);
            fields.emplace_back(unquotedField(line.substr(start, end - start)));
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
        result.push_back(std::move(fields));
    }
    return result;
}

std::optional<std::string> mappedDate(std::string_view cell, const CSVMapping &mapping,
                                      const std::chrono::year_month_day &today)
{
    cell = OstrelText::trimmed(cell);
    if (cell.empty())
        return std::nullopt;
    // A pattern takes precedence over dateOrder; text after the date is allowed only as described
    // for isNothingOrTime.
    if (!mapping.datePattern.empty()) {
        std::string_view rest;
        std::optional<std::string> date = dateByPattern(cell, mapping.datePattern, today, rest);
        if (date && !isNothingOrTime(rest, mapping.ignoreTime))
            return std::nullopt;
        return date;
    }
    if (mapping.dateOrder == CSVDateOrder::yearFirst) {
        std::string_view rest;
        std::optional<std::string> date = yearFirstDate(cell, rest);
        if (date && !isNothingOrTime(rest, mapping.ignoreTime))
            return std::nullopt;
        return date;
    }
    // Every order other than yearFirst and dayFirst is read month first.
    const DateOrder order =
        mapping.dateOrder == CSVDateOrder::dayFirst ? DateOrder::dayFirst : DateOrder::monthFirst;
    return withoutTime(cell, mapping.ignoreTime,
                       [&](std::string_view text) { return OstrelValue::normalizeDate(text, order, today); });
}

std::optional<int64_t> mappedAmount(std::string_view cell, CSVDecimal decimal)
{
    cell = OstrelText::trimmed(cell);
    // Empty cells and automatic mode go straight to parseAmount without any clean-up.
    if (cell.empty() || decimal == CSVDecimal::automatic)
        return OstrelValue::parseAmount(cell);
    // Group separators go, and the chosen decimal separator becomes a point.
    std::string plain;
    plain.reserve(cell.size());
    // With comma as the decimal separator, points group thousands; in any other mode commas do.
    const char grouping = decimal == CSVDecimal::comma ? '.' : ',';
    for (size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        // Apostrophes always group, and so does a space that follows a digit; a leading space is
        // kept.
        if (c == grouping || c == '\'' || (c == ' ' && i > 0 && isDigit(cell[i - 1])))
            continue;
        if (cell.substr(i).starts_with("\xC2\xA0") || cell.substr(i).starts_with("\xE2\x80\xAF")) {
            // The loop's own increment adds one more, skipping the whole two-byte no-break space
            // or the three-byte narrow no-break space.
            i += cell[i] == '\xC2' ? 1 : 2;
            continue;
        }
        // In comma mode "1.234,56" becomes "1234.56"; in point mode "1,234.56" becomes "1234.56".
        plain.push_back(decimal == CSVDecimal::comma && c == ',' ? '.' : c);
    }
    return OstrelValue::parseAmount(plain);
}

std::optional<CSVMapping> guessedMapping(std::string_view text)
{
    text = withoutByteOrderMark(text);
    CSVMapping mapping;
    const std::chrono::year_month_day today = OstrelValue::today();

    // A header the readings know: its columns by the tables of every language.
    std::optional<CSVColumns> known;
    // The predicate overwrites `known` on every record it is given, so `known` holds the columns
    // of the last record tested.
    std::optional<HeadedRecords> headed = recordsUnderHeader(text, [&known](const CSVRecord &record) {
        CSVColumns columns = CSVStatement::columns(record, RowText::payeeAndPurpose);
        // The fallback is used only when the standard reading lacks a date or every money column;
        // its result then replaces the standard one entirely.
        if (!columns.date || !(columns.amount || columns.debit || columns.credit)) {
            // Names in other languages.
            CSVColumns folded;
            for (size_t i = 0; i < record.size(); ++i) {
                const std::string key = foldedKey(record[i]);
                for (const CSVTables::HeaderSynonym &synonym : CSVTables::lenientSynonyms) {
                    // The first synonym whose folded key matches decides the cell's kind; later
                    // synonyms for the same cell are not checked.
                    if (foldedKey(synonym.key) != key)
                        continue;
                    using enum CSVTables::ColumnKind;
                    // Kinds not listed here, including any that none of the other branches name,
                    // fall to payee.
                    std::optional<size_t> CSVColumns::*field =
                        synonym.kind == date || synonym.kind == valueDate ? &CSVColumns::date
                        : synonym.kind == description || synonym.kind == postingType ||
                                synonym.kind == purpose
                            ? &CSVColumns::description
                        : synonym.kind == reference ? &CSVColumns::reference
                        : synonym.kind == amount    ? &CSVColumns::amount
                        : synonym.kind == debit     ? &CSVColumns::debit
                        : synonym.kind == credit    ? &CSVColumns::credit
                        : synonym.kind == balance   ? &CSVColumns::balance
                        : synonym.kind == account   ? &CSVColumns::account
                        : synonym.kind == currency  ? &CSVColumns::currency
                                                    : &CSVColumns::payee;
                    // The first column found for a field keeps it, so a second date-like column
                    // does not displace the first.
                    if (!(folded.*field))
                        folded.*field = i;
                    break;
                }
            }
            columns = folded;
        }
        known = columns;
        return columns.date && (columns.amount || columns.debit || columns.credit);
    });

    std::vector<std::vector<std::string>> sample;
    if (headed) {
        const CSVRecord &header = headed->records[headed->headerIndex];
        // The delimiter is the one that splits the header as found.
        for (char delimiter : delimiters) {
            Tokenizer tokenizer(text, delimiter);
            CSVRecord record;
            size_t index = 0;
            bool same = false;
            // The whole text is tokenized up to the header's record index, so quoted fields
            // spanning lines count as one record here.
            while (index <= headed->headerIndex && tokenizer.next(record)) {
                same = index == headed->headerIndex && record == header;
                ++index;
            }
            // The first delimiter that reproduces the header wins; if none does, the mapping's
            // default delimiter stays.
            if (same) {
                mapping.delimiter = delimiter;
                break;
            }
        }
        // The lines above the header: those before the first line that splits as the header does.
        OstrelText::LineWalker walker(text);
        for (size_t line = 0; const std::optional<std::string_view> current = walker.next(); ++line) {
            Tokenizer tokenizer(*current, mapping.delimiter);
            CSVRecord record;
            // Only the first record of each single line is compared, giving the count of physical
            // lines above the header.
            if (tokenizer.next(record) && record == header) {
                mapping.linesBeforeHeader = line;
                break;
            }
        }
        mapping.roles.assign(header.size(), CSVRole::ignored);
        const auto give = [&](std::optional<size_t> column, CSVRole role) {
            // A column takes only its first role, so the order of the calls below sets precedence:
            // date over amount, and posting type over description and purpose.
            if (column && *column < mapping.roles.size() && mapping.roles[*column] == CSVRole::ignored)
                mapping.roles[*column] = role;
        };
        give(known->date, CSVRole::date);
        give(known->amount, CSVRole::amount);
        give(known->debit, CSVRole::debit);
        give(known->credit, CSVRole::credit);
        give(known->balance, CSVRole::balance);
        give(known->postingType, CSVRole::description);
        give(known->description, CSVRole::description);
        give(known->purpose, CSVRole::description);
        give(known->payee, CSVRole::payee);
        give(known->reference, CSVRole::reference);
        give(known->account, CSVRole::account);
        give(known->currency, CSVRole::currency);
        // At most 50 records after the header become the sample.
        for (size_t i = headed->headerIndex + 1; i < headed->records.size() && sample.size() < 50; ++i)
            sample.push_back(headed->records[i].fields());
    } else {
        // No header the tables know: the delimiter whose records have the same width most often.
        size_t bestScore = 0;
        for (char delimiter : delimiters) {
            CSVMapping trial;
            trial.delimiter = delimiter;
            // Each candidate delimiter reads up to 50 records; one whose first record has fewer
            // than two fields is skipped.
            std::vector<std::vector<std::string>> records = mappedRecords(text, trial, 50);
            if (records.empty() || records.front().size() < 2)
                continue;
            // The last record's width is the table's width; for example, 48 of 50 records with
            // that width score 48. Only a strictly higher score replaces the current choice, so on
            // a tie the delimiter tried first wins.
            const size_t width = records.back().size();
            const auto score = static_cast<size_t>(
                std::ranges::count_if(records, [&](const auto &r) { return r.size() == width; }));
            if (score > bestScore) {
                bestScore = score;
                mapping.delimiter = delimiter;
                sample = std::move(records);
            }
        }
        if (sample.empty())
            return std::nullopt;
        // Records above the table (a title, an account line) are narrower than it.
        const size_t width = sample.back().size();
        size_t first = 0;
        // Leading records narrower or wider than the last one are taken as lines above the table
        // and dropped from the sample.
        while (first < sample.size() && sample[first].size() != width)
            ++first;
        mapping.linesBeforeHeader = first;
        sample.erase(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(first));
        mapping.roles.assign(width, CSVRole::ignored);
    }

    // The date order the sample proves, and per column what most of its cells are.
    const size_t width = mapping.roles.size();
    std::vector<size_t> dates(width), amounts(width), texts(width);
    bool dayFirst = false, monthFirst = false, yearFirst = false;
    for (size_t r = 0; r < sample.size(); ++r) {
        for (size_t c = 0; c < std::min(width, sample[r].size()); ++c) {
            const std::string_view cell = OstrelText::trimmed(sample[r][c]);
            if (cell.empty())
                continue;
            const OstrelDateEvidence::DateShape shape = OstrelDateEvidence::dateShape(cell);
            dayFirst = dayFirst || shape == OstrelDateEvidence::DateShape::dayFirst;
            monthFirst = monthFirst || shape == OstrelDateEvidence::DateShape::monthFirst;
            // A cell counts as a date if either order reads it; otherwise as an amount, and
            // failing both as text.
            if (OstrelValue::normalizeDate(cell, DateOrder::dayFirst, today) ||
                OstrelValue::normalizeDate(cell, DateOrder::monthFirst, today)) {
                ++dates[c];
                // A date cell starting with four digits is evidence for year first.
                yearFirst =
                    yearFirst || (cell.size() >= 4 && std::all_of(cell.begin(), cell.begin() + 4, isDigit));
            } else if (looksLikeAmount(cell)) {
                ++amounts[c];
            } else {
                ++texts[c];
            }
        }
    }
    // Year first needs no day-first or month-first evidence, and month first needs no day-first
    // evidence; conflicting evidence or none gives day first.
    mapping.dateOrder = yearFirst && !dayFirst && !monthFirst ? CSVDateOrder::yearFirst
                        : monthFirst && !dayFirst             ? CSVDateOrder::monthFirst
                                                              : CSVDateOrder::dayFirst;
    if (!headed) {
        // A first record of text above dates and amounts is a header the tables do not know.
        mapping.hasHeader = false;
        if (sample.size() > 1) {
            const auto &first = sample.front();
            for (size_t c = 0; c < std::min(width, first.size()); ++c) {
                // A column with more than one date whose first cell is not a date marks the first
                // record as a header.
                if (dates[c] > 1 &&
                    !OstrelValue::normalizeDate(OstrelText::trimmed(first[c]), DateOrder::dayFirst, today) &&
                    !OstrelValue::normalizeDate(OstrelText::trimmed(first[c]), DateOrder::monthFirst, today))
                    mapping.hasHeader = true;
            }
        }
        bool dateGiven = false, amountGiven = false, textGiven = false;
        // Columns are taken left to right; a column whose top kind is already given takes another
        // kind only if that kind ties the top count, and otherwise stays ignored.
        for (size_t c = 0; c < width; ++c) {
            const size_t most = std::max({dates[c], amounts[c], texts[c]});
            if (most == 0)
                continue;
            // Ties go first to dates, then to amounts, then to text.
            if (dates[c] == most && !dateGiven) {
                mapping.roles[c] = CSVRole::date;
                dateGiven = true;
            } else if (amounts[c] == most && !amountGiven) {
                mapping.roles[c] = CSVRole::amount;
                amountGiven = true;
            } else if (texts[c] == most && !textGiven) {
                mapping.roles[c] = CSVRole::description;
                textGiven = true;
            }
        }
    }
    // Decimal commas: a money cell with a comma before its last two digits and no point after.
    for (size_t c = 0; c < width; ++c) {
        const CSVRole role = mapping.roles[c];
        if (role != CSVRole::amount && role != CSVRole::debit && role != CSVRole::credit)
            continue;
        for (const auto &record : sample) {
            // A single sample cell with a decimal comma in any money column is enough to switch
            // the whole mapping to comma mode.
            if (c < record.size() && OstrelDateEvidence::hasDecimalComma(OstrelText::trimmed(record[c]))) {
                mapping.decimal = CSVDecimal::comma;
                break;
            }
        }
    }
    return mapping;
}

}  // namespace CSVStatement
