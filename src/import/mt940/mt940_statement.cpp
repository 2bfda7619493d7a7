#include "import/mt940/mt940_statement.h"

#include <optional>
#include <string>

#include "import/mt940/mt940_lines.h"
#include "model/ostrel_error.h"
#include "values/ostrel_value.h"
#include "values/text.h"

namespace MT940Statement {
namespace {

constexpr std::string_view noBalanceWarning = "MT940 has no opening or closing ledger balance.";

Statement emptyStatement()
{
    // Nothing carries over between statements, not even the model's default currency.
    return Statement{.account = "", .currency = "", .opening = std::nullopt, .closing = std::nullopt, .rows = {}};
}

[[noreturn]] void failBalance(size_t lineNumber)
{
    throwInvalid("MT940 line " + std::to_string(lineNumber) + " has an invalid balance or currency.");
}

[[noreturn]] void failTransaction(size_t lineNumber)
{
    throwInvalid("MT940 line " + std::to_string(lineNumber) + " has an invalid transaction.");
}

// The bank's reference sits between the first and a possible second "//"; without any
// "//" the whole rest is the account owner's reference.
std::string referenceFrom(std::string_view rest)
{
    std::string_view taken = rest;
    if (const size_t first = rest.find("//"); first != std::string_view::npos) {
        taken = rest.substr(first + 2);
        if (const size_t second = taken.find("//"); second != std::string_view::npos)
            taken = taken.substr(0, second);
    }
    const std::string upper = OstrelText::upper(taken);
    if (upper.empty() || upper == "NONREF" || upper == "NOTPROVIDED")
        return {};
    return std::string(taken);
}

class Reader {
public:
    std::vector<Statement> read(std::string_view text)
    {
        const std::vector<std::string_view> lines = OstrelText::splitLines(text);
        for (size_t index = 0; index < lines.size(); ++index)
            readLine(OstrelText::trimmed(lines[index]), index + 1);

        // Only the last statement of a text is checked for missing balances.
        if (!m_lastReference.empty() && !m_open.opening && !m_open.closing)
            m_open.warnings.emplace_back(noBalanceWarning);
        finishStatement();
        if (m_result.empty())
            throwInvalid("No MT940 statement was found.");
        return std::move(m_result);
    }

private:
    void readLine(std::string_view line, size_t lineNumber)
    {
        if (line.empty())
            return;
        const std::optional<MT940Lines::TaggedLine> tagged = MT940Lines::matchTag(line);
        if (!tagged) {
            continueDescription(line);
            return;
        }
        const std::string_view tag = tagged->tag;
        const std::string_view content = tagged->content;
        if (tag == "20") {
            finishStatement();
            m_lastReference.assign(content);
        } else if (tag == "25") {
            m_open.account.assign(content);
        } else if (tag == "60F" || tag == "60M" || tag == "62F" || tag == "62M") {
            readBalance(tag, content, lineNumber);
        } else if (tag == "61") {
            readStatementLine(content, lineNumber);
        } else if (tag == "86") {
            if (m_pending && !content.empty())
                m_pending->description.assign(OstrelText::trimmedHorizontal(content));
        }
        m_lastTag.assign(tag);
    }

    void readBalance(std::string_view tag, std::string_view content, size_t lineNumber)
    {
        appendPending();
        const std::optional<MT940Lines::BalanceLine> balance = MT940Lines::matchBalance(content);
        if (!balance)
            failBalance(lineNumber);
        const std::optional<int64_t> amount = OstrelValue::parseAmount(balance->amount);
        if (!OstrelValue::dateFromYYMMDD(balance->date) || !amount)
            failBalance(lineNumber);
        if (!m_open.currency.empty() && m_open.currency != balance->currency)
            failBalance(lineNumber);
        m_open.currency.assign(balance->currency);
        // parseAmount stays within twelve integer digits, so the negation cannot overflow.
        const int64_t cents = balance->mark == "D" ? -*amount : *amount;
        if (tag.starts_with("60"))
            m_open.opening = cents;
        else
            m_open.closing = cents;
    }

    void readStatementLine(std::string_view content, size_t lineNumber)
    {
        appendPending();
        const std::optional<MT940Lines::StatementLine> line = MT940Lines::matchStatementLine(content);
        if (!line)
            failTransaction(lineNumber);
        std::optional<std::string> date = OstrelValue::dateFromYYMMDD(line->valueDate);
        const std::optional<int64_t> amount = OstrelValue::parseAmount(line->amount);
        if (!date || !amount)
            failTransaction(lineNumber);
        // RC reverses a credit, so the money goes out; RD reverses a debit and brings it back.
        const bool debit = line->mark == "D" || line->mark == "RC";
        m_pending.emplace(std::move(*date), std::string(line->typeCode), debit ? -*amount : *amount,
                          referenceFrom(line->rest));
    }

    void continueDescription(std::string_view line)
    {
        // Only narrative under :86: continues; block ends ("-", "-}") and everything else are skipped.
        if (m_lastTag != "86" || !m_pending || line == "-" || line.starts_with("-}"))
            return;
        m_pending->description.push_back(' ');
        m_pending->description.append(line);
    }

    void appendPending()
    {
        if (m_pending) {
            m_open.rows.push_back(std::move(*m_pending));
            m_pending.reset();
        }
    }

    void finishStatement()
    {
        appendPending();
        if (m_open.opening || m_open.closing || !m_open.rows.empty())
            m_result.push_back(std::move(m_open));
        m_open = emptyStatement();
    }

    std::vector<Statement> m_result;
    Statement m_open = emptyStatement();
    std::optional<BankRow> m_pending;
    std::string m_lastTag;
    std::string m_lastReference;
};

}  // namespace

std::vector<Statement> parse(std::string_view text)
{
    return Reader().read(text);
}

std::vector<Statement> parseLenient(std::string_view text)
{
    return parse(text);
}

}  // namespace MT940Statement
