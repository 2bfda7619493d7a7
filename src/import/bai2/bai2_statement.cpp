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

constexpr std::string_view groupTrailerWarning =
    "BAI2 group trailer total or counts differ from the records.";
constexpr std::string_view fileTrailerWarning = "BAI2 file trailer total or counts differ from the records.";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

[[noreturn]] void failOrder(std::string_view code)
{
    throwInvalid("BAI2 record " + std::string(code) + " is out of order or incomplete.");
}

// One record cut at its commas: the code, then its values numbered from 1.
struct Record {
    std::string_view code;
    std::vector<std::string> values;
};

// The record of `text`, which begins on line `line`.
Record recordOf(std::string_view text, size_t line)
{
    if (text.ends_with('/'))
        text.remove_suffix(1);
    Record record;
    size_t comma = text.find(',');
    record.code = text.substr(0, comma);
    // Before the values are cut, so that a long run of commas is never taken for a record.
    if (!BAI2Records::isRecordCode(record.code))
        throwInvalid("BAI2 contains an unsupported record type.");
    if (comma == std::string_view::npos)
        return record;
    record.values.reserve(8);  // most records have fewer values; counting commas first cost more
    while (true) {
        if (record.values.size() == maxRecordFields)
            failTooManyFields(record.code, line);
        const size_t start = comma + 1;
        comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            record.values.emplace_back(text.substr(start));
            return record;
        }
        record.values.emplace_back(text.substr(start, comma - start));
    }
}

class Reader {
public:
    explicit Reader(bool lenient) : m_lenient(lenient) {}

    std::vector<Statement> read(std::string_view text)
    {
        std::string joinedLine;  // lenient: a record that runs on over more lines
        size_t joinedLineNumber = 0;
        // A line at a time: a file of line breaks alone would otherwise keep millions of views.
        OstrelText::forEachLine(text, [&](std::string_view line, size_t number) {
            line = OstrelText::trimmed(line);
            if (line.starts_with(byteOrderMark))
                line.remove_prefix(byteOrderMark.size());
            if (line.empty())
                return;
            if (!m_lenient) {
                readLine(line, number);
                return;
            }
            // A line without a record code goes on with a record that its line left open
            // (no "/" at the end), as if the line break were not there.
            // The code is read as the standard reading reads it, so that a line it takes as a
            // record (a bare "88", say) is never joined here.
            if (!joinedLine.empty() && !joinedLine.ends_with('/') &&
                !BAI2Records::isRecordCode(line.substr(0, line.find_first_of(",/")))) {
                joinedLine.append(line);
                ++m_joinedLines;
                return;
            }
            if (!joinedLine.empty())
                readLine(joinedLine, joinedLineNumber);
            joinedLine.assign(line);
            joinedLineNumber = number;
        });
        if (!joinedLine.empty())
            readLine(joinedLine, joinedLineNumber);
        if (m_fileOpen || m_previousCode != "99" || m_result.empty())
            throwInvalid("No complete BAI2 file with an account was found.");
        addFileLeniencies();
        for (Statement &statement : m_result)
            statement.warnings.insert(statement.warnings.end(), m_fileWarnings.begin(), m_fileWarnings.end());
        return std::move(m_result);
    }

private:
    void readLine(std::string_view line, size_t number)
    {
        m_line = number;
        BAI2Records::splitRecords(line, m_records);
        for (std::string_view record : m_records)
            handle(recordOf(record, number));
    }

    void addFileLeniencies()
    {
        if (m_joinedLines > 0)
            m_fileWarnings.push_back("Read leniently: " + std::to_string(m_joinedLines) +
                                     (m_joinedLines == 1
                                          ? " line without a record code continues the record before it."
                                          : " lines without a record code continue the record before them."));
        if (!m_version.empty())
            m_fileWarnings.push_back("Read leniently: the file header gives version " + m_version +
                                     " (BTRS) rather than 2.");
        else if (m_versionMissing)
            m_fileWarnings.emplace_back("Read leniently: the file header gives no version number.");
    }

    void handle(Record record)
    {
        if (m_fileOpen)
            ++m_fileRecords;
        if (m_groupOpen)
            ++m_groupRecords;
        if (m_account)
            m_account->countRecord();
        const std::string_view code = record.code;
        if (!BAI2Records::isRecordCode(code))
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
        if (m_fileOpen || !m_result.empty())
            failOrder("01");
        const std::string *version = fieldAt(values, 8);
        if (!version || *version != "2") {
            // BTRS, the successor of BAI2, writes version 3; some banks leave the version out.
            const bool btrs = version && *version == "3";
            if (!m_lenient || (!btrs && version && !version->empty()))
                failOrder("01");
            if (btrs)
                m_version = *version;
            else
                m_versionMissing = true;
        }
        m_fileRecords = 1;
        m_fileOpen = true;
    }

    void openGroup(const std::vector<std::string> &values)
    {
        if (!m_fileOpen || m_groupOpen)
            failOrder("02");
        const std::string *asOf = fieldAt(values, 4);
        std::optional<std::string> date = asOf ? OstrelValue::dateFromYYMMDD(*asOf) : std::nullopt;
        if (!date)
            failOrder("02");
        m_asOfDate = std::move(*date);
        ++m_groupCount;
        m_groupTotal = 0;
        m_groupRecords = 1;
        m_accountCount = 0;
        m_groupFirstStatement = m_result.size();
        const std::string *currency = fieldAt(values, 6);
        m_groupCurrency = currency && !currency->empty() ? OstrelText::upper(*currency) : "USD";
        m_groupOpen = true;
    }

    void openAccount(std::vector<std::string> &values)
    {
        if (!m_groupOpen || m_account)
            failOrder("03");
        const std::string *number = fieldAt(values, 1);
        if (!number || number->empty())
            failOrder("03");
        ++m_accountCount;
        const std::string *currency = fieldAt(values, 2);
        std::vector<std::string> summary(values.size() > 2 ? std::make_move_iterator(values.begin() + 2)
                                                           : std::make_move_iterator(values.end()),
                                         std::make_move_iterator(values.end()));
        m_accountLine = m_line;
        m_account.emplace(*number,
                          currency && !currency->empty() ? OstrelText::upper(*currency) : m_groupCurrency,
                          std::move(summary), m_asOfDate, m_lenient);
    }

    void readDetail(std::vector<std::string> values)
    {
        if (!m_account)
            failOrder("16");
        m_account->addDetail(std::move(values));
    }

    void readContinuation(std::vector<std::string> values)
    {
        if (!m_account)
            failOrder("88");
        // Only the summaries gather the fields of continuations; a detail's text joins them.
        if (m_account->summaryFields() + values.size() > maxRecordFields)
            failTooManyFields("03", m_accountLine, true);
        if (!m_account->continueRecord(std::move(values), m_previousCode))
            failOrder("88");
    }

    void closeAccount(const std::vector<std::string> &values)
    {
        if (!m_account)
            failOrder("49");
        m_result.push_back(m_account->close(values));
        m_groupTotal += m_account->total();
        m_account.reset();
    }

    void closeGroup(const std::vector<std::string> &values)
    {
        if (!m_groupOpen || m_account)
            failOrder("98");
        if (!totalMatches(fieldAt(values, 1), m_groupTotal) ||
            !countMatches(fieldAt(values, 2), m_accountCount) ||
            !countMatches(fieldAt(values, 3), m_groupRecords)) {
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
        if (!totalMatches(fieldAt(values, 1), m_fileTotal) ||
            !countMatches(fieldAt(values, 2), m_groupCount) ||
            !countMatches(fieldAt(values, 3), m_fileRecords))
            m_fileWarnings.emplace_back(fileTrailerWarning);
        m_fileOpen = false;
    }

    const bool m_lenient;
    bool m_fileOpen = false;
    bool m_groupOpen = false;
    std::optional<Account> m_account;
    std::string m_previousCode;
    int64_t m_fileRecords = 0;
    int64_t m_groupRecords = 0;
    int64_t m_groupCount = 0;
    int64_t m_accountCount = 0;
    ControlTotal m_fileTotal = 0;
    ControlTotal m_groupTotal = 0;
    std::string m_asOfDate;
    std::string m_groupCurrency;
    size_t m_groupFirstStatement = 0;
    std::vector<std::string_view> m_records;  // one buffer for the records of every line
    size_t m_line = 0;                        // where the record being read begins
    size_t m_accountLine = 0;                 // where the open account's "03" record begins
    std::vector<std::string> m_fileWarnings;
    std::vector<Statement> m_result;
    size_t m_joinedLines = 0;       // lenient: lines that continue a record without a code
    std::string m_version;          // lenient: the BTRS version the header gave
    bool m_versionMissing = false;  // lenient: a header without a version
};

}  // namespace

std::vector<Statement> parse(std::string_view text)
{
    return Reader(false).read(text);
}

std::vector<Statement> parseLenient(std::string_view text)
{
    return Reader(true).read(text);
}

}  // namespace BAI2Statement
