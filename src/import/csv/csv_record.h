#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// One record of a CSV text: its fields in line order. A record the tokenizer fills refers to
// the text for every field that reads as written, and holds only the fields whose quoting had
// to be undone, so reading a file copies almost nothing. A copy holds all of its text itself
// and outlives the text it came from.
class CSVRecord {
public:
    CSVRecord() = default;
    CSVRecord(std::initializer_list<std::string_view> fields);
    CSVRecord(const CSVRecord &other) { *this = other; }
    CSVRecord &operator=(const CSVRecord &other);
    CSVRecord(CSVRecord &&) = default;
    CSVRecord &operator=(CSVRecord &&) = default;

    size_t size() const { return m_fields.size(); }
    bool empty() const { return m_fields.empty(); }
    std::string_view operator[](size_t i) const
    {
        const Field &field = m_fields[i];
        return {(field.owned ? m_own.data() : m_source) + field.start, field.size};
    }
    std::vector<std::string> fields() const;

    // Building by hand: text is added to the last, open field, which closeField ends.
    void append(std::string_view bytes) { m_own.append(bytes); }
    void append(char c) { m_own.push_back(c); }
    void closeField();
    void clear();

    // Building as the tokenizer does: a field that is `size` bytes of `source` from `start`, where
    // `source` is the same text for every field of the record.
    void addView(const char *source, size_t start, size_t size)
    {
        m_source = source;
        m_fields.push_back({start, static_cast<uint32_t>(size), false});
    }

    friend bool operator==(const CSVRecord &a, const CSVRecord &b);

private:
    struct Field {
        size_t start;  // in the source text, or in m_own when owned
        uint32_t size;
        bool owned;
    };

    const char *m_source = nullptr;
    std::vector<Field> m_fields;
    std::string m_own;
    size_t m_openStart = 0;  // where the open field begins in m_own
};
