#pragma once

#include <optional>
#include <string>
#include <string_view>

// The three line shapes of an MT940 message, each read as its ICU pattern reads it.
namespace MT940Lines {

inline constexpr std::string_view tagPattern = "^:([0-9]{2}[A-Z]?):(.*)$";
inline constexpr std::string_view balancePattern = "^([CD])([0-9]{6})([A-Z]{3})([0-9]+,[0-9]{0,2})$";
inline constexpr std::string_view statementLinePattern =
    "^([0-9]{6})([0-9]{4})?(R?[CD])[A-Z]?([0-9]+,[0-9]{0,2})([A-Z][A-Z0-9]{3})(.*)$";

// Views into the line handed in.
struct TaggedLine {
    std::string_view tag;
    std::string_view content;
};

struct BalanceLine {
    std::string_view mark;
    std::string_view date;
    std::string_view currency;
    std::string_view amount;
};

struct StatementLine {
    std::string_view valueDate;
    std::string_view entryDate;  // empty when absent
    std::string_view mark;       // C, D, RC or RD
    std::string_view amount;
    std::string_view typeCode;
    std::string_view rest;
};

// Each gives nothing when its pattern does not match the whole trimmed line or content.
std::optional<TaggedLine> matchTag(std::string_view line);
std::optional<BalanceLine> matchBalance(std::string_view content);
std::optional<StatementLine> matchStatementLine(std::string_view content);

// The forms beyond the patterns that real banks write, as the lenient reading accepts them.
enum class Form {
    shortTypeCode,        // "NOV NONREF": a type code of one to three characters ended by a blank
    blankBeforeTypeCode,  // "12,35 NRTI"
    blankEntryDate,       // "240312    D": four blanks where the entry date goes
    amountWithoutComma,   // "C500NTRF"
    noTypeCode,           // "CN220000,00//1923": the references follow the amount directly
    entryDateUsed,        // a value date that is no real day, read from the entry date (by the reader)
    paddedAmount,         // more than twelve digits before the separator, the extra ones zeros
    fullStopDecimal,      // "10235.43"
};
inline constexpr size_t formCount = 8;

// A line read in one of those forms; `amount` is rewritten into the standard form that
// parseAmount reads ("1000,89" for "0000000001000,89", "10235,43" for "10235.43").
struct LenientStatementLine {
    StatementLine line;
    std::string amount;
    unsigned forms = 0;  // a bit per Form used
};

struct LenientBalanceLine {
    BalanceLine line;
    std::string amount;
    unsigned forms = 0;
};

constexpr unsigned bit(Form form)
{
    return 1u << static_cast<unsigned>(form);
}

// Nothing when the content is not in a standard or a known bank form either.
std::optional<LenientStatementLine> matchStatementLineLeniently(std::string_view content);
std::optional<LenientBalanceLine> matchBalanceLeniently(std::string_view content);

}  // namespace MT940Lines
