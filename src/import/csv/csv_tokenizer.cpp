#include "import/csv/csv_tokenizer.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "model/ostrel_error.h"
#include "values/text.h"

namespace {

const char unclosedQuoteMessage[] = "CSV has an unclosed quoted field.";
const char malformedQuoteMessage[] = "Malformed quoted CSV field.";

uint8_t byteAt(std::string_view text, size_t i)
{
    return static_cast<uint8_t>(text[i]);
}

// The code point that starts at `i`, or a negative value for ill-formed bytes.
UChar32 codePointAt(std::string_view text, size_t i, size_t *next = nullptr)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data() + i);
    const int32_t length = static_cast<int32_t>(std::min<size_t>(text.size() - i, 4));
    int32_t offset = 0;
    UChar32 c;
    U8_NEXT(bytes, offset, length, c);
    if (next)
        *next = i + static_cast<size_t>(offset);
    return c;
}

int32_t graphemeBreak(UChar32 c)
{
    return c < 0 ? U_GCB_OTHER : u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
}

}  // namespace

namespace CSVStatement {

Tokenizer::Tokenizer(std::string_view text, char delimiter)
    : m_text(text), m_delimiter(delimiter), m_delimiterIsControl(static_cast<uint8_t>(delimiter) < 0x20)
{
    for (uint8_t c : {uint8_t('"'), uint8_t('\n'), uint8_t('\r'), static_cast<uint8_t>(delimiter)})
        m_special[c] = true;
}

// A combining mark (or joiner, or spacing mark) after the character, or a prepended mark
// before it, makes it part of a larger character, and then a delimiter or quote is text.
bool Tokenizer::joinsNoNeighbour(size_t i) const
{
    if (i + 1 < m_text.size() && byteAt(m_text, i + 1) >= 0x80) {
        const int32_t next = graphemeBreak(codePointAt(m_text, i + 1));
        if (next == U_GCB_EXTEND || next == U_GCB_ZWJ || next == U_GCB_SPACING_MARK)
            return false;
    }
    if (i > 0 && byteAt(m_text, i - 1) >= 0x80) {
        const auto *bytes = reinterpret_cast<const uint8_t *>(m_text.data());
        int32_t start = static_cast<int32_t>(i > 4 ? i - 4 : 0);
        int32_t offset = static_cast<int32_t>(i) - start;
        UChar32 c;
        U8_PREV(bytes + start, 0, offset, c);
        if (graphemeBreak(c) == U_GCB_PREPEND)
            return false;
    }
    return true;
}

// CR LF, CR and LF all end a line.
void Tokenizer::skipLineBreak()
{
    if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n')
        m_pos += 2;
    else
        m_pos += 1;
}

// Whether `piece` holds a character other than white space and line breaks; decided as it
// is added, so that a long line of empty fields is never scanned twice.
void Tokenizer::appendText(CSVRecord &record, std::string_view piece)
{
    record.append(piece);
    if (m_visible)
        return;
    for (char c : piece) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte >= 0x80) {
            m_visible = !OstrelText::trimmed(piece).empty();
            return;
        }
        if (byte != ' ' && (byte < '\t' || byte > '\r')) {
            m_visible = true;
            return;
        }
    }
}

void Tokenizer::appendVisible(CSVRecord &record, char c)
{
    record.append(c);
    m_visible = true;
}

bool Tokenizer::finishRecord(CSVRecord &record)
{
    record.closeField();
    m_quoteClosed = false;
    const bool visible = m_visible;
    m_visible = false;
    if (!visible)
        record.clear();
    return visible;
}

bool Tokenizer::next(CSVRecord &record)
{
    record.clear();
    if (m_done)
        return false;
    const size_t n = m_text.size();
    const char *text = m_text.data();
    while (m_pos < n) {
        if (m_inQuotes) {
            size_t end = m_pos;
            while (end < n && text[end] != '"' && text[end] != '\r')
                ++end;
            appendText(record, m_text.substr(m_pos, end - m_pos));
            m_pos = end;
            if (end == n)
                break;
            if (text[end] == '\r') {
                record.append('\n');
                skipLineBreak();
            } else if (!standsAlone(end)) {
                appendVisible(record, '"');
                ++m_pos;
            } else if (end + 1 < n && text[end + 1] == '"' && standsAlone(end + 1)) {
                appendVisible(record, '"');
                m_pos += 2;
            } else {
                m_inQuotes = false;
                m_quoteClosed = true;
                ++m_pos;
            }
            continue;
        }

        if (m_quoteClosed) {
            // After a closing quote only white space may come before the delimiter or the
            // end of the line.
            const uint8_t c = byteAt(m_text, m_pos);
            if (c == static_cast<uint8_t>(m_delimiter) && (m_delimiterIsControl || standsAlone(m_pos))) {
                record.closeField();
                m_quoteClosed = false;
                ++m_pos;
            } else if (c == '\n' || c == '\r') {
                skipLineBreak();
                if (finishRecord(record))
                    return true;
            } else {
                size_t next = m_pos + 1;
                const UChar32 ch = c < 0x80 ? UChar32(c) : codePointAt(m_text, m_pos, &next);
                if (ch < 0 || ch == '"' || !OstrelText::isWhitespaceOrNewline(ch)) {
                    m_done = true;
                    m_fault = QuotingFault::malformed;
                    record.clear();
                    return false;
                }
                m_pos = next;
            }
            continue;
        }

        size_t end = m_pos;
        while (end < n && !m_special[static_cast<uint8_t>(text[end])])
            ++end;
        appendText(record, m_text.substr(m_pos, end - m_pos));
        m_pos = end;
        if (end == n)
            break;
        const char c = text[end];
        if (c == '\n' || c == '\r') {
            skipLineBreak();
            if (finishRecord(record))
                return true;
        } else if (c == m_delimiter) {
            if (m_delimiterIsControl || standsAlone(end))
                record.closeField();
            else
                appendVisible(record, c);
            ++m_pos;
        } else if (!standsAlone(end) || !OstrelText::trimmedHorizontal(record.openField()).empty()) {
            // A quote after other text is part of that text.
            appendVisible(record, '"');
            ++m_pos;
        } else {
            // An opening quote: spaces before it are not part of the field.
            record.clearOpenField();
            m_inQuotes = true;
            m_quoteStart = end;
            ++m_pos;
        }
    }

    m_done = true;
    if (m_inQuotes) {
        m_fault = QuotingFault::unclosed;
        record.clear();
        return false;
    }
    if (record.empty() && record.openField().empty())
        return false;
    return finishRecord(record);
}

size_t Tokenizer::unclosedQuoteLine() const
{
    size_t line = 1;
    for (size_t i = 0; i < m_quoteStart; ++i) {
        if (m_text[i] == '\n' || (m_text[i] == '\r' && (i + 1 >= m_text.size() || m_text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

std::vector<CSVRecord> records(std::string_view text, char delimiter)
{
    Tokenizer tokenizer(text, delimiter);
    std::vector<CSVRecord> result;
    CSVRecord record;
    while (tokenizer.next(record))
        result.push_back(record);
    if (const std::optional<QuotingFault> fault = tokenizer.fault())
        throwInvalid(message(*fault));
    return result;
}

const char *message(QuotingFault fault)
{
    return fault == QuotingFault::unclosed ? unclosedQuoteMessage : malformedQuoteMessage;
}

std::optional<HeadedRecords> recordsUnderHeader(std::string_view text,
                                                const std::function<bool(const CSVRecord &)> &isHeader)
{
    // Records are copied at their exact size while the tokenizer reuses one buffer.
    for (char delimiter : delimiters) {
        Tokenizer tokenizer(text, delimiter);
        HeadedRecords found;
        CSVRecord record;
        bool headed = false;
        while (!headed && found.records.size() < headerSearchDepth && tokenizer.next(record)) {
            found.records.push_back(record);
            headed = isHeader(found.records.back());
        }
        if (!headed || tokenizer.fault())
            continue;
        found.headerIndex = found.records.size() - 1;
        while (tokenizer.next(record))
            found.records.push_back(record);
        if (tokenizer.fault() == QuotingFault::unclosed)
            throwInvalid("CSV has an unclosed quoted field, opened on line " +
                         std::to_string(tokenizer.unclosedQuoteLine()) + ".");
        if (tokenizer.fault())
            continue;
        return found;
    }
    return std::nullopt;
}

std::optional<std::vector<CSVRecord>> allRecords(std::string_view text, char delimiter,
                                                 const std::function<bool(const CSVRecord &)> &acceptFirst)
{
    Tokenizer tokenizer(text, delimiter);
    std::vector<CSVRecord> found;
    CSVRecord record;
    if (acceptFirst) {
        if (!tokenizer.next(record) || !acceptFirst(record))
            return std::nullopt;
        found.push_back(record);
    }
    while (tokenizer.next(record))
        found.push_back(record);
    if (tokenizer.fault())
        return std::nullopt;
    return found;
}

}  // namespace CSVStatement

CSVRecord::CSVRecord(std::initializer_list<std::string_view> fields)
{
    for (std::string_view field : fields) {
        append(field);
        closeField();
    }
}

std::string_view CSVRecord::operator[](size_t i) const
{
    const size_t start = i == 0 ? 0 : m_ends[i - 1];
    return std::string_view(m_text).substr(start, m_ends[i] - start);
}

std::vector<std::string> CSVRecord::fields() const
{
    std::vector<std::string> result;
    result.reserve(size());
    for (size_t i = 0; i < size(); ++i)
        result.emplace_back((*this)[i]);
    return result;
}

void CSVRecord::clear()
{
    m_text.clear();
    m_ends.clear();
}
