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

[[noreturn]] void failOrder(std::string_view code, size_t line)
{
    throwInvalid("BAI2 record " + std::string(code) + " on line " + std::to_string(line) +
                 " is out of order or incomplete.");
}

// The code of the record `text`, which begins on line `line`, with its values cut at the
// commas into `values` (cleared first, so that one buffer serves every record).
std::string_view recordOf(std::string_view text, size_t line, Fields &values)
{
    if (text.ends_with('/'))
        text.remove_suffix(1);
    values.clear();
    size_t comma = text.find(',');
    const std::string_view code = text.substr(0, comma);
    // Before the values are cut, so that a long run of commas is never taken for a record.
    if (!BAI2Records::isRecordCode(code))
        failOnLine(line, "contains an unsupported record type.");
    if (comma == std::string_view::npos)
        return code;
    while (true) {
        if (values.size() == maxRecordFields)
            failTooManyFields(code, line);
        const size_t start = comma + 1;
        comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            values.push_back(text.substr(start));
            return code;
        }
        values.push_back(text.substr(start, comma - start));
    }
}

class Reader {
public:
    explicit Reader(bool lenient) : m_lenient(lenient) {}

    std::vector<Statement> read(std::string_view text)
    {
        // Lenient: the record line waiting for lines that may continue it, a view into the text
        // until one does; then a copy that they join.
        std::string_view pendingLine;
        size_t pendingLineNumber = 0;
        std::string joinedLine;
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
            if (!pendingLine.empty() && !pendingLine.ends_with('/') &&
                !BAI2Records::isRecordCode(line.substr(0, line.find_first_of(",/")))) {
                if (pendingLine.data() != joinedLine.data()) {
                    // The account may still view the last joined record.
                    if (m_account)
                        m_account->holdPendingFields();
                    joinedLine.assign(pendingLine);
                }
                joinedLine.append(line);
                pendingLine = joinedLine;
                ++m_joinedLines;
                return;
            }
            if (!pendingLine.empty())
                readLine(pendingLine, pendingLineNumber);
            pendingLine = line;
            pendingLineNumber = number;
        });
        if (!pendingLine.empty())
            readLine(pendingLine, pendingLineNumber);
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
            handle(recordOf(record, number, m_values));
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

    void handle(std::string_view code)
    {
        if (m_fileOpen)
            ++m_fileRecords;
        if (m_groupOpen)
            ++m_groupRecords;
        if (m_account)
            m_account->countRecord();
        const Fields &values = m_values;
        if (code == "01")
            openFile(values);
        else if (code == "02")
            openGroup(values);
        else if (code == "03")
            openAccount(values);
        else if (code == "16")
            readDetail(values);
        else if (code == "88")
            readContinuation(values);
        else if (code == "49")
            closeAccount(values);
        else if (code == "98")
            closeGroup(values);
        else
            closeFile(values);
        m_previousCode = code;
    }

    void openFile(const Fields &values)
    {
        if (m_fileOpen || !m_result.empty())
            failOrder("01", m_line);
        const std::string_view *version = fieldAt(values, 8);
        if (!version || *version != "2") {
            // BTRS, the successor of BAI2, writes version 3; some banks leave the version out.
            const bool btrs = version && *version == "3";
            if (!m_lenient || (!btrs && version && !version->empty()))
                failOrder("01", m_line);
            if (btrs)
                m_version = *version;
            else
                m_versionMissing = true;
        }
        m_fileRecords = 1;
        m_fileOpen = true;
    }

    void openGroup(const Fields &values)
    {
        if (!m_fileOpen || m_groupOpen)
            failOrder("02", m_line);
        const std::string_view *asOf = fieldAt(values, 4);
        std::optional<std::string> date = asOf ? OstrelValue::dateFromYYMMDD(*asOf) : std::nullopt;
        if (!date)
            failOrder("02", m_line);
        m_asOfDate = std::move(*date);
        ++m_groupCount;
        m_groupTotal = 0;
        m_groupRecords = 1;
        m_accountCount = 0;
        m_groupFirstStatement = m_result.size();
        const std::string_view *currency = fieldAt(values, 6);
        m_groupCurrency = currency && !currency->empty() ? OstrelText::upper(*currency) : "USD";
        m_groupOpen = true;
    }

    void openAccount(const Fields &values)
    {
        if (!m_groupOpen || m_account)
            failOrder("03", m_line);
        const std::string_view *number = fieldAt(values, 1);
        if (!number || number->empty())
            failOrder("03", m_line);
        ++m_accountCount;
        const std::string_view *currency = fieldAt(values, 2);
        Fields summary(values.size() > 2 ? values.begin() + 2 : values.end(), values.end());
        m_accountLine = m_line;
        m_account.emplace(std::string(*number),
                          currency && !currency->empty() ? OstrelText::upper(*currency) : m_groupCurrency,
                          std::move(summary), m_asOfDate, m_line, m_lenient);
    }

    void readDetail(const Fields &values)
    {
        if (!m_account)
            failOrder("16", m_line);
        m_account->addDetail(values, m_line);
    }

    void readContinuation(const Fields &values)
    {
        if (!m_account)
            failOrder("88", m_line);
        // Only the summaries gather the fields of continuations; a detail's text joins them.
        if (m_account->summaryFields() + values.size() > maxRecordFields)
            failTooManyFields("03", m_accountLine, true);
        if (!m_account->continueRecord(values, m_previousCode))
            failOrder("88", m_line);
    }

    void closeAccount(const Fields &values)
    {
        if (!m_account)
            failOrder("49", m_line);
        m_result.push_back(m_account->close(values));
        m_groupTotal += m_account->total();
        m_account.reset();
    }

    void closeGroup(const Fields &values)
    {
        if (!m_groupOpen || m_account)
            failOrder("98", m_line);
        if (!totalMatches(fieldAt(values, 1), m_groupTotal) ||
            !countMatches(fieldAt(values, 2), m_accountCount) ||
            !countMatches(fieldAt(values, 3), m_groupRecords)) {
            for (size_t i = m_groupFirstStatement; i < m_result.size(); ++i)
                m_result[i].warnings.emplace_back(groupTrailerWarning);
        }
        m_fileTotal += m_groupTotal;
        m_groupOpen = false;
    }

    void closeFile(const Fields &values)
    {
        if (!m_fileOpen || m_groupOpen)
            failOrder("99", m_line);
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
    Fields m_values;                          // one buffer for the values of every record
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
