#include "import/csv/csv_statement.h"

#include <array>
#include <unordered_map>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "import/csv/csv_tokenizer.h"
#include "model/ostrel_error.h"
#include "values/ostrel_value.h"
#include "values/pattern.h"
#include "values/text.h"

namespace {

constexpr std::array<char, 4> delimiters{',', ';', '\t', '|'};
constexpr size_t headerSearchDepth = 25;

constexpr std::string_view openingPattern =
    R"(^\s*(opening balance|beginning balance|balance brought forward)\b)";
constexpr std::string_view closingPattern =
    R"(^\s*(closing balance|ending balance|balance carried forward)\b)";
constexpr std::array<std::string_view, 6> balancePhrases{
    "opening balance", "beginning balance", "balance brought forward",
    "closing balance", "ending balance",    "balance carried forward"};

using ColumnField = std::optional<size_t> CSVColumns::*;

struct Synonym {
    std::string_view key;
    ColumnField column;
};

// No key belongs to two columns.
constexpr Synonym synonymTable[] = {
    {"date", &CSVColumns::date},
    {"transaction date", &CSVColumns::date},
    {"posting date", &CSVColumns::date},
    {"posted date", &CSVColumns::date},
    {"post date", &CSVColumns::date},
    {"date posted", &CSVColumns::date},
    {"trans date", &CSVColumns::date},
    {"booking date", &CSVColumns::date},
    {"value date", &CSVColumns::date},
    {"effective date", &CSVColumns::date},
    {"dtposted", &CSVColumns::date},

    {"description", &CSVColumns::description},
    {"transaction description", &CSVColumns::description},
    {"payee", &CSVColumns::description},
    {"payee name", &CSVColumns::description},
    {"merchant", &CSVColumns::description},
    {"merchant name", &CSVColumns::description},
    {"memo", &CSVColumns::description},
    {"name", &CSVColumns::description},
    {"narrative", &CSVColumns::description},
    {"details", &CSVColumns::description},
    {"particulars", &CSVColumns::description},

    {"reference", &CSVColumns::reference},
    {"bank reference", &CSVColumns::reference},
    {"reference id", &CSVColumns::reference},
    {"reference number", &CSVColumns::reference},
    {"reference no", &CSVColumns::reference},
    {"fitid", &CSVColumns::reference},
    {"transaction id", &CSVColumns::reference},
    {"transaction reference", &CSVColumns::reference},
    {"id", &CSVColumns::reference},
    {"check number", &CSVColumns::reference},
    {"cheque number", &CSVColumns::reference},

    {"amount", &CSVColumns::amount},
    {"transaction amount", &CSVColumns::amount},
    {"signed amount", &CSVColumns::amount},
    {"net amount", &CSVColumns::amount},
    {"trnamt", &CSVColumns::amount},

    {"debit", &CSVColumns::debit},
    {"debit amount", &CSVColumns::debit},
    {"withdrawal", &CSVColumns::debit},
    {"withdrawals", &CSVColumns::debit},
    {"withdrawals amount", &CSVColumns::debit},
    {"payments", &CSVColumns::debit},
    {"payments out", &CSVColumns::debit},
    {"money out", &CSVColumns::debit},
    {"outflow", &CSVColumns::debit},
    {"paid out", &CSVColumns::debit},
    {"charges", &CSVColumns::debit},

    {"credit", &CSVColumns::credit},
    {"credit amount", &CSVColumns::credit},
    {"deposit", &CSVColumns::credit},
    {"deposits", &CSVColumns::credit},
    {"deposits amount", &CSVColumns::credit},
    {"payments in", &CSVColumns::credit},
    {"money in", &CSVColumns::credit},
    {"inflow", &CSVColumns::credit},
    {"paid in", &CSVColumns::credit},

    {"balance", &CSVColumns::balance},
    {"running balance", &CSVColumns::balance},
    {"ledger balance", &CSVColumns::balance},

    {"account", &CSVColumns::account},
    {"account number", &CSVColumns::account},
    {"account id", &CSVColumns::account},

    {"currency", &CSVColumns::currency},
    {"currency code", &CSVColumns::currency},
};

const std::unordered_map<std::string_view, ColumnField> &synonyms()
{
    static const std::unordered_map<std::string_view, ColumnField> table = [] {
        std::unordered_map<std::string_view, ColumnField> map;
        for (const Synonym &synonym : synonymTable)
            map.emplace(synonym.key, synonym.column);
        return map;
    }();
    return table;
}

bool isASCII(std::string_view text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Full Unicode lower case; bank text is nearly always ASCII, which skips ICU.
std::string lowercased(std::string_view text)
{
    std::string out;
    if (isASCII(text)) {
        out.resize(text.size());
        for (size_t i = 0; i < text.size(); ++i)
            out[i] = asciiLower(text[i]);
        return out;
    }
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

// Decides the usual transaction text without the regex: the patterns need one of `phrases`,
// in any letter case, right after leading white space. Text that leaves any doubt (non-ASCII
// where a letter is needed, or a phrase found) goes to the regex.
bool mayMatchBalance(std::string_view text, std::initializer_list<std::string_view> phrases)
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

std::optional<int64_t> magnitude(int64_t value)
{
    if (value == INT64_MIN)
        return std::nullopt;
    return value < 0 ? -value : value;
}

bool hasMoneyHeader(const CSVColumns &columns)
{
    return columns.date && (columns.amount || columns.debit || columns.credit);
}

} // namespace

namespace CSVStatement {

bool isOpeningBalanceText(std::string_view text)
{
    return mayMatchBalance(text, {"opening balance", "beginning balance", "balance brought forward"}) &&
           OstrelPattern::matches(openingPattern, text, true);
}

bool isClosingBalanceText(std::string_view text)
{
    return mayMatchBalance(text, {"closing balance", "ending balance", "balance carried forward"}) &&
           OstrelPattern::matches(closingPattern, text, true);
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
    key = OstrelPattern::replaceAll("[^a-z0-9]+", lowercased(cell), " ");
    const size_t start = key.find_first_not_of(" \t");
    if (start == std::string::npos)
        return {};
    const size_t end = key.find_last_not_of(" \t");
    return key.substr(start, end - start + 1);
}

CSVColumns columns(const CSVRecord &header)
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
    return result;
}

Statement readRecords(std::span<const CSVRecord> records, const CSVColumns &columns,
                      int64_t firstRecordNumber, DateOrder dateOrder, bool invert)
{
    Statement statement{.currency = ""};
    statement.rows.reserve(records.size());
    for (size_t k = 0; k < records.size(); ++k) {
        const CSVRecord &record = records[k];
        const auto cell = [&record](std::optional<size_t> column) -> std::string_view {
            if (!column || *column >= record.size())
                return {};
            return OstrelText::trimmed(record[*column]);
        };

        const std::string_view description = cell(columns.description);
        const std::string balanceText = description.empty() ? joined(record) : std::string();
        const std::string_view balanceSource =
            description.empty() ? std::string_view(balanceText) : description;
        const bool opening = isOpeningBalanceText(balanceSource);
        const bool closing = !opening && isClosingBalanceText(balanceSource);
        if (opening || closing) {
            bool balanceLine = cell(columns.date).empty();
            if (!balanceLine) {
                const std::string phrase = lowercased(description);
                for (std::string_view known : balancePhrases)
                    balanceLine = balanceLine || phrase == known;
            }
            if (balanceLine) {
                std::optional<int64_t> value = OstrelValue::parseAmount(cell(columns.balance));
                if (!value)
                    value = OstrelValue::parseAmount(cell(columns.amount));
                (opening ? statement.opening : statement.closing) = value;
                continue;
            }
        }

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
        if (debitCell.empty() && creditCell.empty()) {
            amount = OstrelValue::parseAmount(cell(columns.amount));
            if (amount && invert)
                amount = *amount == INT64_MIN ? std::nullopt : std::optional<int64_t>(-*amount);
        } else {
            // The columns say the direction, so a sign written in them never matters.
            const auto debit =
                debitCell.empty() ? std::optional<int64_t>(0) : OstrelValue::parseAmount(debitCell);
            const auto credit =
                creditCell.empty() ? std::optional<int64_t>(0) : OstrelValue::parseAmount(creditCell);
            const auto debitSize = debit ? magnitude(*debit) : std::nullopt;
            const auto creditSize = credit ? magnitude(*credit) : std::nullopt;
            int64_t net = 0;
            if (debitSize && creditSize && !__builtin_sub_overflow(*creditSize, *debitSize, &net))
                amount = net;
        }
        std::optional<std::string> date = OstrelValue::normalizeDate(cell(columns.date), dateOrder);

        if (!amount || !date) {
            statement.warnings.push_back("CSV row " +
                                         std::to_string(firstRecordNumber + static_cast<int64_t>(k)) +
                                         " skipped because its date or amount is invalid.");
            continue;
        }
        statement.rows.emplace_back(std::move(*date),
                                    description.empty() ? "Transaction" : std::string(description), *amount,
                                    std::string(cell(columns.reference)));
    }
    if (statement.rows.empty())
        throwInvalid("No valid transactions were found in the CSV.");
    return statement;
}

Statement parse(std::string_view text, DateOrder dateOrder, bool invert)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    // Records are copied at their exact size while the tokenizer reuses one buffer.
    // Only the first records decide whether a delimiter has a header, so the rest of the
    // text is split only for the delimiter that has one.
    for (char delimiter : delimiters) {
        Tokenizer tokenizer(text, delimiter);
        std::vector<CSVRecord> found;
        std::optional<CSVColumns> header;
        size_t headerIndex = 0;
        try {
            CSVRecord record;
            while (found.size() < headerSearchDepth && tokenizer.next(record)) {
                found.push_back(record);
                if (CSVColumns candidate = columns(found.back()); hasMoneyHeader(candidate)) {
                    header = candidate;
                    break;
                }
            }
            if (!header)
                continue;
            headerIndex = found.size() - 1;
            while (tokenizer.next(record))
                found.push_back(record);
        } catch (const OstrelError &) {
            continue;
        }
        return readRecords(std::span<const CSVRecord>(found).subspan(headerIndex + 1), *header,
                           static_cast<int64_t>(headerIndex) + 2, dateOrder, invert);
    }

    for (char delimiter : delimiters) {
        Tokenizer tokenizer(text, delimiter);
        std::vector<CSVRecord> found;
        try {
            CSVRecord record;
            if (!tokenizer.next(record) || record.size() != 3 ||
                !OstrelValue::normalizeDate(record[0], dateOrder) || !OstrelValue::parseAmount(record[2]))
                continue;
            found.push_back(record);
            while (tokenizer.next(record))
                found.push_back(record);
        } catch (const OstrelError &) {
            continue;
        }
        return readRecords(found, columns(CSVRecord{"Date", "Description", "Amount"}), 1, dateOrder, invert);
    }

    throwInvalid("CSV needs a Date and Amount header, or Date with Debit and Credit.");
}

Statement parseLenient(std::string_view text, DateOrder dateOrder, bool invert)
{
    return parse(text, dateOrder, invert);
}

} // namespace CSVStatement
