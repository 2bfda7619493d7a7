#pragma once

// What settles the order of a statement's numeric dates, for every reader that reads them:
// a date that only one order reads proves the order of the whole column; where none does, the
// file's other clues point to the order its bank writes.

#include <optional>
#include <string>
#include <string_view>

#include "model/date_order.h"

namespace OstrelDateEvidence {

// How a numeric date cell proves the order of its column: by a first number above 12 before
// a second of at most 12 (day first) or the reverse (month first). `ambiguous` is a numeric
// date with separators that both orders read, each differently unless the numbers are equal.
enum class DateShape { other, dayFirst, monthFirst, ambiguous };
DateShape dateShape(std::string_view cell);

// "YYYY-MM-DD" as "YYYY-DD-MM": an ambiguous date read in the other order.
void swapMonthAndDay(std::string &isoDate);

// The clues besides the dates themselves. Each is empty or false when the file does not say.
struct Clues {
    bool datesWithFullStops = false;  // 03.01.2024
    bool decimalComma = false;        // amounts such as 12,50
    std::string_view headerLanguage;  // the language of the column names, as "Polish"; never English
    std::string_view currency;        // ISO code
};

struct Inference {
    DateOrder order;
    std::string reason;  // "the decimal comma suggests": completes "read day first, as ..."
};

// The order the clues point to, strongest first: dates with full stops, a decimal comma and
// a language other than English are written day first; a currency other than USD points to
// day first and USD to month first. Nothing when no clue is there.
std::optional<Inference> inferredOrder(const Clues &clues);

// True when an amount text writes its cents after a comma: "12,50", "-1.234,5", "7,00 EUR".
bool hasDecimalComma(std::string_view amount);

}  // namespace OstrelDateEvidence
