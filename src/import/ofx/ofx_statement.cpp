/*
 * Turns an OFX download into statements of dated, signed rows in cents, one per bank or credit
 * card statement aggregate. Reader::read passes each tag from OFXMarkup::Scanner, mapped by tagOf,
 * to start or end. Flags such as m_statementOpen, m_transactionOpen, m_inAccountFrom, m_inLedger
 * and m_inPayee decide which aggregate a value belongs to, because OFX 1 writes elements without
 * end tags. A transaction's elements are collected in members until its end tag, the next STMTTRN
 * or the end of the statement calls finishTransaction, which checks them and appends the row.
 * Statements that hold nothing are counted and left out, and a text that yields no statement
 * throws through throwInvalid.
 */
#include "import/ofx/ofx_statement.h"

#include <algorithm>
#include <optional>
#include <string>

#include "import/ofx/ofx_markup.h"
#include "model/ostrel_error.h"
#include "values/ascii.h"
#include "values/ostrel_value.h"
#include "values/reading_stop.h"

namespace OFXStatement {
namespace {

constexpr std::string_view investmentMessage =
    "OFX investment statements are not supported. Import a bank or credit card statement.";
constexpr std::string_view investmentSkippedWarning =
    "The investment statement in this OFX file was not read.";

// The elements and aggregates the reader looks at; every other tag passes by unread.
enum class Tag {
    other,
    bankStatement,
    cardStatement,
    investmentStatement,
    transaction,
    bankAccountFrom,
    cardAccountFrom,
    ledgerBalance,
    availableBalance,
    payee,
    currency,
    accountID,
    balanceAmount,
    datePosted,
    amount,
    transactionID,
    name,
    memo,
    severity,
};

struct TagName {
    std::string_view name;
    Tag tag;
};

// tagOf uppercases only the input, so every name here must stay upper case.
constexpr TagName tagNames[] = {
    {"STMTRS", Tag::bankStatement},
    {"CCSTMTRS", Tag::cardStatement},
    {"INVSTMTRS", Tag::investmentStatement},
    {"STMTTRN", Tag::transaction},
    {"BANKACCTFROM", Tag::bankAccountFrom},
    {"CCACCTFROM", Tag::cardAccountFrom},
    {"LEDGERBAL", Tag::ledgerBalance},
    {"AVAILBAL", Tag::availableBalance},
    {"PAYEE", Tag::payee},
    {"CURDEF", Tag::currency},
    {"ACCTID", Tag::accountID},
    {"BALAMT", Tag::balanceAmount},
    {"DTPOSTED", Tag::datePosted},
    {"TRNAMT", Tag::amount},
    {"FITID", Tag::transactionID},
    {"NAME", Tag::name},
    {"MEMO", Tag::memo},
    {"SEVERITY", Tag::severity},
};

// OFX names are upper case, but a few writers lower-case them.
Tag tagOf(std::string_view name)
{
    // A linear scan that skips entries of another length before comparing characters.
    for (const TagName &entry : tagNames) {
        if (entry.name.size() != name.size())
            continue;
        size_t i = 0;
        while (i < name.size() && OstrelASCII::toUpper(name[i]) == entry.name[i])
            ++i;
        if (i == name.size())
            return entry.tag;
    }
    return Tag::other;
}

using OstrelASCII::isDigit;

// fractionOfCent is kept apart from invalid so that callers can name it in their error.
enum class AmountReading { valid, invalid, fractionOfCent };

// An OFX amount: an optional sign, digits, and a full stop or comma before the decimals.
// Leading zeros are allowed; decimals past the second must be zeros.
AmountReading readAmount(std::string_view text, int64_t &cents)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool anyDigit = false;
    // Leading zeros are not counted: "0000000000001.00" is valid, but a thirteenth significant
    // digit is not.
    int significant = 0;
    int64_t whole = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        anyDigit = true;
        // Twelve integer digits, as every other amount of the system, keep sums far from overflow.
        if ((whole > 0 || text[i] != '0') && ++significant > 12)
            return AmountReading::invalid;
        whole = whole * 10 + (text[i] - '0');
    }
    int64_t fraction = 0;
    bool subCent = false;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        int place = 0;
        // Only two decimals are kept, and a nonzero digit after them marks a fraction of a cent:
        // "1.230" gives 123 cents, "1.235" gives fractionOfCent.
        for (++i; i < text.size() && isDigit(text[i]); ++i, ++place) {
            anyDigit = true;
            if (place < 2)
                fraction = fraction * 10 + (text[i] - '0');
            else if (text[i] != '0')
                subCent = true;
        }
        // One decimal means tenths: "-12.5" gives 1250, which the sign then makes -1250.
        if (place == 1)
            fraction *= 10;
    }
    // Leftover text, or no digit at all as in "-" or ".", is invalid before any fraction of a cent
    // is reported.
    if (i != text.size() || !anyDigit)
        return AmountReading::invalid;
    if (subCent)
        return AmountReading::fractionOfCent;
    cents = whole * 100 + fraction;
    if (negative)
        cents = -cents;
    return AmountReading::valid;
}

// The day of an OFX date-time as written, YYYYMMDD with any time, fraction and time zone
// after it (20240105120000.000[-5:EST]); the zone never moves the day.
std::optional<std::string> postedDate(std::string_view text)
{
    if (text.size() < 8)
        return std::nullopt;
    int fields[3] = {0, 0, 0};
    const size_t starts[3] = {0, 4, 6}, ends[3] = {4, 6, 8};
    for (int f = 0; f < 3; ++f) {
        for (size_t i = starts[f]; i < ends[f]; ++i) {
            if (!isDigit(text[i]))
                return std::nullopt;
            fields[f] = fields[f] * 10 + (text[i] - '0');
        }
    }
    size_t i = 8;
    // Up to six time digits may follow, or fewer, so "2024010512" is accepted.
    while (i < text.size() && i < 14 && isDigit(text[i]))
        ++i;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]);)
            ++i;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    // The zone in brackets is skipped up to its "]"; without a "]" the date is refused.
    if (i < text.size() && text[i] == '[') {
        const size_t close = text.find(']', i);
        if (close == std::string_view::npos)
            return std::nullopt;
        i = close + 1;
    }
    if (i != text.size())
        return std::nullopt;
    return OstrelValue::isoDate(fields[0], fields[1], fields[2]);
}

// NAME and MEMO as one description. A writer that cut the memo to make the name (or the other
// way round) gives the longer text once.
std::string description(std::string name, std::string memo)
{
    // Both tests are prefix tests. With NAME "ACME" and MEMO "ACME PAYMENT 42" the memo is
    // returned alone; when neither is a prefix of the other, the result is "name memo".
    if (memo.empty() || name.starts_with(memo))
        return name;
    if (name.empty() || memo.starts_with(name))
        return memo;
    return name + " " + memo;
}

class Reader {
public:
    explicit Reader(RowText rowText) : m_payees(rowText == RowText::payeeAndPurpose) {}

    std::vector<Statement> read(std::string_view text)
    {
        // A download holds one statement as a rule; its rows are then reserved at once
        // rather than moved on every growth of a list of a hundred thousand rows. No real
        // transaction is shorter than 48 characters, so a text of bare tags reserves no more.
        if (occurrences(text, "STMTRS>") <= 2)
            m_expectedRows = std::min(occurrences(text, "<STMTTRN>"), text.size() / 48);
        // The count also matches "CCSTMTRS>" and "INVSTMTRS>" and includes end tags, so one
        // statement with its end tag counts two, and a text with more reserves nothing.
        OFXMarkup::Scanner scanner(text);
        OFXMarkup::Token token;
        ReadingStop::Poll poll;
        while (scanner.next(token)) {
            poll.tick();
            if (token.kind == OFXMarkup::TokenKind::startTag)
                start(tagOf(token.name), token.value);
            else
                end(tagOf(token.name));
        }
        if (m_statementOpen)
            throwInvalid("The OFX file ends before its statement is complete.");
        // The first empty statement is returned only when nothing else was read, and it is then no
        // longer counted as left out.
        if (m_result.empty() && m_firstEmpty) {
            m_result.push_back(std::move(*m_firstEmpty));
            --m_emptyStatements;
        }
        // front() exists here: a count above zero means m_firstEmpty was set, and it was moved
        // into m_result if that was empty.
        if (m_emptyStatements > 0)
            m_result.front().warnings.push_back(
                m_emptyStatements == 1
                    ? std::string("1 OFX statement without transactions or a balance was left out.")
                    : std::to_string(m_emptyStatements) +
                          " OFX statements without transactions or a balance were left out.");
        // The investment message takes precedence over the error response when both apply.
        if (m_result.empty()) {
            if (m_investmentSeen)
                throwInvalid(std::string(investmentMessage));
            if (m_errorStatus)
                throwInvalid("The OFX file holds the bank's error response instead of a statement.");
            throwInvalid("No OFX bank or credit card statement was found.");
        }
        if (m_investmentSeen) {
            for (Statement &statement : m_result)
                statement.warnings.emplace_back(investmentSkippedWarning);
        }
        return std::move(m_result);
    }

private:
    void start(Tag tag, std::string_view value)
    {
        switch (tag) {
        case Tag::bankStatement:
        case Tag::cardStatement:
            // finishStatement first keeps any statement still open, so a missing end tag loses
            // none of its rows.
            finishStatement();
            m_open = Statement{
                .account = "", .currency = "", .opening = std::nullopt, .closing = std::nullopt, .rows = {}};
            // m_expectedRows is zero unless the text holds a single statement.
            m_open.rows.reserve(m_expectedRows);
            m_statementOpen = true;
            ++m_statementNumber;
            break;
        case Tag::investmentStatement:
            m_investmentSeen = true;
            m_inInvestment = true;
            break;
        case Tag::transaction:
            // An STMTTRN outside a statement or inside an investment statement is not read. A new
            // one first closes any transaction left open.
            if (m_statementOpen && !m_inInvestment) {
                finishTransaction();
                m_transactionOpen = true;
                ++m_transactionNumber;
            }
            break;
        case Tag::bankAccountFrom:
        case Tag::cardAccountFrom:
            m_inAccountFrom = true;
            break;
        case Tag::ledgerBalance:
            m_inLedger = true;
            break;
        case Tag::availableBalance:
            // AVAILBAL ends the ledger's scope, so its BALAMT is never taken as the closing
            // balance, even where LEDGERBAL's end tag is missing.
            m_inLedger = false;
            break;
        case Tag::payee:
            m_inPayee = true;
            break;
        case Tag::currency:
            // Only the statement's own CURDEF counts, not one met inside a transaction.
            if (m_statementOpen && !m_transactionOpen)
                m_open.currency = OstrelASCII::uppered(value);
            break;
        case Tag::accountID:
            // ACCTID counts only inside BANKACCTFROM or CCACCTFROM, not in any other account
            // aggregate.
            if (m_statementOpen && !m_transactionOpen && m_inAccountFrom)
                m_open.account.assign(value);
            break;
        case Tag::balanceAmount:
            if (m_statementOpen && !m_transactionOpen && m_inLedger)
                readClosing(value);
            break;
        case Tag::severity:
            // A SEVERITY of ERROR matters only when no statement is read at all.
            if (OstrelASCII::equalsInCapitals(value, "ERROR"))
                m_errorStatus = true;
            break;
        case Tag::datePosted:
        case Tag::amount:
        case Tag::transactionID:
        case Tag::name:
        case Tag::memo:
            if (m_transactionOpen)
                readTransactionElement(tag, value);
            break;
        case Tag::other:
            break;
        }
    }

    void end(Tag tag)
    {
        switch (tag) {
        case Tag::transaction:
            finishTransaction();
            break;
        case Tag::bankStatement:
        case Tag::cardStatement:
            finishStatement();
            break;
        case Tag::investmentStatement:
            m_inInvestment = false;
            break;
        case Tag::bankAccountFrom:
        case Tag::cardAccountFrom:
            m_inAccountFrom = false;
            break;
        case Tag::ledgerBalance:
            m_inLedger = false;
            break;
        case Tag::payee:
            m_inPayee = false;
            break;
        default:
            break;
        }
    }

    // Only LEDGERBAL's BALAMT comes here, and a later one replaces an earlier one; no OFX
    // statement here gets an opening balance.
    void readClosing(std::string_view value)
    {
        // Several banks write an empty balance when they have none to give.
        if (value.empty())
            return;
        int64_t cents = 0;
        switch (readAmount(value, cents)) {
        case AmountReading::valid:
            m_open.closing = cents;
            return;
        case AmountReading::invalid:
            throwInvalid("OFX statement " + std::to_string(m_statementNumber) +
                         " has an invalid ledger balance.");
        case AmountReading::fractionOfCent:
            throwInvalid("OFX statement " + std::to_string(m_statementNumber) +
                         " has a ledger balance with a fraction of a cent.");
        }
    }

    void readTransactionElement(Tag tag, std::string_view value)
    {
        switch (tag) {
        case Tag::datePosted:
            // A bad date throws at once, carrying the number of the transaction being read.
            m_date = postedDate(value);
            if (!m_date)
                failTransaction("has an invalid posting date.");
            break;
        case Tag::amount:
            switch (readAmount(value, m_cents)) {
            case AmountReading::valid:
                m_amountSeen = true;
                break;
            case AmountReading::invalid:
                failTransaction("has an invalid amount.");
            // failTransaction does not return, so these cases never fall through.
            case AmountReading::fractionOfCent:
                // Rounding would change the money silently.
                failTransaction("has an amount with a fraction of a cent.");
            }
            break;
        case Tag::transactionID:
            m_reference.assign(value);
            break;
        case Tag::name:
            (m_inPayee ? m_payeeName : m_name).assign(value);
            break;
        case Tag::memo:
            m_memo.assign(value);
            break;
        default:
            break;
        }
    }

    // m_transactionNumber counts read transactions across the whole file and is never reset per
    // statement.
    [[noreturn]] void failTransaction(std::string_view what)
    {
        throwInvalid("OFX transaction " + std::to_string(m_transactionNumber) + " " + std::string(what));
    }

    void finishTransaction()
    {
        if (!m_transactionOpen)
            return;
        // A transaction without DTPOSTED or TRNAMT fails here, at its end, with the same message
        // as an invalid value.
        if (!m_date)
            failTransaction("has an invalid posting date.");
        if (!m_amountSeen)
            failTransaction("has an invalid amount.");
        std::string name = m_name.empty() ? std::move(m_payeeName) : std::move(m_name);
        // In payee mode the memo becomes the description and the name becomes the payee; a row
        // with no memo repeats its name as its description.
        if (m_payees) {
            std::string text = m_memo.empty() ? name : std::move(m_memo);
            m_open.rows.emplace_back(std::move(*m_date), std::move(text), m_cents, std::move(m_reference));
            m_open.rows.back().payee = std::move(name);
        } else {
            m_open.rows.emplace_back(std::move(*m_date), description(std::move(name), std::move(m_memo)),
                                     m_cents, std::move(m_reference));
        }
        // Moved-from strings hold unspecified values and m_date stays engaged after its value is
        // moved, so each member is reset for the next transaction.
        m_transactionOpen = false;
        m_inPayee = false;
        m_date.reset();
        m_amountSeen = false;
        m_cents = 0;
        m_name.clear();
        m_payeeName.clear();
        m_memo.clear();
        m_reference.clear();
    }

    void finishStatement()
    {
        if (!m_statementOpen)
            return;
        finishTransaction();
        // A statement with neither rows nor a balance says nothing; a file of millions of them
        // keeps only the first, and only if no other statement is found.
        if (m_open.rows.empty() && !m_open.opening && !m_open.closing && m_open.warnings.empty()) {
            ++m_emptyStatements;
            if (m_emptyStatements == 1)
                m_firstEmpty = std::move(m_open);
        } else {
            m_result.push_back(std::move(m_open));
        }
        // The account and ledger flags are cleared so that nothing from this statement is read
        // into the next.
        m_statementOpen = false;
        m_inAccountFrom = false;
        m_inLedger = false;
    }

    // Counts matches that do not overlap, resuming after each one.
    static size_t occurrences(std::string_view text, std::string_view part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string_view::npos;
             at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    const bool m_payees;
    std::vector<Statement> m_result;
    Statement m_open;
    std::optional<Statement> m_firstEmpty;  // held back in case no other statement comes
    size_t m_emptyStatements = 0;
    // Rows to reserve for each statement; set once in read before any tag.
    size_t m_expectedRows = 0;
    bool m_statementOpen = false;
    bool m_transactionOpen = false;
    bool m_inAccountFrom = false;
    bool m_inLedger = false;
    bool m_inPayee = false;
    // True between INVSTMTRS and its end tag; transactions met there are passed over.
    bool m_inInvestment = false;
    bool m_investmentSeen = false;
    bool m_errorStatus = false;
    size_t m_statementNumber = 0;
    size_t m_transactionNumber = 0;

    // The open transaction's elements, held until finishTransaction turns them into a row.
    std::optional<std::string> m_date;
    bool m_amountSeen = false;
    int64_t m_cents = 0;
    std::string m_name;
    std::string m_payeeName;
    std::string m_memo;
    std::string m_reference;
};

}  // namespace

// Tests only the very start of the text, so leading white space or a byte order mark makes it
// false.
bool looksLikeOFX(std::string_view text)
{
    // Some banks and converters leave the header out, or write only its DATA line.
    for (std::string_view start : {"OFXHEADER:", "<?OFX", "<OFX>", "DATA:OFXSGML"}) {
        if (text.starts_with(start))
            return true;
    }
    // An XML text counts only when the OFX processing instruction appears within its first 512
    // bytes.
    return text.starts_with("<?xml") && text.substr(0, 512).find("<?OFX") != std::string_view::npos;
}

std::vector<Statement> parse(std::string_view text, RowText rowText)
{
    return Reader(rowText).read(text);
}

}  // namespace OFXStatement
