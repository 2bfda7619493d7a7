#include "import/camt/camt_statement.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "import/camt/camt_xml.h"
#include "model/ostrel_error.h"
#include "values/ascii.h"
#include "values/checked.h"
#include "values/ostrel_value.h"

namespace CamtStatement {
namespace {

using CamtXml::Node;
using CamtXml::Part;

// Where `node` starts, as the user can find it: the line, and on a long line (a file written
// as one line, say) the column too.
std::string lineText(const Node &node)
{
    std::string where = "camt line " + std::to_string(node.line);
    if (node.column > 1000)
        where += ", column " + std::to_string(node.column) + ",";
    return where;
}

[[noreturn]] void failAmount(const Node &node)
{
    throwInvalid(lineText(node) + " has an invalid amount.");
}

[[noreturn]] void failIndicator(const Node &node)
{
    throwInvalid(lineText(node) + " has an invalid credit or debit indicator.");
}

[[noreturn]] void failCurrency(const Node &node)
{
    throwInvalid(lineText(node) + " has an amount in a currency other than the statement's.");
}

std::string countedSentence(size_t count, const char *one, const char *many)
{
    return std::to_string(count) + (count == 1 ? one : many);
}

// More integer digits than any account holds; keeps every sum of two amounts in range.
constexpr size_t maxIntegerDigits = 15;

enum class AmountReading { cents, unreadable, fractionOfCent };

// An xs:decimal amount without sign as cents. Decimals past the second must be zeros: an
// amount in fractions of a cent is refused rather than rounded.
AmountReading readAmount(std::string_view text, int64_t &cents)
{
    text = CamtXml::trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() && fraction.empty())
        return AmountReading::unreadable;
    for (std::string_view digits : {whole, fraction}) {
        for (char c : digits) {
            if (c < '0' || c > '9')
                return AmountReading::unreadable;
        }
    }
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    if (whole.size() > maxIntegerDigits)
        return AmountReading::unreadable;
    int64_t value = 0;
    for (char c : whole)
        value = value * 10 + (c - '0');
    for (size_t i = 0; i < 2; ++i)
        value = value * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    if (fraction.size() > 2 && fraction.substr(2).find_first_not_of('0') != std::string_view::npos)
        return AmountReading::fractionOfCent;
    cents = value;
    return AmountReading::cents;
}

// The amount of an Amt element, refusing what cannot be read exactly.
int64_t requiredAmount(const Node &amount)
{
    int64_t cents = 0;
    switch (readAmount(amount.text, cents)) {
    case AmountReading::cents:
        return cents;
    case AmountReading::fractionOfCent:
        throwInvalid(lineText(amount) + " has an amount in fractions of a cent.");
    case AmountReading::unreadable:
        break;
    }
    failAmount(amount);
}

// +1 for money in, -1 for money out; nothing for a missing or unknown indicator.
std::optional<int> direction(const Part &part, const Node &node)
{
    const std::string_view indicator = part.text(node, {"CdtDbtInd"});
    if (indicator == "CRDT")
        return 1;
    if (indicator == "DBIT")
        return -1;
    return std::nullopt;
}

// The date of a Dt (2024-01-15, possibly with a zone) or DtTm (2024-01-15T10:00:00.123456789+01:00)
// as written, without moving it to another zone.
std::optional<std::string> dateOf(std::string_view text)
{
    text = CamtXml::trimmed(text);
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    if (text.size() > 10 && text[10] != 'T' && text[10] != 'Z' && text[10] != '+' && text[10] != '-')
        return std::nullopt;
    int fields[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f) {
        for (size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            fields[f] = fields[f] * 10 + (text[i] - '0');
        }
    }
    return OstrelValue::isoDate(fields[0], fields[1], fields[2]);
}

// The date of a BookgDt or ValDt element: nothing when it is missing, and a failure when it is
// there but holds no readable date.
std::optional<std::string> dateElement(const Part &part, const Node *element)
{
    if (!element)
        return std::nullopt;
    for (const char *name : {"Dt", "DtTm"}) {
        if (const Node *value = part.child(*element, name)) {
            if (std::optional<std::string> date = dateOf(value->text))
                return date;
        }
    }
    throwInvalid(lineText(*element) + " has an invalid date.");
}

// Runs of white space, line breaks included, become single spaces.
void appendCollapsed(std::string &to, std::string_view text)
{
    bool space = false;
    for (char c : CamtXml::trimmed(text)) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            space = true;
            continue;
        }
        if (space)
            to += ' ';
        space = false;
        to += c;
    }
}

std::string collapsed(std::string_view text)
{
    std::string result;
    appendCollapsed(result, text);
    return result;
}

bool isPlaceholder(std::string_view reference)
{
    const std::string upper = OstrelASCII::uppered(reference);
    return upper.empty() || upper == "NOTPROVIDED" || upper == "NONREF";
}

// The remittance information of a transaction: the unstructured lines joined, or else the
// creditor references of the structured parts.
std::string remittance(const Part &part, const Node &transaction)
{
    std::string text;
    const Node *information = part.child(transaction, "RmtInf");
    if (!information)
        return text;
    for (const Node *line : part.children(*information, "Ustrd")) {
        if (!text.empty() && !CamtXml::trimmed(line->text).empty())
            text += ' ';
        appendCollapsed(text, line->text);
    }
    if (!text.empty())
        return text;
    for (const Node *structured : part.children(*information, "Strd")) {
        const std::string_view reference = part.text(*structured, {"CdtrRefInf", "Ref"});
        if (reference.empty())
            continue;
        if (!text.empty())
            text += ' ';
        appendCollapsed(text, reference);
    }
    return text;
}

// The other party's name: the debtor of money in, the creditor of money out.
std::string_view counterparty(const Part &part, const Node &transaction, bool credit)
{
    const std::string_view party = credit ? "Dbtr" : "Cdtr";
    std::string_view name = part.text(transaction, {"RltdPties", party, "Nm"});
    if (name.empty())
        name = part.text(transaction, {"RltdPties", party, "Pty", "Nm"});
    return name;
}

std::string bankTransactionCode(const Part &part, const Node &entry)
{
    const Node *code = part.child(entry, "BkTxCd");
    if (!code)
        return {};
    std::string text;
    for (std::string_view piece : {part.text(*code, {"Domn", "Cd"}), part.text(*code, {"Domn", "Fmly", "Cd"}),
                                   part.text(*code, {"Domn", "Fmly", "SubFmlyCd"})}) {
        if (piece.empty())
            break;
        if (!text.empty())
            text += '/';
        appendCollapsed(text, piece);
    }
    if (text.empty())
        text = collapsed(part.text(*code, {"Prtry", "Cd"}));
    return text;
}

// The description of a row and, when `payee` is given, its counterparty apart from it.
std::string description(const Part &part, const Node &entry, const Node *transaction, bool credit,
                        std::string *payee = nullptr)
{
    std::string text;
    std::string name;
    if (transaction) {
        name = collapsed(counterparty(part, *transaction, credit));
        text = remittance(part, *transaction);
        if (text.empty())
            text = collapsed(part.text(*transaction, {"AddtlTxInf"}));
    }
    if (text.empty())
        text = collapsed(part.text(entry, {"AddtlNtryInf"}));
    if (payee) {
        if (text.empty())
            text = bankTransactionCode(part, entry);
        if (text.empty())
            text = name;
        *payee = std::move(name);
        return text;
    }
    if (!name.empty() && !text.empty())
        return name + " - " + text;
    if (!name.empty() || !text.empty())
        return name + text;
    return bankTransactionCode(part, entry);
}

// The bank's own reference of a transaction, or else the end-to-end reference that the payer
// gave, unless it is the placeholder for none.
std::string transactionReference(const Part &part, const Node &transaction)
{
    const std::string_view bank = part.text(transaction, {"Refs", "AcctSvcrRef"});
    if (!bank.empty())
        return std::string(bank);
    const std::string_view endToEnd = part.text(transaction, {"Refs", "EndToEndId"});
    return isPlaceholder(endToEnd) ? std::string() : std::string(endToEnd);
}

std::vector<const Node *> transactionsOf(const Part &part, const Node &entry)
{
    // Version 1 puts the transactions directly under the entry, later ones under NtryDtls.
    std::vector<const Node *> transactions = part.children(entry, "TxDtls");
    for (const Node *details : part.children(entry, "NtryDtls")) {
        for (const Node *transaction : part.children(*details, "TxDtls"))
            transactions.push_back(transaction);
    }
    return transactions;
}

const Node *transactionAmount(const Part &part, const Node &transaction)
{
    if (const Node *amount = part.child(transaction, "Amt"))
        return amount;
    return part.find(transaction, {"AmtDtls", "TxAmt", "Amt"});
}

// The signed amounts of a batch's transactions when each has its own exact amount in the
// entry's currency and together they make the entry's signed amount; nothing otherwise.
std::optional<std::vector<int64_t>> batchAmounts(const Part &part,
                                                 const std::vector<const Node *> &transactions,
                                                 const Node &entryAmount, int64_t entryCents, int entrySign)
{
    std::vector<int64_t> amounts;
    int64_t sum = 0;
    for (const Node *transaction : transactions) {
        const Node *amount = transactionAmount(part, *transaction);
        int64_t cents = 0;
        if (!amount || readAmount(amount->text, cents) != AmountReading::cents ||
            (!amount->currency.empty() && !entryAmount.currency.empty() &&
             amount->currency != entryAmount.currency))
            return std::nullopt;
        int sign = entrySign;
        if (part.child(*transaction, "CdtDbtInd")) {
            const std::optional<int> own = direction(part, *transaction);
            if (!own)
                return std::nullopt;
            sign = *own;
        }
        amounts.push_back(sign * cents);
        const std::optional<int64_t> next = OstrelChecked::add(sum, amounts.back());
        if (!next)
            return std::nullopt;
        sum = *next;
    }
    if (sum != entrySign * entryCents)
        return std::nullopt;
    return amounts;
}

// The references of a batch's rows. Some banks repeat the batch's own reference in every
// transaction; a reference that does not tell the rows apart is left out, so that removing
// repeated references cannot drop the batch's other payments.
std::vector<std::string> batchReferences(const Part &part, const std::vector<const Node *> &transactions,
                                         std::string_view entryReference)
{
    std::vector<std::string> references;
    std::unordered_map<std::string, size_t> uses;
    for (const Node *transaction : transactions) {
        references.push_back(transactionReference(part, *transaction));
        ++uses[references.back()];
    }
    for (std::string &reference : references) {
        if (uses[reference] > 1 || reference == entryReference)
            reference.clear();
    }
    return references;
}

class Reader : public CamtXml::Handler {
public:
    explicit Reader(RowText rowText) : m_payees(rowText == RowText::payeeAndPurpose) {}

    std::vector<Statement> read(std::string_view text)
    {
        CamtXml::read(text, *this);
        if (m_result.empty())
            throwInvalid("No camt statement, report or notification with entries or balances was found.");
        return std::move(m_result);
    }

    void statementBegins(int) override
    {
        m_open = Statement{
            .account = "", .currency = "", .opening = std::nullopt, .closing = std::nullopt, .rows = {}};
        m_opening = m_previousClosing = m_closing = m_interim = std::nullopt;
        m_closingDate = std::nullopt;
        m_pending = m_informational = m_undated = m_converted = 0;
    }

    void statementPart(const Part &part) override
    {
        const Node &root = part.root();
        if (root.name == "Acct")
            readAccount(part, root);
        else if (root.name == "Bal")
            readBalance(part, root);
        else
            readEntry(part, root);
    }

    void statementEnds() override
    {
        m_open.opening = m_opening ? m_opening : m_previousClosing;
        m_open.closing = m_closing ? m_closing : m_interim;
        if (m_pending > 0)
            m_open.warnings.push_back(countedSentence(m_pending, " pending camt entry was skipped.",
                                                      " pending camt entries were skipped."));
        if (m_informational > 0)
            m_open.warnings.push_back(
                countedSentence(m_informational, " camt entry given for information only was skipped.",
                                " camt entries given for information only were skipped."));
        if (m_undated > 0)
            m_open.warnings.push_back(countedSentence(
                m_undated, " camt entry without a booking or value date was given the closing balance date.",
                " camt entries without a booking or value date were given the closing balance date."));
        if (m_converted > 0)
            m_open.warnings.push_back(countedSentence(
                m_converted,
                " camt entry in another currency was read at its amount in the account's currency.",
                " camt entries in another currency were read at their amounts in the account's currency."));
        // A statement with nothing in it (an empty intraday report) gives the user nothing to review.
        if (m_open.opening || m_open.closing || !m_open.rows.empty() || !m_open.warnings.empty())
            m_result.push_back(std::move(m_open));
    }

private:
    void readAccount(const Part &part, const Node &account)
    {
        const Node *id = part.child(account, "Id");
        if (id) {
            for (std::initializer_list<std::string_view> path :
                 {std::initializer_list<std::string_view>{"IBAN"},
                  {"Othr", "Id"},
                  {"BBAN"},
                  {"PrtryAcct", "Id"},
                  {"UPIC"}}) {
                const std::string_view value = part.text(*id, path);
                if (!value.empty()) {
                    m_open.account = collapsed(value);
                    break;
                }
            }
        }
        const std::string_view currency = part.text(account, {"Ccy"});
        if (!currency.empty()) {
            m_open.currency = std::string(currency);
        }
    }

    // The statement's currency is the account's, or else that of the first amount read.
    void checkCurrency(const Node &amount)
    {
        if (amount.currency.empty())
            return;
        if (m_open.currency.empty())
            m_open.currency = amount.currency;
        else if (amount.currency != m_open.currency)
            failCurrency(amount);
    }

    // The entry's amount, or, when a bank gives it in a foreign currency, the amount in the
    // statement's currency among the entry's amount details (or its one transaction's).
    const Node *amountInStatementCurrency(const Part &part, const Node &entry, const Node &amount)
    {
        if (amount.currency.empty() || m_open.currency.empty() || amount.currency == m_open.currency) {
            checkCurrency(amount);
            return &amount;
        }
        std::vector<const Node *> holders{&entry};
        const std::vector<const Node *> transactions = transactionsOf(part, entry);
        if (transactions.size() == 1)
            holders.push_back(transactions[0]);
        for (const Node *holder : holders) {
            const Node *details = part.child(*holder, "AmtDtls");
            if (!details)
                continue;
            for (const char *kind : {"InstdAmt", "TxAmt", "CntrValAmt", "AnncdPstngAmt"}) {
                const Node *candidate = part.find(*details, {kind, "Amt"});
                if (candidate && candidate->currency == m_open.currency) {
                    ++m_converted;
                    return candidate;
                }
            }
        }
        failCurrency(amount);
    }

    void readBalance(const Part &part, const Node &balance)
    {
        std::string_view code = part.text(balance, {"Tp", "CdOrPrtry", "Cd"});
        if (code.empty())
            code = part.text(balance, {"Tp", "CdOrPrtry", "Prtry"});
        std::optional<int64_t> *slot = nullptr;
        // Some North American banks give BAI2 type codes as proprietary balance types:
        // 010 opening ledger, 015 closing ledger.
        if (code == "010")
            code = "OPBD";
        else if (code == "015")
            code = "CLBD";
        if (code == "OPBD") {
            if (!m_opening)
                slot = &m_opening;
        } else if (code == "PRCD") {
            if (!m_previousClosing)
                slot = &m_previousClosing;
        } else if (code == "CLBD") {
            slot = &m_closing;
        } else if (code == "ITBD") {
            slot = &m_interim;
        }
        if (!slot)
            return;
        const Node *amount = part.child(balance, "Amt");
        if (!amount)
            failAmount(balance);
        const int64_t cents = requiredAmount(*amount);
        const std::optional<int> sign = direction(part, balance);
        if (!sign && cents != 0)
            failIndicator(balance);
        checkCurrency(*amount);
        *slot = sign.value_or(1) * cents;
        if (slot == &m_closing || (slot == &m_interim && !m_closing)) {
            const Node *date = part.child(balance, "Dt");
            m_closingDate = date ? dateElement(part, date) : std::nullopt;
        }
    }

    void readEntry(const Part &part, const Node &entry)
    {
        std::string_view status = part.text(entry, {"Sts"});
        if (status.empty())
            status = part.text(entry, {"Sts", "Cd"});
        if (status.empty())
            status = part.text(entry, {"Sts", "Prtry"});
        // A future booking is as uncertain as a pending one; neither is in the balance yet.
        if (status == "PDNG" || status == "FUTR") {
            ++m_pending;
            return;
        }
        if (status == "INFO") {
            ++m_informational;
            return;
        }

        const Node *amount = part.child(entry, "Amt");
        if (!amount)
            failAmount(entry);
        requiredAmount(*amount);
        const std::optional<int> sign = direction(part, entry);
        if (!sign)
            failIndicator(entry);
        const Node *used = amountInStatementCurrency(part, entry, *amount);
        const int64_t cents = requiredAmount(*used);
        // The indicator gives the direction of this entry, a reversal included: a reversed
        // debit comes back as a credit (CRDT with RvslInd true), as the balances confirm.
        const std::string_view reversal = part.text(entry, {"RvslInd"});
        const bool reversed = reversal == "true" || reversal == "1";

        std::optional<std::string> date = dateElement(part, part.child(entry, "BookgDt"));
        if (!date)
            date = dateElement(part, part.child(entry, "ValDt"));
        if (!date) {
            if (!m_closingDate)
                throwInvalid(lineText(entry) + " has an entry without a booking or value date.");
            date = m_closingDate;
            ++m_undated;
        }

        // A reversal names the parties of the booking it undoes, so the other party sits on
        // the other side.
        const bool credit = (*sign > 0) != reversed;
        const std::vector<const Node *> transactions = transactionsOf(part, entry);
        if (transactions.size() > 1) {
            if (const std::optional<std::vector<int64_t>> amounts =
                    batchAmounts(part, transactions, *used, cents, *sign)) {
                const std::vector<std::string> references =
                    batchReferences(part, transactions, part.text(entry, {"AcctSvcrRef"}));
                for (size_t i = 0; i < transactions.size(); ++i) {
                    const int64_t own = (*amounts)[i];
                    const bool ownCredit = own == 0 ? credit : (own > 0) != reversed;
                    std::string payee;
                    m_open.rows.emplace_back(
                        *date,
                        description(part, entry, transactions[i], ownCredit, m_payees ? &payee : nullptr),
                        own, references[i]);
                    m_open.rows.back().payee = std::move(payee);
                }
                return;
            }
        }

        const Node *only = transactions.size() == 1 ? transactions[0] : nullptr;
        std::string reference(part.text(entry, {"AcctSvcrRef"}));
        if (reference.empty() && only)
            reference = transactionReference(part, *only);
        std::string payee;
        m_open.rows.emplace_back(std::move(*date),
                                 description(part, entry, only, credit, m_payees ? &payee : nullptr),
                                 *sign * cents, std::move(reference));
        m_open.rows.back().payee = std::move(payee);
    }

    const bool m_payees;
    std::vector<Statement> m_result;
    Statement m_open;
    std::optional<int64_t> m_opening, m_previousClosing, m_closing, m_interim;
    size_t m_pending = 0;
    size_t m_informational = 0;
    std::optional<std::string> m_closingDate;  // of the closing or interim booked balance read so far
    size_t m_undated = 0;
    size_t m_converted = 0;
};

}  // namespace

bool looksLikeCamt(std::string_view text)
{
    if (!text.starts_with("<"))
        return false;
    const std::string_view head = text.substr(0, 8192);
    for (std::string_view message : {"camt.052", "camt.053", "camt.054"}) {
        for (size_t at = head.find(message); at != std::string_view::npos; at = head.find(message, at + 1)) {
            // The name must stand in a namespace declaration, not in some text.
            const size_t declaration = head.rfind("xmlns", at);
            if (declaration != std::string_view::npos &&
                head.substr(declaration, at - declaration).find_first_of("<>") == std::string_view::npos)
                return true;
        }
    }
    return false;
}

std::vector<Statement> parse(std::string_view text, RowText rowText)
{
    return Reader(rowText).read(text);
}

}  // namespace CamtStatement
