/*
 * Splits CSV text into records of fields, one `next` call per record, so callers can stop early,
 * start below a header, or read everything. The `Tokenizer` scans in one of three states: inside
 * quotes, just after a closing quote, or in plain text. A field stays a view into the source text
 * until undoing its quoting changes the text; from then on it is copied into the record. A record
 * with no visible character is dropped. A quoting fault ends the scan and is kept for callers,
 * which either throw it or try another delimiter.
 */
#include "import/csv/csv_tokenizer.h"

#include <algorithm>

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
    // U8_NEXT reads at most `length` bytes, so a truncated sequence at the end of the text gives a
    // negative value and cannot read past the end; `i` must be below the text's size.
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
    // Ill-formed bytes count as an ordinary character, so they never join a delimiter or quote.
    return c < 0 ? U_GCB_OTHER : u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
}

}  // namespace

namespace CSVStatement {

Tokenizer::Tokenizer(std::string_view text, char delimiter, size_t from)
    : m_text(text), m_delimiter(delimiter), m_delimiterIsControl(static_cast<uint8_t>(delimiter) < 0x20),
      m_pos(std::min(from, text.size()))
{
    // Only these bytes stop the fast scan in plain text; every other byte is skipped in bulk.
    for (uint8_t c : {uint8_t('"'), uint8_t('\n'), uint8_t('\r'), static_cast<uint8_t>(delimiter)})
        m_special[c] = true;
}

// A combining mark (or joiner, or spacing mark) after the character, or a prepended mark
// before it, makes it part of a larger character, and then a delimiter or quote is text.
bool Tokenizer::joinsNoNeighbour(size_t i) const
{
    // Only non-ASCII neighbours are checked, since no ASCII character has these break classes. For
    // example, a delimiter followed by U+0301 returns false.
    if (i + 1 < m_text.size() && byteAt(m_text, i + 1) >= 0x80) {
        const int32_t next = graphemeBreak(codePointAt(m_text, i + 1));
        if (next == U_GCB_EXTEND || next == U_GCB_ZWJ || next == U_GCB_SPACING_MARK)
            return false;
    }
    if (i > 0 && byteAt(m_text, i - 1) >= 0x80) {
        const auto *bytes = reinterpret_cast<const uint8_t *>(m_text.data());
        // U8_PREV steps back through a window of at most four bytes before `i`. For i = 10 the
        // window starts at 6 with offset 4, enough for the longest UTF-8 sequence.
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
    // Called only with `m_pos` on a CR or LF, so a CR LF pair counts as one line break.
    if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n')
        m_pos += 2;
    else
        m_pos += 1;
}

// Whether `piece` holds a character other than white space and line breaks; decided as the
// field grows, so that a long line of empty fields is never scanned twice.
void Tokenizer::noteVisible(std::string_view piece)
{
    if (m_visible)
        return;
    for (char c : piece) {
        const auto byte = static_cast<uint8_t>(c);
        // Bytes before the first non-ASCII one were all white space, so trimming the whole piece
        // still gives the right answer.
        if (byte >= 0x80) {
            m_visible = !OstrelText::trimmed(piece).empty();
            return;
        }
        // Space and tab through CR (tab, LF, VT, FF, CR) are the only invisible ASCII bytes.
        if (byte != ' ' && (byte < '\t' || byte > '\r')) {
            m_visible = true;
            return;
        }
    }
}

// The text from `start` to `end` joins the open field.
void Tokenizer::addText(CSVRecord &record, size_t start, size_t end)
{
    const std::string_view piece = m_text.substr(start, end - start);
    noteVisible(piece);
    // While the field is still a view, the text is not copied. The view from `m_fieldStart` covers
    // it when the field closes.
    if (m_owning)
        record.append(piece);
}

// The open field's text up to `end` moves into the record, as its quoting is undone.
void Tokenizer::ownField(CSVRecord &record, size_t end)
{
    // Only the first change copies the text seen so far. Later pieces arrive through `addText`.
    if (!m_owning)
        record.append(m_text.substr(m_fieldStart, end - m_fieldStart));
    m_owning = true;
}

void Tokenizer::closeField(CSVRecord &record, size_t end)
{
    if (m_owning)
        record.closeField();
    else
        record.addView(m_text.data(), m_fieldStart, end - m_fieldStart);
    m_owning = false;
}

bool Tokenizer::finishRecord(CSVRecord &record)
{
    m_quoteClosed = false;
    const bool visible = m_visible;
    m_visible = false;
    // An invisible record is emptied and `next` reports false, so `next`'s loop goes on to the
    // following line.
    if (!visible)
        record.clear();
    return visible;
}

bool Tokenizer::next(CSVRecord &record)
{
    m_stop.tick();
    // `record` is reused, so it is emptied before each record.
    record.clear();
    if (m_done)
        return false;
    const size_t n = m_text.size();
    const char *text = m_text.data();
    m_fieldStart = m_pos;
    m_owning = false;
    while (m_pos < n) {
        if (m_inQuotes) {
            size_t end = m_pos;
            while (end < n && text[end] != '"' && text[end] != '\r')
                ++end;
            addText(record, m_pos, end);
            m_pos = end;
            if (end == n)
                break;
            // A CR inside quotes, alone or before LF, is stored as one LF. This forces the field
            // to be owned, because the view would keep the CR.
            if (text[end] == '\r') {
                ownField(record, end);
                record.append('\n');
                skipLineBreak();
            } else if (!standsAlone(end)) {
                // A quote joined to a mark is text, where it stands.
                if (m_owning)
                    record.append('"');
                m_visible = true;
                ++m_pos;
            } else if (end + 1 < n && text[end + 1] == '"' && standsAlone(end + 1)) {
                ownField(record, end);
                record.append('"');
                m_visible = true;
                m_pos += 2;
            } else {
                m_inQuotes = false;
                m_quoteClosed = true;
                // The closing quote's position ends the field. White space read after it is not
                // included.
                m_fieldEnd = end;
                ++m_pos;
            }
            continue;
        }

        if (m_quoteClosed) {
            // After a closing quote only white space may come before the delimiter or the
            // end of the line.
            const uint8_t c = byteAt(m_text, m_pos);
            if (c == static_cast<uint8_t>(m_delimiter) && (m_delimiterIsControl || standsAlone(m_pos))) {
                closeField(record, m_fieldEnd);
                m_quoteClosed = false;
                ++m_pos;
                m_fieldStart = m_pos;
            } else if (c == '\n' || c == '\r') {
                closeField(record, m_fieldEnd);
                skipLineBreak();
                m_fieldStart = m_pos;
                if (finishRecord(record))
                    return true;
            } else {
                size_t next = m_pos + 1;
                const UChar32 ch = c < 0x80 ? UChar32(c) : codePointAt(m_text, m_pos, &next);
                // Any visible character, a second quote, or ill-formed bytes between the closing
                // quote and the delimiter make the field malformed. The scan stops for good.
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
        noteVisible(m_text.substr(m_pos, end - m_pos));
        m_pos = end;
        if (end == n)
            break;
        const char c = text[end];
        if (c == '\n' || c == '\r') {
            closeField(record, end);
            skipLineBreak();
            m_fieldStart = m_pos;
            if (finishRecord(record))
                return true;
        } else if (c == m_delimiter) {
            ++m_pos;
            // A delimiter joined to a mark stays inside the field and, being visible, makes the
            // record visible.
            if (m_delimiterIsControl || standsAlone(end)) {
                closeField(record, end);
                m_fieldStart = m_pos;
            } else {
                m_visible = true;
            }
        } else if (!standsAlone(end) ||
                   (end != m_fieldStart &&
                    !OstrelText::trimmedHorizontal(m_text.substr(m_fieldStart, end - m_fieldStart))
                         .empty())) {
            // A quote after other text is part of that text.
            m_visible = true;
            ++m_pos;
        } else {
            // An opening quote: spaces before it are not part of the field.
            m_inQuotes = true;
            m_quoteStart = end;
            ++m_pos;
            m_fieldStart = m_pos;
        }
    }

    m_done = true;
    if (m_inQuotes) {
        m_fault = QuotingFault::unclosed;
        record.clear();
        return false;
    }
    // Text that ends in a line break closes an empty last field here. `finishRecord` then drops
    // that empty record.
    closeField(record, m_quoteClosed ? m_fieldEnd : n);
    return finishRecord(record);
}

size_t Tokenizer::unclosedQuoteLine() const
{
    size_t line = 1;
    for (size_t i = 0; i < m_quoteStart; ++i) {
        // Counts LF, and CR only when no LF follows, so CR LF is one break. Lines count from the
        // start of the whole text, even for a tokenizer started at `from`.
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

std::optional<HeaderFound> findHeader(std::string_view text, char delimiter,
                                      const std::function<bool(const CSVRecord &)> &isHeader)
{
    Tokenizer tokenizer(text, delimiter);
    CSVRecord record;
    // Only the first `headerSearchDepth` visible records are tried. The returned index counts
    // visible records, and the position is where the records below the header start.
    for (size_t index = 0; index < headerSearchDepth && tokenizer.next(record); ++index) {
        if (isHeader(record))
            return HeaderFound{record, index, tokenizer.position()};
    }
    return std::nullopt;
}

std::optional<QuotingStopped> quotingStopBelow(std::string_view text, char delimiter, size_t from)
{
    Tokenizer tokenizer(text, delimiter, from);
    CSVRecord record;
    while (tokenizer.next(record)) {
    }
    if (const std::optional<QuotingFault> fault = tokenizer.fault())
        return QuotingStopped{*fault, tokenizer.unclosedQuoteLine()};
    return std::nullopt;
}

std::string unclosedBelowHeaderMessage(size_t line)
{
    return "CSV has an unclosed quoted field, opened on line " + std::to_string(line) + ".";
}

std::optional<HeadedRecords> recordsUnderHeader(std::string_view text,
                                                const std::function<bool(const CSVRecord &)> &isHeader)
{
    // Delimiters are tried in the order of `delimiters`. The first whose header test passes and
    // whose lower records tokenize without a malformed field wins.
    for (char delimiter : delimiters) {
        std::optional<HeaderFound> header = findHeader(text, delimiter, isHeader);
        if (!header)
            continue;
        HeadedRecords found;
        // The records above the header were not kept by `findHeader`, so they are read again. The
        // header therefore sits at `headerIndex` in `found.records`.
        Tokenizer above(text, delimiter);
        CSVRecord record;
        for (size_t i = 0; i < header->index && above.next(record); ++i)
            found.records.push_back(record);
        found.records.push_back(std::move(header->header));
        found.headerIndex = header->index;
        Tokenizer below(text, delimiter, header->end);
        while (below.next(record))
            found.records.push_back(record);
        if (below.fault() == QuotingFault::unclosed)
            throwInvalid(unclosedBelowHeaderMessage(below.unclosedQuoteLine()));
        if (below.fault())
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
    // An empty `acceptFirst` skips the first-record test. Faults give nullopt here instead of an
    // error.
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
        // Each given view becomes its own owned field.
        append(field);
        closeField();
    }
}

CSVRecord &CSVRecord::operator=(const CSVRecord &other)
{
    // Without this check, `clear()` would erase the source before it is copied.
    if (this == &other)
        return *this;
    clear();
    size_t total = 0;
    for (size_t i = 0; i < other.size(); ++i)
        total += other.m_fields[i].size;
    m_own.reserve(total);
    m_fields.reserve(other.size());
    for (size_t i = 0; i < other.size(); ++i) {
        // Every field passes through `append` and `closeField`, so the copy's fields are measured
        // in its own buffer rather than in the other record's source text.
        append(other[i]);
        closeField();
    }
    return *this;
}

bool operator==(const CSVRecord &a, const CSVRecord &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Compares field text only, not whether the field is a view or owned.
        if (a[i] != b[i])
            return false;
    }
    return true;
}

void CSVRecord::closeField()
{
    // The open field runs from `m_openStart` to the buffer's end. The next field then opens where
    // this one closes.
    m_fields.push_back({m_openStart, static_cast<uint32_t>(m_own.size() - m_openStart), true});
    m_openStart = m_own.size();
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
    m_source = nullptr;
    m_fields.clear();
    m_own.clear();
    m_openStart = 0;
}
