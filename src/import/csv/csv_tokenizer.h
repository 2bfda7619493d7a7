#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/csv/csv_record.h"
#include "values/reading_stop.h"

namespace CSVStatement {

// Why a text could not be split at a delimiter. Trying the next delimiter is the usual
// answer, so the tokenizer reports this as a value rather than throwing.
enum class QuotingFault { unclosed, malformed };

// The reader's message for a fault.
const char *message(QuotingFault fault);

// Walks a CSV text record by record, so that a caller that needs only the first records
// does not split the whole text. The records are those `records` returns, in order.
class Tokenizer {
public:
    // `from` is where the first record begins: the position after a record read before.
    Tokenizer(std::string_view text, char delimiter, size_t from = 0);

    // The next record with visible content into `record`; false at the end of the text and at
    // an unclosed or malformed quoted field, which fault() then names.
    bool next(CSVRecord &record);

    // Where the next record begins.
    size_t position() const { return m_pos; }

    // What stopped the records early, if anything did.
    std::optional<QuotingFault> fault() const { return m_fault; }

    // The line (from 1) on which the quoted field that stopped the records opened.
    size_t unclosedQuoteLine() const;

private:
    // Whether the ASCII character at `i` is a user-perceived character of its own. Only a
    // non-ASCII neighbour can join it to another, so plain text never reaches ICU.
    bool standsAlone(size_t i) const
    {
        const bool nextIsASCII = i + 1 >= m_text.size() || static_cast<unsigned char>(m_text[i + 1]) < 0x80;
        const bool previousIsASCII = i == 0 || static_cast<unsigned char>(m_text[i - 1]) < 0x80;
        return (nextIsASCII && previousIsASCII) || joinsNoNeighbour(i);
    }
    bool joinsNoNeighbour(size_t i) const;
    void skipLineBreak();
    void noteVisible(std::string_view piece);
    void addText(CSVRecord &record, size_t start, size_t end);
    void ownField(CSVRecord &record, size_t end);
    void closeField(CSVRecord &record, size_t end);
    bool finishRecord(CSVRecord &record);

    ReadingStop::Poll m_stop;  // a reading of millions of records can be stopped part-way
    std::string_view m_text;
    char m_delimiter;
    bool m_delimiterIsControl;
    std::array<bool, 256> m_special{};
    size_t m_pos = 0;
    // The open field is the text from m_fieldStart, unless undoing its quoting (a doubled quote,
    // a line break inside) made the record hold it.
    size_t m_fieldStart = 0;
    size_t m_fieldEnd = 0;  // where a closed quoted field's text ends
    bool m_owning = false;
    bool m_inQuotes = false;
    size_t m_quoteStart = 0;  // where the open quoted field began
    bool m_quoteClosed = false;
    bool m_visible = false;  // the current record holds a visible character
    bool m_done = false;
    std::optional<QuotingFault> m_fault;
};

// The delimiters the readers try, in this order, and how many records down they look for a
// header.
inline constexpr std::array<char, 4> delimiters{',', ';', '\t', '|'};
inline constexpr size_t headerSearchDepth = 25;

// A header that `isHeader` accepted among the first records of `text` split at `delimiter`: the
// record itself, how many records came before it, and where the records below it begin.
// Nothing when no record there is a header or the quoting above it is unsound.
struct HeaderFound {
    CSVRecord header;
    size_t index = 0;
    size_t end = 0;
};
std::optional<HeaderFound> findHeader(std::string_view text, char delimiter,
                                      const std::function<bool(const CSVRecord &)> &isHeader);

// What a reading that walks the records as the tokenizer yields them throws when the quoting
// fails further down, so that its caller answers as it would before reading a row: the
// tokenizer's fault and the line on which the quoted field that stopped it opened.
struct QuotingStopped {
    QuotingFault fault;
    size_t line;
};

// Splits the records of `text` from `from` to the end only to learn whether the quoting holds.
std::optional<QuotingStopped> quotingStopBelow(std::string_view text, char delimiter, size_t from);

// The message for an unclosed quoted field below a header.
std::string unclosedBelowHeaderMessage(size_t line);

// All records of `text` split at the first of the delimiters whose quoting is sound and one of
// whose first records `isHeader` accepts; nothing when no delimiter gives one.
// Only the first records are split for a delimiter without a header. A quoted field below a
// header that never closes is refused with its line: the rest of the file would be one field.
struct HeadedRecords {
    std::vector<CSVRecord> records;
    size_t headerIndex = 0;
};
std::optional<HeadedRecords> recordsUnderHeader(std::string_view text,
                                                const std::function<bool(const CSVRecord &)> &isHeader);

// Every record of `text` split at `delimiter`; nothing when the quoting is unsound or when
// `acceptFirst`, if given, refuses the first record (then the rest is not split).
std::optional<std::vector<CSVRecord>>
allRecords(std::string_view text, char delimiter,
           const std::function<bool(const CSVRecord &)> &acceptFirst = {});

// The text after a UTF-8 byte order mark, if it starts with one.
inline std::string_view withoutByteOrderMark(std::string_view text)
{
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

}  // namespace CSVStatement
