#include "import/bai2/bai2_statement.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "import/bai2/bai2_account.h"
#include "import/bai2/bai2_records.h"
#include "model/ostrel_error.h"
#include "values/ostrel_value.h"
#include "values/text.h"

namespace BAI2Statement {
namespace {

constexpr std::string_view accountTrailerWarning = "BAI2 account trailer total or record count differs from the records.";
constexpr std::string_view groupTrailerWarning = "BAI2 group trailer total or counts differ from the records.";
constexpr std::string_view fileTrailerWarning = "BAI2 file trailer total or counts differ from the records.";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

[[noreturn]] void failOrder(std::string_view code)
{
    throwInvalid("BAI2 record " + std::string(code) + " is out of order or incomplete.");
}

bool isRecordCode(std::string_view code)
{
    return code == "01" || code == "02" || code == "03" || code == "16" || code == "88" || code == "49" ||
           code == "98" || code == "99";
}

// One record cut at its commas: the code, then its values numbered from 1.
struct Record {
    std::string_view code;
    std::vector<std::string> values;
};

Record recordOf(std::string_view text)
{
    if (text.ends_with('/'))
        text.remove_suffix(1);
    Record record;
    size_t comma = text.find(',');
    record.code = text.substr(0, comma);
    if (comma == std::string_view::npos)
        return record;
    record.values.reserve(8);  // most records have fewer values; counting commas first cost more
    while (true) {
        const size_t start = comma + 1;
        comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            record.values.emplace_back(text.substr(start));
            return record;
        }
        record.values.emplace_back(text.substr(start, comma - start));
    }
}

// The 1-based value of a record, or nothing past the end.
const std::string *valueAt(const std::vector<std::string> &values, size_t value)
{
    return value >= 1 && value <= values.size() ? &values[value - 1] : nullptr;
}

// A trailer total equals the running total when it reads as the same number: an optional
// sign, digits and an optional fraction of zeros. Anything else is a difference.
bool totalMatches(const std::string *field, ControlTotal total)
{
    if (!field)
        return false;
    std::string_view text = *field;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || whole.find_first_not_of("0123456789") != std::string_view::npos ||
        fraction.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    if (fraction.find_first_not_of('0') != std::string_view::npos)
        return false;  // a non-zero fraction can never equal a whole total
    const size_t firstNonZero = whole.find_first_not_of('0');
    const std::string_view significant = firstNonZero == std::string_view::npos ? "" : whole.substr(firstNonZero);
    if (significant.size() > 36)
        return false;  // beyond any total the file can hold
    ControlTotal value = 0;
    for (char c : significant)
        value = value * 10 + (c - '0');
    return (negative ? -value : value) == total;
}

bool countMatches(const std::string *field, int64_t count)
{
    const std::optional<int64_t> value = field ? wholeInteger(*field) : std::nullopt;
    return value && *value == count;
}

class Reader {
public:
    std::vector<Statement> read(std::string_view text)
    {
        std::vector<std::string_view> records;
        for (std::string_view line : OstrelText::splitLines(text)) {
            line = OstrelText::trimmed(line);
            if (line.starts_with(byteOrderMark))
                line.remove_prefix(byteOrderMark.size());
            if (line.empty())
                continue;
            BAI2Records::splitRecords(line, records);
            for (std::string_view record : records)
                handle(recordOf(record));
        }
        if (m_fileOpen || m_previousCode != "99" || m_result.empty())
            throwInvalid("No complete BAI2 file with an account was found.");
        for (Statement &statement : m_result)
            statement.warnings.insert(statement.warnings.end(), m_fileWarnings.begin(), m_fileWarnings.end());
        return std::move(m_result);
    }

private:
    void handle(Record record)
    {
        if (m_fileOpen)
            ++m_fileRecords;
        if (m_groupOpen)
            ++m_groupRecords;
        if (m_accountOpen)
            ++m_accountRecords;
        const std::string_view code = record.code;
        if (!isRecordCode(code))
            throwInvalid("BAI2 contains an unsupported record type.");

        std::vector<std::string> &values = record.values;
        if (code == "01")
            openFile(values);
        else if (code == "02")
            openGroup(values);
        else if (code == "03")
            openAccount(values);
        else if (code == "16")
            readDetail(std::move(values));
        else if (code == "88")
            readContinuation(std::move(values));
        else if (code == "49")
            closeAccount(values);
        else if (code == "98")
            closeGroup(values);
        else
            closeFile(values);
        m_previousCode = code;
    }

    void openFile(const std::vector<std::string> &values)
    {
        const std::string *version = valueAt(values, 8);
        if (m_fileOpen || !m_result.empty() || !version || *version != "2")
            failOrder("01");
        m_fileRecords = 1;
        m_fileOpen = true;
    }

    void openGroup(const std::vector<std::string> &values)
    {
        if (!m_fileOpen || m_groupOpen)
            failOrder("02");
        const std::string *asOf = valueAt(values, 4);
        std::optional<std::string> date = asOf ? OstrelValue::dateFromYYMMDD(*asOf) : std::nullopt;
        if (!date)
            failOrder("02");
        m_asOfDate = std::move(*date);
        ++m_groupCount;
        m_groupTotal = 0;
        m_groupRecords = 1;
        m_accountCount = 0;
        m_groupFirstStatement = m_result.size();
        const std::string *currency = valueAt(values, 6);
        m_groupCurrency = currency && !currency->empty() ? OstrelText::upper(*currency) : "USD";
        m_groupOpen = true;
    }

    void openAccount(const std::vector<std::string> &values)
    {
        if (!m_groupOpen || m_accountOpen)
            failOrder("03");
        const std::string *account = valueAt(values, 1);
        if (!account || account->empty())
            failOrder("03");
        ++m_accountCount;
        m_accountTotal = 0;
        m_accountRecords = 1;
        const std::string *currency = valueAt(values, 2);
        m_open = Statement{.account = *account,
                           .currency = currency && !currency->empty() ? OstrelText::upper(*currency) : m_groupCurrency,
                           .opening = std::nullopt,
                           .closing = std::nullopt,
                           .rows = {}};
        m_summary.assign(values.size() > 2 ? values.begin() + 2 : values.end(), values.end());
        m_detail.reset();
        m_accountOpen = true;
    }

    void readDetail(std::vector<std::string> values)
    {
        if (!m_accountOpen)
            failOrder("16");
        applySummaries(m_summary, m_open, m_accountTotal);
        emitDetail(m_detail, m_open, m_accountTotal, m_asOfDate);
        m_detail = std::move(values);
    }

    void readContinuation(std::vector<std::string> values)
    {
        if (!m_accountOpen)
            failOrder("88");
        if (m_previousCode == "03" || (m_previousCode == "88" && !m_detail))
            m_summary.insert(m_summary.end(), std::make_move_iterator(values.begin()),
                             std::make_move_iterator(values.end()));
        else if (m_detail)
            extendDetail(*m_detail, values);
        else
            failOrder("88");
    }

    void closeAccount(const std::vector<std::string> &values)
    {
        if (!m_accountOpen)
            failOrder("49");
        applySummaries(m_summary, m_open, m_accountTotal);
        emitDetail(m_detail, m_open, m_accountTotal, m_asOfDate);
        if (!totalMatches(valueAt(values, 1), m_accountTotal) || !countMatches(valueAt(values, 2), m_accountRecords))
            m_open.warnings.emplace_back(accountTrailerWarning);
        m_result.push_back(std::move(m_open));
        m_groupTotal += m_accountTotal;
        m_accountOpen = false;
    }

    void closeGroup(const std::vector<std::string> &values)
    {
        if (!m_groupOpen || m_accountOpen)
            failOrder("98");
        if (!totalMatches(valueAt(values, 1), m_groupTotal) || !countMatches(valueAt(values, 2), m_accountCount) ||
            !countMatches(valueAt(values, 3), m_groupRecords)) {
            for (size_t i = m_groupFirstStatement; i < m_result.size(); ++i)
                m_result[i].warnings.emplace_back(groupTrailerWarning);
        }
        m_fileTotal += m_groupTotal;
        m_groupOpen = false;
    }

    void closeFile(const std::vector<std::string> &values)
    {
        if (!m_fileOpen || m_groupOpen)
            failOrder("99");
        if (!totalMatches(valueAt(values, 1), m_fileTotal) || !countMatches(valueAt(values, 2), m_groupCount) ||
            !countMatches(valueAt(values, 3), m_fileRecords))
            m_fileWarnings.emplace_back(fileTrailerWarning);
        m_fileOpen = false;
    }

    bool m_fileOpen = false;
    bool m_groupOpen = false;
    bool m_accountOpen = false;
    std::string m_previousCode;
    int64_t m_fileRecords = 0;
    int64_t m_groupRecords = 0;
    int64_t m_accountRecords = 0;
    int64_t m_groupCount = 0;
    int64_t m_accountCount = 0;
    ControlTotal m_fileTotal = 0;
    ControlTotal m_groupTotal = 0;
    ControlTotal m_accountTotal = 0;
    std::string m_asOfDate;
    std::string m_groupCurrency;
    size_t m_groupFirstStatement = 0;
    Statement m_open;
    std::vector<std::string> m_summary;
    std::optional<std::vector<std::string>> m_detail;
    std::vector<std::string> m_fileWarnings;
    std::vector<Statement> m_result;
};

}  // namespace

std::vector<Statement> parse(std::string_view text)
{
    return Reader().read(text);
}

std::vector<Statement> parseLenient(std::string_view text)
{
    return parse(text);
}

}  // namespace BAI2Statement
