#include "import/mt940/mt940_lines.h"

#include <algorithm>

#include "values/ascii.h"

// Hand-written readers of the three patterns in the header: every line of a 32 MiB
// statement goes through them, and the regex engine's per-call conversion dominated the
// import. Each pattern is deterministic (no choice that backtracking could revisit), so a
// single left-to-right scan gives the same groups; the tests compare both on generated lines.
namespace MT940Lines {
namespace {

using OstrelASCII::allDigits;
using OstrelASCII::isDigit;
constexpr bool isCapital(char c)
{
    return OstrelASCII::isUpper(c);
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

// A type code "[A-Z][A-Z0-9]{3}" at the start of `text`.
bool startsWithTypeCode(std::string_view text)
{
    if (text.size() < 4 || !isCapital(text[0]))
        return false;
    for (size_t j = 1; j < 4; ++j) {
        if (!isCapital(text[j]) && !isDigit(text[j]))
            return false;
    }
    return true;
}

// The length of a short type code "[A-Z][A-Z0-9]{0,2}" that a blank ends at the start of
// `text`, or 0.
size_t shortTypeCodeLength(std::string_view text)
{
    if (text.empty() || !isCapital(text[0]))
        return 0;
    for (size_t j = 1; j < 4 && j < text.size(); ++j) {
        if (text[j] == ' ')
            return j;
        if (!isCapital(text[j]) && !isDigit(text[j]))
            return 0;
    }
    return 0;
}

struct LenientAmount {
    size_t end;
    std::string text;
    unsigned forms;
};

// Digits with a decimal comma or full stop and up to two decimals, or digits alone when
// `bareDigits` allows them, from `at`. The text comes back with a comma and without the
// zeros that pad it beyond twelve digits.
std::optional<LenientAmount> lenientAmountAt(std::string_view text, size_t at, bool bareDigits)
{
    size_t i = at;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i == at)
        return std::nullopt;
    std::string_view whole = text.substr(at, i - at);
    unsigned forms = 0;
    std::string_view decimals;
    if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
        if (text[i] == '.')
            forms |= bit(Form::fullStopDecimal);
        const size_t decimalsStart = ++i;
        for (int count = 0; count < 2 && i < text.size() && isDigit(text[i]); ++count)
            ++i;
        decimals = text.substr(decimalsStart, i - decimalsStart);
    } else if (bareDigits) {
        forms |= bit(Form::amountWithoutComma);
    } else {
        return std::nullopt;
    }
    if (whole.size() > 12) {
        // Only zeros may go: a longer number stays too long for parseAmount.
        const size_t zeros = std::min(whole.find_first_not_of('0'), whole.size() - 12);
        if (zeros > 0) {
            whole.remove_prefix(zeros);
            forms |= bit(Form::paddedAmount);
        }
    }
    std::string amount(whole);
    amount.push_back(',');
    amount.append(decimals);
    return LenientAmount{i, std::move(amount), forms};
}

// The value date, the optional entry date, the credit or debit mark and the optional funds
// code at the start of a statement line; gives where the amount begins. The lenient reading
// also takes an entry date written as four blanks, and says so in `blankEntryDate`.
std::optional<size_t> readDatesAndMark(std::string_view content, StatementLine &line,
                                       bool blankEntryDateAllowed, bool *blankEntryDate = nullptr)
{
    if (content.size() < 6 || !allDigits(content.substr(0, 6)))
        return std::nullopt;
    line.valueDate = content.substr(0, 6);
    size_t i = 6;
    if (content.size() >= 10 && allDigits(content.substr(6, 4))) {
        line.entryDate = content.substr(6, 4);
        i = 10;
    } else if (blankEntryDateAllowed && content.substr(6, 4) == "    ") {
        *blankEntryDate = true;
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
    StatementLine line;
    const std::optional<size_t> amountAt = readDatesAndMark(content, line, false);
    if (!amountAt)
        return std::nullopt;
    const size_t amountStart = *amountAt;
    const std::optional<size_t> end = amountEnd(content, amountStart);
    if (!end)
        return std::nullopt;
    line.amount = content.substr(amountStart, *end - amountStart);
    const size_t i = *end;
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

std::optional<LenientStatementLine> matchStatementLineLeniently(std::string_view content)
{
    LenientStatementLine read;
    StatementLine &line = read.line;
    bool blankEntryDate = false;
    const std::optional<size_t> amountAt = readDatesAndMark(content, line, true, &blankEntryDate);
    if (!amountAt)
        return std::nullopt;
    if (blankEntryDate)
        read.forms |= bit(Form::blankEntryDate);
    size_t i = *amountAt;
    std::optional<LenientAmount> amount = lenientAmountAt(content, i, true);
    if (!amount)
        return std::nullopt;
    line.amount = content.substr(i, amount->end - i);
    read.amount = std::move(amount->text);
    read.forms |= amount->forms;
    i = amount->end;

    size_t codeStart = i;
    while (codeStart < content.size() && content[codeStart] == ' ')
        ++codeStart;
    const std::string_view after = content.substr(codeStart);
    const bool blankBefore = codeStart > i;
    if (after.starts_with("NONREF")) {
        line.rest = after;  // a reference where the type code goes: no type code at all
    } else if (startsWithTypeCode(after)) {
        line.typeCode = after.substr(0, 4);
        line.rest = after.substr(4);
    } else if (const size_t length = shortTypeCodeLength(after); length > 0) {
        line.typeCode = after.substr(0, length);
        const size_t restStart = after.find_first_not_of(' ', length);
        line.rest = restStart == std::string_view::npos ? std::string_view() : after.substr(restStart);
        read.forms |= bit(Form::shortTypeCode);
    } else if (after.empty() || after.starts_with("//")) {
        line.rest = after;
        read.forms |= bit(Form::noTypeCode);
        return read;
    } else {
        return std::nullopt;
    }
    if (blankBefore)
        read.forms |= bit(Form::blankBeforeTypeCode);
    return read;
}

std::optional<LenientBalanceLine> matchBalanceLeniently(std::string_view content)
{
    if (content.size() < 12 || (content[0] != 'C' && content[0] != 'D') || !allDigits(content.substr(1, 6)) ||
        !isCapital(content[7]) || !isCapital(content[8]) || !isCapital(content[9]))
        return std::nullopt;
    std::optional<LenientAmount> amount = lenientAmountAt(content, 10, false);
    if (!amount || amount->end != content.size())
        return std::nullopt;
    return LenientBalanceLine{
        BalanceLine{content.substr(0, 1), content.substr(1, 6), content.substr(7, 3), content.substr(10)},
        std::move(amount->text), amount->forms};
}

}  // namespace MT940Lines
