#pragma once

// What the standard and the lenient CSV readings share: reading the records below a header,
// with the choices that only the lenient reading makes.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "import/csv/csv_statement.h"
#include "import/csv/csv_tables.h"
#include "values/ostrel_value.h"

namespace CSVReading {

using ColumnField = std::optional<size_t> CSVColumns::*;
ColumnField columnField(CSVTables::ColumnKind kind);

struct Options {
    // Cells per record that the header names; columns further right are no direction column.
    size_t headerWidth = 0;
    // The next header cell right of the description whose key is also a description name: it
    // describes the rows when the description column holds only direction words.
    std::optional<size_t> nextDescription;
    // Date cells with a time of day after the date, and year:month:day dates.
    bool lenientDates = false;
    // Per header cell, the direction words its name announces (lenient only; may be empty).
    std::vector<const CSVTables::DirectionHeader *> directionHeaders;
    // The day two-digit years are read against, taken once per file.
    std::chrono::year_month_day today = OstrelValue::today();
};

// What a reading relied on, for the lenient warning.
struct Findings {
    bool datesWithTimes = false;
    bool datesWithColons = false;
    std::optional<size_t> directionColumn;
    bool directionFromHeader = false;  // the direction column's words came from its header's language
};

Statement readTable(std::span<const CSVRecord> records, const CSVColumns &columns, int64_t firstRecordNumber,
                    DateOrder dateOrder, bool invert, const Options &options, Findings *findings = nullptr);

// True when `word` is one of the space-separated words of `words` (the tables' word lists).
bool isListedWord(std::string_view words, std::string_view word);

// A date cell as the lenient reading sees it: without a time of day after the date, and with
// year:month:day written with hyphens (in `buffer`). Notes in `findings` what it allowed.
std::string_view lenientDateCell(std::string_view cell, std::string &buffer, Findings &findings);

// How a numeric date cell proves the order of its column: by a first number above 12 before
// a second of at most 12 (day first) or the reverse (month first). `ambiguous` is a numeric
// date with separators that both orders read, each differently unless the numbers are equal.
enum class DateShape { other, dayFirst, monthFirst, ambiguous };
DateShape dateShape(std::string_view cell);

// "YYYY-MM-DD" as "YYYY-DD-MM": an ambiguous date read in the other order.
void swapMonthAndDay(std::string &isoDate);

}  // namespace CSVReading
