// The CSV reading with a mapping the user chose: the mapping is built from the input's first
// bytes, the rest is the file's text. Every row's amount is exactly what its record's amount
// cell says, and the inverted reading gives the same rows with every amount negated.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "import/csv/csv_mapping.h"
#include "values/checked.h"
#include "values/ostrel_value.h"

namespace {

constexpr std::array<char, 5> delimiters{',', ';', '\t', '|', ' '};
constexpr std::array<const char *, 6> patterns{"",           "dd.MM.yy",   "yyyyMMdd",
                                               "MM/dd/yyyy", "d MMM yyyy", "yy-M-d"};
constexpr size_t setupBytes = 6;

// Six bytes of setup, then one byte per column's role (ended by a byte 0xFF or the setup's
// column count), then the text.
std::pair<CSVMapping, std::string_view> mappingOf(const uint8_t *data, size_t size)
{
    CSVMapping mapping;
    mapping.delimiter = delimiters[data[0] % delimiters.size()];
    mapping.quoting = (data[0] & 0x80) ? CSVQuoting::none : CSVQuoting::standard;
    mapping.hasHeader = (data[1] & 1) != 0;
    mapping.linesBeforeHeader = (data[1] >> 1) % 3;
    mapping.ignoreTime = (data[1] & 0x80) == 0;
    mapping.dateOrder = static_cast<CSVDateOrder>(data[2] % 3);
    mapping.datePattern = patterns[(data[2] >> 2) % patterns.size()];
    mapping.decimal = static_cast<CSVDecimal>(data[3] % 3);
    mapping.sign = static_cast<CSVSign>((data[3] >> 2) % 3);
    if (data[4] & 1)
        mapping.skip.push_back({static_cast<size_t>((data[4] >> 1) % 8), "Pending"});
    mapping.outWords = {"debit", "out"};
    mapping.inWords = {"credit", "in"};
    const size_t columns = 1 + data[5] % 8;
    size_t used = setupBytes;
    while (used < size && mapping.roles.size() < columns)
        mapping.roles.push_back(static_cast<CSVRole>(data[used++] % 12));
    return {mapping, FuzzSupport::asText(data + used, size - used)};
}

std::optional<std::vector<Statement>> read(std::string_view text, const CSVMapping &mapping)
{
    std::optional<std::vector<Statement>> statements;
    FuzzSupport::expectReadOrKnownFailure([&] { statements = CSVStatement::parseMapped(text, mapping); });
    return statements;
}

bool has(const CSVMapping &mapping, CSVRole role)
{
    return std::ranges::find(mapping.roles, role) != mapping.roles.end();
}

// With one amount column, one account and no balance column (whose figures may mend the
// amounts' signs), the rows' dates and amounts, in order, are among what the records' own
// cells give.
void checkRowsComeFromTheirRecords(std::string_view text, const CSVMapping &mapping,
                                   const Statement &statement)
{
    if (!has(mapping, CSVRole::amount) || has(mapping, CSVRole::direction) ||
        has(mapping, CSVRole::account) || has(mapping, CSVRole::balance) || mapping.sign == CSVSign::card)
        return;
    const auto column = [&](CSVRole role) {
        return static_cast<size_t>(std::ranges::find(mapping.roles, role) - mapping.roles.begin());
    };
    const size_t dateColumn = column(CSVRole::date), amountColumn = column(CSVRole::amount);
    const auto records = CSVStatement::mappedRecords(text, mapping, static_cast<size_t>(-1));
    const auto today = OstrelValue::today();
    size_t next = 0;
    for (size_t r = mapping.hasHeader ? 1 : 0; r < records.size() && next < statement.rows.size(); ++r) {
        const std::vector<std::string> &record = records[r];
        if (std::max(dateColumn, amountColumn) >= record.size())
            continue;
        const auto date = CSVStatement::mappedDate(record[dateColumn], mapping, today);
        std::optional<int64_t> cents = CSVStatement::mappedAmount(record[amountColumn], mapping.decimal);
        if (cents && mapping.sign == CSVSign::inverted)
            cents = OstrelChecked::negate(*cents);
        const BankRow &row = statement.rows[next];
        if (date && cents && *date == row.date && *cents == row.cents)
            ++next;
    }
    if (next != statement.rows.size())
        FuzzSupport::fail("a row's date or amount is not what its record says",
                          statement.rows[next].date + " " + std::to_string(statement.rows[next].cents));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < setupBytes)
        return 0;
    const auto [mapping, text] = mappingOf(data, size);

    // A mapping that cannot apply to any file is refused before the text is looked at.
    std::optional<std::string> mappingFault;
    try {
        CSVStatement::checkMapping(mapping);
    } catch (const OstrelError &error) {
        mappingFault = error.what();
        FuzzSupport::checkMessage(error.what());
    }
    const auto statements = read(text, mapping);
    if (mappingFault) {
        if (statements)
            FuzzSupport::fail("a mapping refused by its check read a file", *mappingFault);
        return 0;
    }
    if (!statements)
        return 0;
    for (const Statement &statement : *statements) {
        FuzzSupport::checkStatement(statement);
        if (statement.rows.empty())
            FuzzSupport::fail("a mapped statement without rows", "");
    }
    if (statements->size() == 1)
        checkRowsComeFromTheirRecords(text, mapping, statements->front());

    // Inverting the signs of a reading that was as written negates every amount and nothing else.
    // Not with a balance column: where every amount disagrees in sign with it, the reading
    // reverses them all (and says so), whichever way they were read.
    if (mapping.sign != CSVSign::asWritten || has(mapping, CSVRole::balance))
        return 0;
    CSVMapping inverted = mapping;
    inverted.sign = CSVSign::inverted;
    const auto negated = read(text, inverted);
    if (!negated || negated->size() != statements->size())
        FuzzSupport::fail("the inverted reading did not read what the reading as written read", "");
    for (size_t s = 0; s < statements->size(); ++s) {
        const std::vector<BankRow> &rows = (*statements)[s].rows, &other = (*negated)[s].rows;
        if (rows.size() != other.size())
            FuzzSupport::fail("the inverted reading has other rows", "");
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].date != other[i].date || rows[i].description != other[i].description ||
                OstrelChecked::negate(rows[i].cents) != std::optional<int64_t>(other[i].cents))
                FuzzSupport::fail("the inverted reading changed more than the sign",
                                  std::to_string(rows[i].cents) + " " + std::to_string(other[i].cents));
        }
    }
    return 0;
}
