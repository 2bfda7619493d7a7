#include "import/mt940/mt940_lines.h"

// Hand-written readers of the three patterns in the header: every line of a 32 MiB
// statement goes through them, and the regex engine's per-call conversion dominated the
// import. Each pattern is deterministic (no choice that backtracking could revisit), so a
// single left-to-right scan gives the same groups; the tests compare both on generated lines.
namespace MT940Lines {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

bool allDigits(std::string_view text)
{
    for (char c : text) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

// "[0-9]+,[0-9]{0,2}" from `at`; gives the end of the amount, or nothing.
std::optional<size_t> amountEnd(std::string_view text, size_t at)
{
    size_t i = at;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i == at || i >= text.size() || text[i] != ',')
        return std::nullopt;
    ++i;
    for (int decimals = 0; decimals < 2 && i < text.size() && isDigit(text[i]); ++decimals)
        ++i;
    return i;
}

}  // namespace

std::optional<TaggedLine> matchTag(std::string_view line)
{
    if (line.size() < 4 || line[0] != ':' || !isDigit(line[1]) || !isDigit(line[2]))
        return std::nullopt;
    size_t tagEnd = 3;
    if (isCapital(line[3]) && line.size() >= 5 && line[4] == ':')
        tagEnd = 4;
    else if (line[3] != ':')
        return std::nullopt;
    return TaggedLine{line.substr(1, tagEnd - 1), line.substr(tagEnd + 1)};
}

std::optional<BalanceLine> matchBalance(std::string_view content)
{
    if (content.size() < 12 || (content[0] != 'C' && content[0] != 'D') || !allDigits(content.substr(1, 6)) ||
        !isCapital(content[7]) || !isCapital(content[8]) || !isCapital(content[9]))
        return std::nullopt;
    const std::optional<size_t> end = amountEnd(content, 10);
    if (!end || *end != content.size())
        return std::nullopt;
    return BalanceLine{content.substr(0, 1), content.substr(1, 6), content.substr(7, 3), content.substr(10)};
}

std::optional<StatementLine> matchStatementLine(std::string_view content)
{
    if (content.size() < 6 || !allDigits(content.substr(0, 6)))
        return std::nullopt;
    StatementLine line;
    line.valueDate = content.substr(0, 6);
    size_t i = 6;
    if (content.size() >= 10 && allDigits(content.substr(6, 4))) {
        line.entryDate = content.substr(6, 4);
        i = 10;
    }
    const size_t markStart = i;
    if (i < content.size() && content[i] == 'R')
        ++i;
    if (i >= content.size() || (content[i] != 'C' && content[i] != 'D'))
        return std::nullopt;
    ++i;
    line.mark = content.substr(markStart, i - markStart);
    if (i < content.size() && isCapital(content[i]))
        ++i;  // funds code
    const size_t amountStart = i;
    const std::optional<size_t> end = amountEnd(content, amountStart);
    if (!end)
        return std::nullopt;
    line.amount = content.substr(amountStart, *end - amountStart);
    i = *end;
    if (content.size() - i < 4 || !isCapital(content[i]))
        return std::nullopt;
    for (size_t j = i + 1; j < i + 4; ++j) {
        if (!isCapital(content[j]) && !isDigit(content[j]))
            return std::nullopt;
    }
    line.typeCode = content.substr(i, 4);
    line.rest = content.substr(i + 4);
    return line;
}

}  // namespace MT940Lines
