#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "import/csv/csv_record.h"

namespace CSVStatement {

// Walks a CSV text record by record, so that a caller that needs only the first records
// does not split the whole text. The records are those `records` returns, in order.
class Tokenizer {
public:
    Tokenizer(std::string_view text, char delimiter);

    // The next record with visible content into `record`; false at the end of the text.
    // Throws OstrelError for an unclosed or malformed quoted field.
    bool next(CSVRecord &record);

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
    void appendText(CSVRecord &record, std::string_view piece);
    void appendVisible(CSVRecord &record, char c);
    bool finishRecord(CSVRecord &record);

    std::string_view m_text;
    char m_delimiter;
    bool m_delimiterIsControl;
    std::array<bool, 256> m_special{};
    size_t m_pos = 0;
    bool m_inQuotes = false;
    bool m_quoteClosed = false;
    bool m_visible = false;  // the current record holds a visible character
    bool m_done = false;
};

} // namespace CSVStatement
