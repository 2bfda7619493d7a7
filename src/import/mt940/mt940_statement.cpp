#include "import/mt940/mt940_statement.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "import/mt940/mt940_lines.h"
#include "import/mt940/mt940_narrative.h"
#include "model/ostrel_error.h"
#include "values/ascii.h"
#include "values/ostrel_value.h"
#include "values/text.h"

namespace MT940Statement {
namespace {

constexpr std::string_view noBalanceWarning = "MT940 has no opening or closing ledger balance.";

Statement emptyStatement()
{
    // Nothing carries over between statements, not even the model's default currency.
    return Statement{
        .account = "", .currency = "", .opening = std::nullopt, .closing = std::nullopt, .rows = {}};
}

[[noreturn]] void failBalance(size_t lineNumber)
{
    throwInvalid("MT940 line " + std::to_string(lineNumber) + " has an invalid balance or currency.");
}

[[noreturn]] void failTransaction(size_t lineNumber)
{
    throwInvalid("MT940 line " + std::to_string(lineNumber) + " has an invalid transaction.");
}

using OstrelASCII::equalsInCapitals;

// Banks write these words where a reference goes when there is none; taken as a reference
// they would make different payments look like repeats of one another. Compared in capitals;
// ASCII text, nearly every reference, is compared without building its upper case.
bool isPlaceholder(std::string_view taken)
{
    static constexpr std::string_view words[] = {"", "NONREF", "NOTPROVIDED", "EREF", "PREF", "MARF"};
    if (OstrelText::isASCII(taken)) {
        return std::any_of(std::begin(words), std::end(words),
                           [&](std::string_view word) { return equalsInCapitals(taken, word); });
    }
    const std::string upper = OstrelText::upper(taken);
    return std::find(std::begin(words), std::end(words), std::string_view(upper)) != std::end(words);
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
    if (isPlaceholder(taken))
        return {};
    return std::string(taken);
}

// MT940 wraps narrative at 65 characters, cutting words where the width runs out.
constexpr size_t wrapWidth = 65;

// True when `piece` is exactly the wrap width in characters. Every narrative line passes here,
// and nearly all are ASCII, where characters are bytes: that is checked eight bytes at a time
// before any counting.
bool fillsWrapWidth(std::string_view piece)
{
    if (piece.size() < wrapWidth || piece.size() > 4 * wrapWidth)
        return false;
    if (OstrelASCII::isASCII(piece))
        return piece.size() == wrapWidth;
    size_t characters = 0;
    for (char c : piece)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // continuation bytes are 10xxxxxx
    return characters == wrapWidth;
}

size_t characterCount(std::string_view text)
{
    size_t characters = 0;
    for (char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return characters;
}

using MT940Lines::Form;

// What each form the lenient reading accepted says in its warning, for one and for more.
struct FormWording {
    const char *one;
    const char *many;
};

constexpr FormWording formWording[MT940Lines::formCount] = {
    {"statement line has a transaction type code shorter than four characters, ended by a space",
     "statement lines have a transaction type code shorter than four characters, ended by a space"},
    {"statement line has a space before the transaction type code",
     "statement lines have a space before the transaction type code"},
    {"statement line has blanks in place of its entry date",
     "statement lines have blanks in place of their entry date"},
    {"statement line has an amount without a decimal comma",
     "statement lines have an amount without a decimal comma"},
    {"statement line has no transaction type code", "statement lines have no transaction type code"},
    {"statement line has a value date that is not a real day, so its entry date was used",
     "statement lines have a value date that is not a real day, so their entry date was used"},
    {"amount has more than twelve digits before the decimal comma, padded with zeros",
     "amounts have more than twelve digits before the decimal comma, padded with zeros"},
    {"amount has a full stop as its decimal separator",
     "amounts have a full stop as their decimal separator"},
};

class Reader {
public:
    Reader(bool lenient, RowText rowText) : m_lenient(lenient), m_payees(rowText == RowText::payeeAndPurpose)
    {
    }

    std::vector<Statement> read(std::string_view text)
    {
        // A line at a time: a file of line breaks alone would otherwise keep millions of views.
        OstrelText::forEachLine(text, [this](std::string_view whole, size_t number) {
            const std::string_view line = OstrelText::trimmed(whole);
            readLine(line, line.data() != whole.data(), number);
        });

        // Only the last statement of a text is checked for missing balances.
        if (!m_lastReference.empty() && !m_open.opening && !m_open.closing)
            m_open.warnings.emplace_back(noBalanceWarning);
        finishStatement();
        if (m_result.empty())
            throwInvalid("No MT940 statement was found.");
        return std::move(m_result);
    }

private:
    void readLine(std::string_view line, bool indented, size_t lineNumber)
    {
        if (line.empty())
            return;
        const std::optional<MT940Lines::TaggedLine> tagged = MT940Lines::matchTag(line);
        if (!tagged) {
            continueDescription(line, indented);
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
            if (m_pending && !content.empty()) {
                const std::string_view text = OstrelText::trimmedHorizontal(content);
                m_description.assign(text);
                m_lastPiece = text;
                if (m_payees) {
                    m_narrative.assign(text);
                    m_narrativeLineLength = characterCount(line);
                }
            } else {
                m_lastPiece = {};
            }
        }
        m_lastTag.assign(tag);
    }

    void readBalance(std::string_view tag, std::string_view content, size_t lineNumber)
    {
        appendPending();
        std::optional<MT940Lines::BalanceLine> balance = MT940Lines::matchBalance(content);
        std::optional<int64_t> amount = balance ? OstrelValue::parseAmount(balance->amount) : std::nullopt;
        if (!balance || !amount || !OstrelValue::dateFromYYMMDD(balance->date)) {
            if (!m_lenient)
                failBalance(lineNumber);
            std::optional<MT940Lines::LenientBalanceLine> lenient =
                MT940Lines::matchBalanceLeniently(content);
            amount = lenient ? OstrelValue::parseAmount(lenient->amount) : std::nullopt;
            if (!amount || !OstrelValue::dateFromYYMMDD(lenient->line.date))
                failBalance(lineNumber);
            balance = lenient->line;
            countForms(lenient->forms);
        }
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
        std::optional<MT940Lines::StatementLine> line = MT940Lines::matchStatementLine(content);
        std::optional<std::string> date = line ? OstrelValue::dateFromYYMMDD(line->valueDate) : std::nullopt;
        std::optional<int64_t> amount = line ? OstrelValue::parseAmount(line->amount) : std::nullopt;
        if (!date || !amount) {
            if (!m_lenient)
                failTransaction(lineNumber);
            line = readStatementLineLeniently(content, date, amount);
            if (!line)
                failTransaction(lineNumber);
        }
        std::string_view typeCode = line->typeCode;
        std::string_view rest = line->rest;
        if (typeCode == "NONR" && rest.starts_with("EF")) {
            // "NONREF" right after the amount is the reference, not a type code "NONR".
            typeCode = {};
            rest = std::string_view(line->typeCode.data(), line->typeCode.size() + line->rest.size());
        }
        // RC reverses a credit, so the money goes out; RD reverses a debit and brings it back.
        const bool debit = line->mark == "D" || line->mark == "RC";
        m_pending.emplace(std::move(*date), std::string(), debit ? -*amount : *amount, referenceFrom(rest));
        m_description.assign(typeCode);
        m_lastPiece = {};
    }

    // The line in a bank's own form, with its date and amount; nothing when it is in none.
    std::optional<MT940Lines::StatementLine> readStatementLineLeniently(std::string_view content,
                                                                        std::optional<std::string> &date,
                                                                        std::optional<int64_t> &amount)
    {
        const std::optional<MT940Lines::LenientStatementLine> lenient =
            MT940Lines::matchStatementLineLeniently(content);
        if (!lenient)
            return std::nullopt;
        unsigned forms = lenient->forms;
        const MT940Lines::StatementLine &line = lenient->line;
        date = OstrelValue::dateFromYYMMDD(line.valueDate);
        if (!date && !line.entryDate.empty()) {
            // A value date such as 30 February: the entry date, in the value date's year, is a real day.
            date = OstrelValue::dateFromYYMMDD(std::string(line.valueDate.substr(0, 2)) +
                                               std::string(line.entryDate));
            forms |= MT940Lines::bit(Form::entryDateUsed);
        }
        amount = OstrelValue::parseAmount(lenient->amount);
        if (!date || !amount)
            return std::nullopt;
        countForms(forms);
        return line;
    }

    void countForms(unsigned forms)
    {
        for (size_t form = 0; form < MT940Lines::formCount; ++form)
            m_formCounts[form] += (forms >> form) & 1u;
    }

    void continueDescription(std::string_view line, bool indented)
    {
        // Only narrative under :86: continues; block ends ("-", "-}") and everything else are skipped.
        if (m_lastTag != "86" || !m_pending || line == "-" || line.starts_with("-}"))
            return;
        // A piece that fills the wrap width was cut there, mid-word unless the next line says
        // otherwise by starting with white space. A row without a type code starts empty.
        const bool cutMidWord = !indented && fillsWrapWidth(m_lastPiece);
        if (!cutMidWord && !m_description.empty())
            m_description.push_back(' ');
        m_description.append(line);
        m_lastPiece = line;
        if (m_payees) {
            MT940Narrative::appendLine(m_narrative, line, m_narrativeLineLength, indented);
            m_narrativeLineLength = characterCount(line);
        }
    }

    void appendPending()
    {
        if (m_pending) {
            // A copy takes exactly the room the text needs, where a string grown piece by
            // piece would keep up to twice that for the life of the row.
            m_pending->description = std::string(m_description);
            if (m_payees && !m_narrative.empty())
                readNarrative(*m_pending);
            m_open.rows.push_back(std::move(*m_pending));
            m_pending.reset();
        }
        m_narrative.clear();
    }

    // The payee and the description a bookkeeper reads, where the narrative is structured.
    void readNarrative(BankRow &row) const
    {
        std::optional<MT940Narrative::Reading> reading = MT940Narrative::read(m_narrative);
        if (!reading)
            return;
        row.payee = std::move(reading->payee);
        if (!reading->description.empty())
            row.description = std::move(reading->description);
    }

    void finishStatement()
    {
        appendPending();
        if (m_open.opening || m_open.closing || !m_open.rows.empty()) {
            addLenientWarnings();
            // The list doubled as it grew; a file of many statements would keep a quarter of
            // its rows' room unused until the end.
            m_open.rows.shrink_to_fit();
            m_result.push_back(std::move(m_open));
        }
        m_open = emptyStatement();
        m_formCounts = {};
    }

    // One warning per form the statement's lines were read in, with how often.
    void addLenientWarnings()
    {
        for (size_t form = 0; form < MT940Lines::formCount; ++form) {
            const size_t count = m_formCounts[form];
            if (count > 0)
                m_open.warnings.push_back("Read leniently: " + std::to_string(count) + " " +
                                          (count == 1 ? formWording[form].one : formWording[form].many) +
                                          ".");
        }
    }

    const bool m_lenient;
    const bool m_payees;
    // The narrative under :86: as the structured forms join it; kept only for payees.
    std::string m_narrative;
    size_t m_narrativeLineLength = 0;
    std::vector<Statement> m_result;
    Statement m_open = emptyStatement();
    std::optional<BankRow> m_pending;
    std::string m_description;     // the pending row's, joined here in a buffer every row reuses
    std::string_view m_lastPiece;  // the last piece of narrative joined, a view into the text
    std::string m_lastTag;
    std::string m_lastReference;
    std::array<size_t, MT940Lines::formCount> m_formCounts{};
};

}  // namespace

std::vector<Statement> parse(std::string_view text, RowText rowText)
{
    return Reader(false, rowText).read(text);
}

std::vector<Statement> parseLenient(std::string_view text, RowText rowText)
{
    return Reader(true, rowText).read(text);
}

}  // namespace MT940Statement
