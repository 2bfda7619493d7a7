/*
 * Serializes an import result as compact JSON through JSONStreamWriter, which appends each piece
 * to a buffer and, when it has a file, writes that buffer out once it reaches the spill size.
 * writeImportResultJSON walks the statements and hands each to writeStatementJSON, which emits
 * account, currency, balances, rows and warnings through raw(), string() and integer(); the errors
 * follow as strings. With a null file nothing is spilled, and importResultJSON returns the whole
 * document from text(). A caller writing to a file must call flush() last, both to send the
 * remaining bytes and to learn whether any write failed.
 */
#include "cli/json_output.h"

#include <array>
#include <charconv>

#include "values/text.h"

// With a file, reserves the 1 MiB spill size plus 64 KiB, so the buffer can pass the spill point
// by a piece of up to 64 KiB without reallocating before spill() empties it; with no file, the
// buffer grows to hold the whole document.
JSONStreamWriter::JSONStreamWriter(std::FILE *out) : m_out(out)
{
    if (m_out)
        m_buffer.reserve(spillSize + (64 << 10));
}

bool JSONStreamWriter::flush()
{
    // A writer with no file keeps its buffer, which text() then returns whole.
    if (!m_out)
        return true;
    if (!m_buffer.empty() && std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out) != m_buffer.size())
        m_failed = true;
    // The buffer is emptied even after a failed write, so those bytes are dropped; m_failed stays
    // set, and every later flush reports false.
    m_buffer.clear();
    if (std::fflush(m_out) != 0)
        m_failed = true;
    return !m_failed;
}

void JSONStreamWriter::integer(int64_t value)
{
    // The longest int64_t in decimal, -9223372036854775808, takes 20 characters, so 24 always
    // suffice; to_chars writes no terminator, and ptr marks the end.
    char digits[24];
    m_buffer.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    spill();
}

// The bytes that stand for themselves in a JSON string: printable ASCII but the quote and
// the backslash.
constexpr std::array<bool, 256> plain = [] {
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x80; ++c)
        table[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return table;
}();

void JSONStreamWriter::string(std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    m_buffer += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of plain ASCII, the bulk of any statement, are copied whole.
        std::size_t run = i;
        while (run < text.size() && plain[static_cast<unsigned char>(text[run])])
            ++run;
        m_buffer.append(text.data() + i, run - i);
        i = run;
        if (i == text.size())
            break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A byte from 0x80 up begins a multibyte sequence: a valid one is copied as it stands and
        // an invalid one becomes U+FFFD; either way, i advances by the `consumed` the call
        // reports.
        if (c >= 0x80) {
            std::size_t consumed = 0;
            if (OstrelText::utf8SequenceLength(text.substr(i), consumed) > 0)
                m_buffer.append(text.data() + i, consumed);
            else
                m_buffer += "\xEF\xBF\xBD";
            i += consumed;
            continue;
        }
        switch (c) {
        case '"':
            m_buffer += "\\\"";
            break;
        case '\\':
            m_buffer += "\\\\";
            break;
        case '\b':
            m_buffer += "\\b";
            break;
        case '\f':
            m_buffer += "\\f";
            break;
        case '\n':
            m_buffer += "\\n";
            break;
        case '\r':
            m_buffer += "\\r";
            break;
        case '\t':
            m_buffer += "\\t";
            break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0x0F]};
            m_buffer.append(escape, sizeof escape);
        }
        }
        ++i;
    }
    m_buffer += '"';
    spill();
}

namespace {

void balance(JSONStreamWriter &writer, const std::optional<int64_t> &cents)
{
    if (cents)
        writer.integer(*cents);
    else
        writer.null();
}

void stringArray(JSONStreamWriter &writer, const std::vector<std::string> &texts)
{
    writer.raw("[");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            writer.raw(",");
        writer.string(texts[i]);
    }
    writer.raw("]");
}

}  // namespace

void writeStatementJSON(JSONStreamWriter &writer, const Statement &statement)
{
    writer.raw("{\"account\":");
    writer.string(statement.account);
    writer.raw(",\"currency\":");
    writer.string(statement.currency);
    writer.raw(",\"opening\":");
    balance(writer, statement.opening);
    writer.raw(",\"closing\":");
    balance(writer, statement.closing);
    writer.raw(",\"rows\":[");
    for (std::size_t i = 0; i < statement.rows.size(); ++i) {
        const BankRow &row = statement.rows[i];
        // The first row opens without a comma and each later one with it, which keeps the array
        // valid for any count, zero included.
        writer.raw(i == 0 ? "{\"date\":" : ",{\"date\":");
        writer.string(row.date);
        writer.raw(",\"description\":");
        writer.string(row.description);
        writer.raw(",\"reference\":");
        writer.string(row.reference);
        // Only the default reading finds payees; rows without one keep the standard shape.
        if (!row.payee.empty()) {
            writer.raw(",\"payee\":");
            writer.string(row.payee);
        }
        writer.raw(",\"cents\":");
        writer.integer(row.cents);
        writer.raw("}");
    }
    writer.raw("],\"warnings\":");
    stringArray(writer, statement.warnings);
    writer.raw("}");
}

void writeImportResultJSON(JSONStreamWriter &writer, const ImportResult &result)
{
    writer.raw("{\"statements\":[");
    for (std::size_t i = 0; i < result.statements.size(); ++i) {
        if (i > 0)
            writer.raw(",");
        writeStatementJSON(writer, result.statements[i]);
    }
    writer.raw("],\"errors\":[");
    for (std::size_t i = 0; i < result.errors.size(); ++i) {
        if (i > 0)
            writer.raw(",");
        // Each failure is written as its failureText message, one string per failure.
        writer.string(failureText(result.errors[i]));
    }
    writer.raw("]}");
}

std::string importResultJSON(const ImportResult &result)
{
    // With a null file, spill() never flushes, so text() holds the complete document.
    JSONStreamWriter writer(nullptr);
    writeImportResultJSON(writer, result);
    return writer.text();
}
