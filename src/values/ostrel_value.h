#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/locid.h>

#include "model/date_order.h"

// Pure readers and writers of money and dates. None keeps state or throws; each gives
// nothing for text it cannot read.
namespace OstrelValue {

// Bank amount text (1,234.56 / 1.234,56 / (12.00) / 12.00 DR / -$5 ...) as signed cents.
// Refuses ambiguous grouping, a third non-zero decimal and more than twelve integer digits.
std::optional<int64_t> parseAmount(std::string_view text);

// Cents as plain decimal text with two decimals: -1234.56. Exact for every 64-bit value.
std::string formatCents(int64_t cents);

// Today's date by the system clock (UTC). Readers take it once per file and pass it on, so
// that every date of one file is read against the same day.
std::chrono::year_month_day today();

// A bank date (20240131, 31.12.99, 03/04/2024, 5 Jan 2024, ...) as ISO YYYY-MM-DD.
// `order` decides only when both leading numbers could be a month. A two-digit year in a
// month-name date falls in the hundred years that begin eighty years before `today`.
std::optional<std::string> normalizeDate(std::string_view text, DateOrder order,
                                         const std::chrono::year_month_day &today);

// As above, with the clock read when a two-digit year needs it: for a single date outside any
// file reading.
std::optional<std::string> normalizeDate(std::string_view text, DateOrder order);

// Six digits YYMMDD (years 70-99 are 19xx, 00-69 are 20xx) as ISO YYYY-MM-DD.
std::optional<std::string> dateFromYYMMDD(std::string_view text);

// The ISO text of a real calendar day from 1900-01-01 to 9999-12-31; nothing otherwise.
std::optional<std::string> isoDate(std::optional<int> year, std::optional<int> month, std::optional<int> day);

// The fixed English POSIX locale, made once and shared read-only.
const icu::Locale &posixLocale();

}  // namespace OstrelValue
