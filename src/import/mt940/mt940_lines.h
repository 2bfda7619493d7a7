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

}  // namespace MT940Lines
