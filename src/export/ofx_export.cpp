#include "export/ofx_export.h"

#include <unordered_map>
#include <unordered_set>

#include "export/export_text.h"
#include "export/ofx_text.h"
#include "export/ofx_export_detail.h"
#include "model/ostrel_error.h"
#include "review/review.h"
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

void appendElement(std::string &out, std::string_view tag, std::string_view value, bool xml)
{
    out += '<';
    out += tag;
    out += '>';
    out += value;
    if (xml) {
        out += "</";
        out += tag;
        out += '>';
    }
}

std::string dateStamp(std::string_view isoDate)
{
    std::string stamp;
    stamp.reserve(14);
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

// Collects the document's lines with CR LF after each.
class Document {
public:
    explicit Document(bool xml, size_t rows) : m_xml(xml) { m_text.reserve(1500 + rows * 320); }

    void line(std::string_view text)
    {
        m_text += text;
        m_text += "\r\n";
    }
    void element(std::string_view tag, std::string_view value)
    {
        appendElement(m_text, tag, value, m_xml);
        m_text += "\r\n";
    }
    void startTag(std::string_view name)
    {
        m_text += '<';
        m_text += name;
        m_text += ">\r\n";
    }
    void endTag(std::string_view name)
    {
        m_text += "</";
        m_text += name;
        m_text += ">\r\n";
    }
    void status()
    {
        line("<STATUS>");
        element("CODE", "0");
        element("SEVERITY", "INFO");
        line("</STATUS>");
    }
    std::string take() { return std::move(m_text); }

private:
    bool m_xml;
    std::string m_text;
};

}  // namespace

std::string ofxElement(std::string_view tag, std::string_view value, bool xml)
{
    std::string line;
    appendElement(line, tag, value, xml);
    return line;
}

std::string renderOFX(const Statement &statement, const QBOSettings &settings, bool xml)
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
    std::unordered_map<std::string, int64_t> nextNumber;
    nextNumber.reserve(statement.rows.size());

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
    for (const BankRow &row : statement.rows) {
        std::string fitid;
        if (uniqueReferences.contains(row.reference)) {
            fitid = row.reference;
        } else {
            // Repeats of one content get the numbers 1, 2, 3 ... in row order, stepping over
            // any identifier already taken by a bank reference.
            std::string print = fingerprint(row);
            int64_t &next = nextNumber.try_emplace(print, 1).first->second;
            fitid = "OS-" + print + "-";
            const size_t prefix = fitid.size();
            for (int64_t n = next;; ++n) {
                fitid.resize(prefix);
                fitid += std::to_string(n);
                if (!uniqueReferences.contains(fitid)) {
                    next = n + 1;
                    break;
                }
            }
        }
        doc.line("<STMTTRN>");
        doc.element("TRNTYPE", row.cents < 0 ? "DEBIT" : "CREDIT");
        doc.element("DTPOSTED", dateStamp(row.date));
        doc.element("TRNAMT", OstrelValue::formatCents(row.cents));
        doc.element("FITID", fitid);
        doc.element("NAME", ofxText(row.description, 32, xml));
        doc.element("MEMO", ofxText(row.description, 255, xml));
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
