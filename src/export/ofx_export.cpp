#include "export/ofx_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "export/export_text.h"
#include "export/ofx_text.h"
#include "export/ofx_export_detail.h"
#include "export/ofx_text_detail.h"
#include "model/ostrel_error.h"
#include "review/fingerprint_table.h"
#include "review/review_text.h"
#include "values/ostrel_value.h"

namespace OFXExportDetail {

bool isUsableReference(std::string_view reference)
{
    if (reference.empty() || reference.size() > 64)
        return false;
    for (char c : reference) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'
                             || c == '.' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

}  // namespace OFXExportDetail

namespace {

std::string dateStamp(std::string_view isoDate)
{
    std::string stamp;
    for (char c : isoDate) {
        if (c != '-')
            stamp += c;
    }
    stamp += "120000";
    return stamp;
}

struct MessageSet {
    std::string_view messages;
    std::string_view transactionResponse;
    std::string_view statementResponse;
};

// Collects the document's lines with CR LF after each. Each call makes room for all it
// writes with one check, then copies its pieces without one: a large statement is millions
// of small pieces.
class Document {
public:
    explicit Document(bool xml, size_t rows) : m_xml(xml), m_text(1500 + rows * 320, '\0'), m_end(m_text.data()) {}

    void line(std::string_view text)
    {
        makeRoom(text.size() + 2);
        put(text);
        put("\r\n");
    }
    void element(std::string_view tag, std::string_view value)
    {
        makeRoom(2 * tag.size() + value.size() + 7);
        openTag(tag);
        put(value);
        closeTag(tag);
    }
    // A cleaned text, escaped as it is written.
    void textElement(std::string_view tag, std::string_view cleaned)
    {
        makeRoom(2 * tag.size() + 5 * cleaned.size() + 7);
        openTag(tag);
        m_end = OFXTextDetail::writeEscaped(m_end, cleaned);
        closeTag(tag);
    }
    void dateElement(std::string_view tag, std::string_view isoDate)
    {
        makeRoom(2 * tag.size() + isoDate.size() + 6 + 7);
        openTag(tag);
        for (char c : isoDate) {
            if (c != '-')
                *m_end++ = c;
        }
        put("120000");
        closeTag(tag);
    }
    void startTag(std::string_view name)
    {
        makeRoom(name.size() + 4);
        put("<");
        put(name);
        put(">\r\n");
    }
    void endTag(std::string_view name)
    {
        makeRoom(name.size() + 5);
        put("</");
        put(name);
        put(">\r\n");
    }
    void status()
    {
        line("<STATUS>");
        element("CODE", "0");
        element("SEVERITY", "INFO");
        line("</STATUS>");
    }
    std::string take()
    {
        m_text.resize(static_cast<size_t>(m_end - m_text.data()));
        return std::move(m_text);
    }

private:
    void makeRoom(size_t bytes)
    {
        const size_t used = static_cast<size_t>(m_end - m_text.data());
        if (m_text.size() - used < bytes) {
            m_text.resize(std::max(2 * m_text.size(), used + bytes));
            m_end = m_text.data() + used;
        }
    }
    void put(std::string_view piece)
    {
        std::memcpy(m_end, piece.data(), piece.size());
        m_end += piece.size();
    }
    void openTag(std::string_view tag)
    {
        put("<");
        put(tag);
        put(">");
    }
    void closeTag(std::string_view tag)
    {
        if (m_xml) {
            put("</");
            put(tag);
            put(">");
        }
        put("\r\n");
    }

    bool m_xml;
    std::string m_text;
    char *m_end;
};

}  // namespace

std::string ofxElement(std::string_view tag, std::string_view value, bool xml)
{
    std::string line;
    line += '<';
    line += tag;
    line += '>';
    line += value;
    if (xml) {
        line += "</";
        line += tag;
        line += '>';
    }
    return line;
}

std::string renderOFX(const Statement &statement, const QBOSettings &settings, bool xml,
                      std::span<const std::array<unsigned char, 12>> digests)
{
    checkQBOSettings(settings, statement);

    // ISO dates sort as text in date order.
    std::string_view firstDate = statement.rows.empty() ? std::string_view() : statement.rows.front().date;
    std::string_view lastDate = firstDate;
    for (const BankRow &row : statement.rows) {
        if (row.date < firstDate)
            firstDate = row.date;
        if (row.date > lastDate)
            lastDate = row.date;
    }
    const std::string firstStamp = dateStamp(firstDate);
    const std::string lastStamp = dateStamp(lastDate);

    const bool creditCard = settings.type == BankAccountType::creditCard;
    const MessageSet names = creditCard ? MessageSet{"CREDITCARDMSGSRSV1", "CCSTMTTRNRS", "CCSTMTRS"}
                                        : MessageSet{"BANKMSGSRSV1", "STMTTRNRS", "STMTRS"};

    // A bank reference identifies a transaction only when no other row carries it too.
    std::unordered_map<std::string_view, size_t> referenceCounts;
    referenceCounts.reserve(statement.rows.size());
    for (const BankRow &row : statement.rows) {
        if (OFXExportDetail::isUsableReference(row.reference))
            ++referenceCounts[row.reference];
    }
    // Generated identifiers collide only with unique references: every number below
    // next number of a fingerprint is taken already, and a generated identifier names its
    // fingerprint, so no other fingerprint's rows can produce it.
    std::unordered_set<std::string_view> uniqueReferences;
    uniqueReferences.reserve(referenceCounts.size());
    for (const auto &[reference, count] : referenceCounts) {
        if (count == 1)
            uniqueReferences.insert(reference);
    }
    FingerprintTable nextNumber(statement.rows.size());

    Document doc(xml, statement.rows.size());
    if (xml) {
        doc.line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        doc.line("<?OFX OFXHEADER=\"200\" VERSION=\"203\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>");
    } else {
        for (std::string_view header : {"OFXHEADER:100", "DATA:OFXSGML", "VERSION:102", "SECURITY:NONE",
                                         "ENCODING:USASCII", "CHARSET:1252", "COMPRESSION:NONE", "OLDFILEUID:NONE",
                                         "NEWFILEUID:NONE", ""})
            doc.line(header);
    }
    doc.line("<OFX>");
    doc.line("<SIGNONMSGSRSV1>");
    doc.line("<SONRS>");
    doc.status();
    doc.element("DTSERVER", lastStamp);
    doc.element("LANGUAGE", "ENG");
    doc.line("<FI>");
    doc.element("ORG", ofxText(settings.institution, 32, xml));
    doc.element("FID", settings.intubid);
    doc.line("</FI>");
    doc.element("INTU.BID", settings.intubid);
    doc.line("</SONRS>");
    doc.line("</SIGNONMSGSRSV1>");
    doc.startTag(names.messages);
    doc.startTag(names.transactionResponse);
    doc.element("TRNUID", "1");
    doc.status();
    doc.startTag(names.statementResponse);
    doc.element("CURDEF", settings.currency);
    if (creditCard) {
        doc.line("<CCACCTFROM>");
        doc.element("ACCTID", settings.accountID);
        doc.line("</CCACCTFROM>");
    } else {
        doc.line("<BANKACCTFROM>");
        doc.element("BANKID", settings.bankID);
        doc.element("ACCTID", settings.accountID);
        doc.element("ACCTTYPE", settings.type == BankAccountType::savings ? "SAVINGS" : "CHECKING");
        doc.line("</BANKACCTFROM>");
    }
    doc.line("<BANKTRANLIST>");
    doc.element("DTSTART", firstStamp);
    doc.element("DTEND", lastStamp);
    std::string fitid;
    const bool digestsGiven = digests.size() == statement.rows.size();
    for (size_t index = 0; index < statement.rows.size(); ++index) {
        const BankRow &row = statement.rows[index];
        const bool referenced = !row.reference.empty() && uniqueReferences.contains(row.reference);
        FingerprintTable::Digest digest;
        if (!referenced) {
            digest = digestsGiven ? digests[index] : ReviewText::fingerprintBytes(row);
            nextNumber.prefetch(digest);
        }
        // One cleaning of the description serves both elements (and gives the slot time to load).
        const std::string memo = OFXTextDetail::line(row.description, 255, xml);
        if (referenced) {
            fitid = row.reference;
        } else {
            // Repeats of one content get the numbers 1, 2, 3 ... in row order, stepping over
            // any identifier already taken by a bank reference.
            uint32_t &next = nextNumber.insert(digest).first;
            fitid = "OS-";
            ReviewText::appendFingerprintText(fitid, digest);
            fitid += '-';
            const size_t prefix = fitid.size();
            for (uint32_t n = next;; ++n) {
                fitid.resize(prefix);
                char digits[16];
                fitid.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
                if (uniqueReferences.empty() || !uniqueReferences.contains(fitid)) {
                    next = n + 1;
                    break;
                }
            }
        }
        doc.line("<STMTTRN>");
        doc.element("TRNTYPE", row.cents < 0 ? "DEBIT" : "CREDIT");
        doc.dateElement("DTPOSTED", row.date);
        doc.element("TRNAMT", OstrelValue::formatCents(row.cents));
        doc.element("FITID", fitid);
        doc.textElement("NAME", OFXTextDetail::firstCharacters(memo, 32));
        doc.textElement("MEMO", memo);
        doc.line("</STMTTRN>");
    }
    doc.line("</BANKTRANLIST>");
    doc.line("<LEDGERBAL>");
    doc.element("BALAMT", OstrelValue::formatCents(*statement.closing));
    doc.element("DTASOF", lastStamp);
    doc.line("</LEDGERBAL>");
    doc.endTag(names.statementResponse);
    doc.endTag(names.transactionResponse);
    doc.endTag(names.messages);
    doc.line("</OFX>");

    std::string text = doc.take();
    if (xml)
        return text;
    std::optional<std::string> bytes = ExportText::windows1252(text);
    if (!bytes)
        throwInvalid("This statement could not be encoded as OFX SGML.");
    return std::move(*bytes);
}
