#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// One record of a CSV text: its fields in line order, stored end to end so that a line of
// many empty fields costs a few bytes per field.
class CSVRecord {
public:
    CSVRecord() = default;
    CSVRecord(std::initializer_list<std::string_view> fields);

    size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    std::string_view operator[](size_t i) const;
    std::vector<std::string> fields() const;

    // Building, as the tokenizer does: text is added to the last, open field.
    void append(std::string_view bytes) { m_text.append(bytes); }
    void append(char c) { m_text.push_back(c); }
    std::string_view openField() const { return std::string_view(m_text).substr(openFieldStart()); }
    void clearOpenField() { m_text.resize(openFieldStart()); }
    void closeField() { m_ends.push_back(static_cast<uint32_t>(m_text.size())); }
    void clear();

    friend bool operator==(const CSVRecord &, const CSVRecord &) = default;

private:
    size_t openFieldStart() const { return m_ends.empty() ? 0 : m_ends.back(); }

    std::string m_text;
    std::vector<uint32_t> m_ends;
};
