// The lenient reading of bank CSV exports that the standard reading refuses: header names in
// the languages banks write them, dates with a time of day, and direction columns such as
// Af/Bij or Soll/Haben. It says what it recognised in one warning.

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <unordered_map>

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include "import/csv/csv_reading.h"
#include "import/csv/csv_statement.h"
#include "import/csv/csv_tables.h"
#include "import/csv/csv_tokenizer.h"
#include "model/ostrel_error.h"
#include "values/ascii.h"
#include "values/ostrel_value.h"
#include "values/pattern.h"
#include "values/text.h"

namespace {

// Bank exports have tens of columns; a record far wider is data, and naming its every cell
// would cost the lenient reading seconds on a hostile file.
constexpr size_t widestLenientRecord = 512;
constexpr size_t maxFoldedHeaderBytes = 4096;

// Whether `text` holds a letter of the Latin script: only such text can fold to a known name.
bool hasLatinLetter(const icu::UnicodeString &text)
{
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        UErrorCode status = U_ZERO_ERROR;
        if (u_isalpha(c) && uscript_getScript(c, &status) == USCRIPT_LATIN)
            return true;
        i += U16_LENGTH(c);
    }
    return false;
}

// ICU does not promise that one transliterator serves several threads at once, so each
// thread has its own.
icu::Transliterator *asciiFolding()
{
    thread_local std::unique_ptr<icu::Transliterator> folding = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Any-Latin; Latin-ASCII; Lower", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return folding.get();
}

struct KnownKey {
    CSVTables::ColumnKind kind;
    std::string_view languages;
};

const std::unordered_map<std::string, KnownKey> &knownKeys()
{
    static const std::unordered_map<std::string, KnownKey> table = [] {
        std::unordered_map<std::string, KnownKey> map;
        // A standard name that needed folding (Débit, Amount (EUR)) belongs to no one language.
        for (const CSVTables::HeaderSynonym &synonym : CSVTables::standardSynonyms)
            map.emplace(std::string(synonym.key), KnownKey{synonym.kind, ""});
        for (const CSVTables::HeaderSynonym &synonym : CSVTables::lenientSynonyms)
            map.emplace(CSVStatement::foldedKey(synonym.key), KnownKey{synonym.kind, synonym.languages});
        return map;
    }();
    return table;
}

const CSVTables::DirectionHeader *directionHeader(const std::string &key)
{
    for (const CSVTables::DirectionHeader &header : CSVTables::directionHeaders) {
        if (header.key == key)
            return &header;
    }
    return nullptr;
}

bool isStandardKey(const std::string &key)
{
    return std::ranges::any_of(CSVTables::standardSynonyms, [&key](const CSVTables::HeaderSynonym &synonym) {
        return synonym.key == key;
    });
}

struct LenientHeader {
    CSVColumns columns;
    std::vector<std::string> keys;                    // folded, per cell
    std::vector<std::optional<KnownKey>> recognised;  // per cell that serves a column
};

LenientHeader lenientColumns(const CSVRecord &header)
{
    LenientHeader result;
    result.keys.reserve(header.size());
    result.recognised.resize(header.size());
    const auto &table = knownKeys();
    // Folding text other than ASCII costs ICU's transliteration; a header's names need little,
    // so a record of long non-ASCII cells is searched no further than this.
    size_t foldedBytes = 0;
    bool bookingDateFound = false;
    for (size_t i = 0; i < header.size(); ++i) {
        if (!OstrelText::isASCII(header[i]) && (foldedBytes += header[i].size()) > maxFoldedHeaderBytes) {
            result.keys.emplace_back();
            continue;
        }
        result.keys.push_back(CSVStatement::foldedKey(header[i]));
        const auto found = table.find(result.keys.back());
        if (found == table.end())
            continue;
        const auto field = CSVReading::columnField(found->second.kind);
        // A booking date after a value date is the row's date.
        const bool bookingAfterValueDate =
            found->second.kind == CSVTables::ColumnKind::date && result.columns.date && !bookingDateFound;
        if (!(result.columns.*field) || bookingAfterValueDate) {
            if (bookingAfterValueDate)
                result.recognised[*result.columns.date].reset();
            result.columns.*field = i;
            result.recognised[i] = found->second;
        }
        bookingDateFound = bookingDateFound || found->second.kind == CSVTables::ColumnKind::date;
    }
    return result;
}

// A header cell as the warning names it: one line, white space runs as one space.
std::string shownName(std::string_view cell)
{
    std::string name;
    bool gap = false;
    for (const char c : OstrelText::trimmed(cell)) {
        const bool space = c == ' ' || (c >= '\t' && c <= '\r');
        if (space) {
            gap = true;
            continue;
        }
        if (gap && !name.empty())
            name += ' ';
        gap = false;
        name += c;
    }
    return name;
}

bool hasMoneyHeader(const CSVColumns &columns)
{
    return columns.date && (columns.amount || columns.debit || columns.credit);
}

std::string listed(const std::vector<std::string> &items, std::string_view lastJoin)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? lastJoin : std::string_view(", ");
        text += items[i];
    }
    return text;
}

bool speaks(std::string_view languages, std::string_view code)
{
    return CSVReading::isListedWord(languages, code);
}

// "German column names (Buchungstag, Verwendungszweck, Betrag)": the cells the standard
// reading does not know, under the language most of them share.
std::string columnNamesPart(const CSVRecord &header, const LenientHeader &lenient, std::string_view *language)
{
    std::vector<size_t> cells;
    for (size_t i = 0; i < header.size(); ++i) {
        if (lenient.recognised[i] && !isStandardKey(CSVStatement::headerKey(header[i])))
            cells.push_back(i);
    }
    if (cells.empty())
        return {};
    std::map<std::string_view, int> votes;
    for (size_t i : cells) {
        for (const CSVTables::Language &language : CSVTables::languages) {
            if (speaks(lenient.recognised[i]->languages, language.code))
                ++votes[language.code];
        }
    }
    std::vector<std::string_view> chosen;
    for (size_t i : cells) {
        const CSVTables::Language *best = nullptr;
        for (const CSVTables::Language &language : CSVTables::languages) {
            if (speaks(lenient.recognised[i]->languages, language.code) &&
                (!best || votes[language.code] > votes[best->code]))
                best = &language;
        }
        if (best && std::ranges::find(chosen, best->name) == chosen.end())
            chosen.push_back(best->name);
    }
    if (!chosen.empty() && chosen.front() != "English")
        *language = chosen.front();
    std::vector<std::string> names(chosen.begin(), chosen.end());
    std::vector<std::string> cellTexts;
    for (size_t i : cells)
        cellTexts.push_back(shownName(header[i]));
    const std::string languages = listed(names, " and ");
    return (languages.empty() ? "column names (" : languages + " column names (") + listed(cellTexts, ", ") +
           ")";
}

void addLenientWarning(Statement &statement, std::vector<std::string> parts)
{
    std::erase_if(parts, [](const std::string &part) { return part.empty(); });
    if (parts.empty())
        parts.emplace_back("the CSV layout");
    std::string warning = "Read leniently: ";
    for (size_t i = 0; i < parts.size(); ++i)
        warning += (i > 0 ? "; " : "") + parts[i];
    warning += ".";
    // The date order that the column proved stays the first thing the user reads.
    auto at = statement.warnings.begin();
    if (at != statement.warnings.end() && at->starts_with("CSV dates "))
        ++at;
    statement.warnings.insert(at, warning);
}

std::string datesPart(const CSVReading::Findings &findings)
{
    std::vector<std::string> kinds;
    if (findings.datesWithTimes)
        kinds.emplace_back("dates with a time of day");
    if (findings.datesWithColons)
        kinds.emplace_back("dates written year:month:day");
    return listed(kinds, " and ");
}

std::vector<Statement> readUnderHeader(const CSVReading::RecordWalk &records, const CSVRecord &header,
                                       const LenientHeader &lenient, int64_t firstRecordNumber,
                                       DateOrder dateOrder, bool invert,
                                       const std::chrono::year_month_day &today)
{
    CSVReading::Options options{
        .headerWidth = header.size(), .lenientDates = true, .today = today, .mend = true, .header = &header};
    options.directionHeaders.resize(header.size(), nullptr);
    const auto &table = knownKeys();
    for (size_t i = 0; i < header.size(); ++i) {
        options.directionHeaders[i] = directionHeader(lenient.keys[i]);
        if (lenient.columns.description && i > *lenient.columns.description && !options.nextDescription) {
            const auto found = table.find(lenient.keys[i]);
            if (found != table.end() && found->second.kind == CSVTables::ColumnKind::description)
                options.nextDescription = i;
        }
    }
    for (std::optional<size_t> money :
         {lenient.columns.amount, lenient.columns.debit, lenient.columns.credit}) {
        if (money && options.headerCurrency.empty())
            options.headerCurrency = CSVReading::currencyInHeader(header[*money]);
    }
    const std::string namesPart = columnNamesPart(header, lenient, &options.headerLanguage);
    CSVReading::Findings findings;
    std::vector<Statement> statements = CSVReading::readTable(records, lenient.columns, firstRecordNumber,
                                                              dateOrder, invert, options, &findings);
    std::string direction;
    if (findings.directionFromHeader)
        direction = "directions from the column " + shownName(header[*findings.directionColumn]);
    for (Statement &statement : statements)
        addLenientWarning(statement, {namesPart, datesPart(findings), direction});
    return statements;
}

// Amounts in a file without header must show their cents, so that account and reference
// numbers never pass for money.
bool looksLikeMoney(std::string_view cell)
{
    cell = OstrelText::trimmed(cell);
    return cell.size() >= 4 && OstrelValue::parseAmount(cell) &&
           OstrelPattern::matches("[0-9][.,][0-9]{2}(?:\\s*(?:CR|DR|cr|dr|-))?$", cell);
}

// The columns of a file without header and with more than three fields per record, known by
// what every record holds: the leftmost column of dates, the one column of amounts with
// cents, an optional column of currency codes, and the longest text as the description.
std::optional<CSVColumns> inferredColumns(std::span<const CSVRecord> records, DateOrder dateOrder,
                                          const std::chrono::year_month_day &today)
{
    const size_t width = records.front().size();
    if (width <= 3 || width > widestLenientRecord)
        return std::nullopt;
    const auto every = [&records](size_t column, auto &&test) {
        return std::ranges::all_of(records, [&](const CSVRecord &record) {
            return column < record.size() && test(OstrelText::trimmed(record[column]));
        });
    };
    CSVColumns columns;
    std::vector<size_t> amounts;
    std::string buffer;
    for (size_t column = 0; column < width; ++column) {
        if (!columns.date && every(column, [&](std::string_view cell) {
                CSVReading::Findings unused;
                return OstrelValue::normalizeDate(CSVReading::lenientDateCell(cell, buffer, unused),
                                                  dateOrder, today)
                    .has_value();
            })) {
            columns.date = column;
            continue;
        }
        if (every(column, looksLikeMoney))
            amounts.push_back(column);
        else if (!columns.currency && every(column, [](std::string_view cell) {
                     return OstrelPattern::matches("^[A-Z]{3}$", cell);
                 }))
            columns.currency = column;
    }
    // A second column of money is the running balance, the usual last column.
    if (!columns.date || amounts.empty() || amounts.size() > 2)
        return std::nullopt;
    columns.amount = amounts.front();
    if (amounts.size() == 2)
        columns.balance = amounts.back();
    std::vector<size_t> lengths(width, 0);
    for (const CSVRecord &record : records) {
        for (size_t column = 0; column < std::min(width, record.size()); ++column)
            lengths[column] += OstrelText::trimmed(record[column]).size();
    }
    size_t longest = 0;
    for (size_t column = 0; column < width; ++column) {
        if (column == columns.date || column == columns.amount || column == columns.currency ||
            column == columns.balance)
            continue;
        if (lengths[column] > longest) {
            longest = lengths[column];
            columns.description = column;
        }
    }
    return columns;
}

}  // namespace

namespace CSVStatement {

std::string foldedKey(std::string_view cell)
{
    std::string_view text = OstrelText::trimmed(cell);
    // No name in the tables comes near this length; a long cell is data, not a header.
    if (text.empty() || text.size() > 120)
        return {};
    // A currency in brackets at the end names the unit, not the column: "Bedrag (EUR)".
    if (text.ends_with(')') || text.ends_with(']')) {
        if (const auto groups = OstrelPattern::firstMatchGroups(
                R"(^(.*?)\s*[(\[]\s*(?:[A-Za-z]{3}|[$£€¥₹]|[A-Za-z]{1,2}\$)\s*[)\]]$)", text)) {
            if (!OstrelText::trimmed((*groups)[1]).empty())
                return foldedKey((*groups)[1]);
        }
    }
    // "Betrag in EUR" names its unit as well.
    if (text.size() > 7 && text[text.size() - 4] == ' ') {
        if (const auto groups = OstrelPattern::firstMatchGroups(R"(^(.*?\S)\s+in\s+[A-Z]{3}$)", text))
            return foldedKey((*groups)[1]);
    }
    // camelCase: a capital right after a small letter begins a new word.
    if (OstrelText::isASCII(text)) {
        std::string split;
        for (size_t i = 0; i < text.size(); ++i) {
            if (i > 0 && OstrelASCII::isLower(text[i - 1]) && OstrelASCII::isUpper(text[i]))
                split.push_back(' ');
            split.push_back(text[i]);
        }
        return headerKey(split);
    }
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Every name in the tables is Latin; transliterating other scripts (Han above all) costs
    // far more than the rest of the search and can give no match.
    if (!hasLatinLetter(unicode))
        return {};
    icu::UnicodeString split;
    UChar32 previous = 0;
    for (int32_t i = 0; i < unicode.length();) {
        const UChar32 c = unicode.char32At(i);
        if (u_islower(previous) && u_isupper(c))
            split.append(static_cast<UChar>(' '));
        split.append(c);
        previous = c;
        i += U16_LENGTH(c);
    }
    if (icu::Transliterator *folding = asciiFolding())
        folding->transliterate(split);
    std::string folded;
    split.toUTF8String(folded);
    return headerKey(folded);
}

std::vector<Statement> readStatementsLeniently(std::string_view text, DateOrder dateOrder, bool invert)
{
    text = withoutByteOrderMark(text);
    const std::chrono::year_month_day today = OstrelValue::today();

    std::optional<LenientHeader> header;
    for (char delimiter : delimiters) {
        std::optional<HeaderFound> headed = findHeader(text, delimiter, [&header](const CSVRecord &record) {
            if (record.size() > widestLenientRecord)
                return false;
            header = lenientColumns(record);
            return hasMoneyHeader(header->columns);
        });
        if (!headed)
            continue;
        if (std::optional<std::vector<Statement>> statements = CSVReading::readBelowHeader(
                text, delimiter, headed->end, [&](const CSVReading::RecordWalk &records) {
                    return readUnderHeader(records, headed->header, *header,
                                           static_cast<int64_t>(headed->index) + 2, dateOrder, invert, today);
                }))
            return std::move(*statements);
    }

    // Without a header: date, description and amount, the date perhaps with its time.
    for (char delimiter : delimiters) {
        const std::optional<std::vector<CSVRecord>> found =
            allRecords(text, delimiter, [&](const CSVRecord &first) {
                std::string buffer;
                CSVReading::Findings firstDate;
                return first.size() == 3 && OstrelValue::parseAmount(first[2]) &&
                       OstrelValue::normalizeDate(
                           CSVReading::lenientDateCell(OstrelText::trimmed(first[0]), buffer, firstDate),
                           dateOrder, today);
            });
        if (!found)
            continue;
        const CSVRecord header{"Date", "Description", "Amount"};
        CSVReading::Options options{.headerWidth = 3, .lenientDates = true, .today = today, .mend = true};
        CSVReading::Findings findings;
        std::vector<Statement> statements;
        try {
            statements =
                CSVReading::readTable(*found, columns(header), 1, dateOrder, invert, options, &findings);
        } catch (const OstrelError &) {
            continue;
        }
        if (!findings.datesWithTimes && !findings.datesWithColons)
            continue;
        for (Statement &statement : statements)
            addLenientWarning(statement, {"a file without header", datesPart(findings)});
        return statements;
    }

    // Without a header and with more fields: columns known by what they hold.
    for (char delimiter : delimiters) {
        const std::optional<std::vector<CSVRecord>> records = allRecords(text, delimiter);
        if (!records || records->empty())
            continue;
        const std::vector<CSVRecord> &found = *records;
        const std::optional<CSVColumns> inferred = inferredColumns(found, dateOrder, today);
        if (!inferred)
            continue;
        CSVReading::Options options{.headerWidth = found.front().size(),
                                    .lenientDates = true,
                                    .today = today,
                                    .mend = true,
                                    .inferredBalance = inferred->balance.has_value()};
        CSVReading::Findings findings;
        std::vector<Statement> statements =
            CSVReading::readTable(found, *inferred, 1, dateOrder, invert, options, &findings);
        // Two columns of money are told apart only by the balances they keep.
        if (inferred->balance && findings.balancesDisagree)
            continue;
        const auto position = [](std::optional<size_t> column) { return std::to_string(*column + 1); };
        std::string part = "a file without header (dates from column " + position(inferred->date);
        if (inferred->description)
            part += ", descriptions from column " + position(inferred->description);
        const bool swapped = findings.balancesSwapped;
        part += ", amounts from column " + position(swapped ? inferred->balance : inferred->amount);
        if (inferred->balance)
            part += ", balances from column " + position(swapped ? inferred->amount : inferred->balance);
        part += ")";
        for (Statement &statement : statements)
            addLenientWarning(statement, {part, datesPart(findings)});
        return statements;
    }

    throwInvalid("CSV needs a Date and Amount header, or Date with Debit and Credit.");
}

Statement parseLenient(std::string_view text, DateOrder dateOrder, bool invert)
{
    std::vector<Statement> statements = readStatementsLeniently(text, dateOrder, invert);
    if (statements.size() != 1)
        throwInvalid("CSV contains multiple accounts.");
    return std::move(statements.front());
}

}  // namespace CSVStatement

namespace CSVReading {

std::string currencyInHeader(std::string_view cell)
{
    const std::string_view text = OstrelText::trimmed(cell);
    if (text.size() < 5 || text.size() > 120)
        return {};
    const auto groups = OstrelPattern::firstMatchGroups(
        R"(^.*?\S\s*(?:[(\[]\s*([A-Z]{3}|[$£€])\s*[)\]]|\s+in\s+([A-Z]{3}))$)", text);
    if (!groups)
        return {};
    std::string code = OstrelText::upper((*groups)[1].empty() ? (*groups)[2] : (*groups)[1]);
    if (code == "$")
        return "USD";
    if (code == "\u00A3")
        return "GBP";
    if (code == "\u20AC")
        return "EUR";
    return code.size() == 3 && OstrelASCII::isUpper(code[0]) ? code : std::string();
}

void mendColumns(const CSVRecord &header, CSVColumns &columns)
{
    if (header.size() > widestLenientRecord)
        return;
    const auto &table = knownKeys();
    std::optional<size_t> bookingDate;
    bool dateIsValueDate = false;
    std::optional<size_t> account;
    for (size_t i = 0; i < header.size(); ++i) {
        const auto found = table.find(CSVStatement::foldedKey(header[i]));
        if (found == table.end())
            continue;
        const CSVTables::ColumnKind kind = found->second.kind;
        if (columns.date == i)
            dateIsValueDate = kind == CSVTables::ColumnKind::valueDate;
        if (kind == CSVTables::ColumnKind::date && !bookingDate)
            bookingDate = i;
        if (kind == CSVTables::ColumnKind::account && !account)
            account = i;
    }
    if (dateIsValueDate && bookingDate)
        columns.date = bookingDate;
    if (!columns.account)
        columns.account = account;
}

}  // namespace CSVReading
