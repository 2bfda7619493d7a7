#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "import/statement_intake.h"

// Compact JSON written piece by piece into a buffer that goes to `out` whenever it fills, so
// that a document of any size never exists whole in memory. Texts are written as UTF-8, with
// the escapes JSON requires and every invalid UTF-8 sequence replaced by U+FFFD.
class JSONStreamWriter {
public:
    // Writes to `out`, or keeps everything for text() when `out` is null.
    explicit JSONStreamWriter(std::FILE *out);

    void raw(std::string_view text)
    {
        m_buffer.append(text);
        spill();
    }
    void string(std::string_view text);
    void integer(int64_t value);
    void null() { raw("null"); }

    // Sends what is buffered; false when `out` has refused any write so far.
    bool flush();
    // The whole document, when writing to no file.
    const std::string &text() const { return m_buffer; }

private:
    void spill()
    {
        if (m_out && m_buffer.size() >= spillSize)
            flush();
    }

    static constexpr std::size_t spillSize = 1 << 20;
    std::FILE *m_out;
    std::string m_buffer;
    bool m_failed = false;
};

// The statement as a JSON object: account, currency, opening and closing in integer cents (null
// when absent), rows and warnings, in this order.
void writeStatementJSON(JSONStreamWriter &writer, const Statement &statement);

// The result of an import as one JSON document: {"statements":[...],"errors":[...]}.
void writeImportResultJSON(JSONStreamWriter &writer, const ImportResult &result);
std::string importResultJSON(const ImportResult &result);
