/*
 * Writes a statement as an OFX file, in SGML 1.02 or XML 2.03 form, adding the Intuit sign-on
 * elements for QuickBooks and Quicken, and gives every transaction a FITID. FITIDAssigner chooses
 * each identifier. A bank reference is used as is when exactly one row carries it and it does not
 * name the account; any other row gets "OS-", its fingerprint text, "-" and a counter kept per
 * fingerprint. renderOFX checks the settings first and then builds the text through Document,
 * which closes leaf elements only in XML. The SGML text is finally converted to Windows-1252, and
 * the export is refused when a character has no byte.
 */
#include "export/ofx_export.h"

#include <charconv>
#include <unordered_map>
#include <unordered_set>

#include "export/export_text.h"
#include "export/ofx_export_detail.h"
#include "export/ofx_text.h"
#include "export/ofx_text_detail.h"
#include "model/ostrel_error.h"
#include "review/account_reference.h"
#include "review/fingerprint_table.h"
#include "review/review_text.h"
#include "values/ostrel_value.h"

namespace OFXExportDetail {

// Anything beyond 64 bytes of ASCII letters, digits, "_", "." and "-" (a space, for instance) is
// not usable, and such a row falls back to a generated identifier.
bool isUsableReference(std::string_view reference)
{
    if (reference.empty() || reference.size() > 64)
        return false;
    for (char c : reference) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '_' || c == '.' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

// The digests are used only when there is one per row; otherwise the span is emptied and
// loadDigest computes each fingerprint itself. The spans and the reference views are kept, so the
// rows must outlive the assigner.
FITIDAssigner::FITIDAssigner(std::span<const BankRow> rows, std::span<const FingerprintTable::Digest> digests,
                             std::string_view account)
    : m_rows(rows),
      m_digests(digests.size() == rows.size() ? digests : std::span<const FingerprintTable::Digest>()),
      m_nextNumber(rows.size())
{
    // A bank reference identifies a transaction only when no other row carries it too.
    // An account number is no transaction's identifier: other payments to the account share it.
    const AccountReferences accounts(account);
    // The keys are views into the rows' references, and m_uniqueReferences copies those views, so
    // both depend on the rows staying alive.
    std::unordered_map<std::string_view, size_t> referenceCounts;
    referenceCounts.reserve(rows.size());
    for (const BankRow &row : rows) {
        if (isUsableReference(row.reference) && !accounts.namesAccount(row.reference))
            ++referenceCounts[row.reference];
    }
    // Generated identifiers collide only with unique references: every number below the
    // next number of a fingerprint is taken already, and a generated identifier names its
    // fingerprint, so no other fingerprint's rows can produce it.
    m_uniqueReferences.reserve(referenceCounts.size());
    for (const auto &[reference, count] : referenceCounts) {
        // A reference carried by two rows counts 2 and is left out, so both of those rows get
        // generated identifiers.
        if (count == 1)
            m_uniqueReferences.insert(reference);
    }
    // Row 0 is prepared here and each later row at the end of the previous next(), so next() may
    // be called at most once per row.
    if (!rows.empty())
        loadDigest(0);
}

void FITIDAssigner::loadDigest(size_t index)
{
    const BankRow &row = m_rows[index];
    // The same test as in next(): a row that will use its own reference needs no fingerprint, so
    // none is computed or prefetched.
    if (!row.reference.empty() && m_uniqueReferences.contains(row.reference))
        return;
    m_digest = m_digests.empty() ? ReviewText::fingerprintBytes(row) : m_digests[index];
    // The table is mostly outside the caches: the slot loads while the caller writes a row.
    m_nextNumber.prefetch(m_digest);
}

const std::string &FITIDAssigner::next()
{
    const BankRow &row = m_rows[m_index];
    if (!row.reference.empty() && m_uniqueReferences.contains(row.reference)) {
        m_fitid = row.reference;
    } else {
        // The counter stored for this fingerprint, advanced below so that identical rows get
        // successive numbers. If it reads 0, the first of two such rows gets OS-<fingerprint>-0
        // and the second OS-<fingerprint>-1.
        uint32_t &next = m_nextNumber.insert(m_digest).first;
        m_fitid = "OS-";
        ReviewText::appendFingerprintText(m_fitid, m_digest);
        m_fitid += '-';
        const size_t prefix = m_fitid.size();
        // Skips every number whose identifier equals a unique reference that some row uses as is.
        // If a row's reference is literally OS-<fingerprint>-0, the counter moves on to 1.
        for (uint32_t n = next;; ++n) {
            m_fitid.resize(prefix);
            char digits[16];
            // to_chars writes decimal digits into the stack buffer and returns the end pointer; a
            // uint32_t needs at most ten of its sixteen bytes.
            m_fitid.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
            if (m_uniqueReferences.empty() || !m_uniqueReferences.contains(m_fitid)) {
                next = n + 1;
                break;
            }
        }
    }
    // The returned reference is m_fitid, which the next call overwrites, so a caller must copy it
    // or finish using it before asking again.
    if (++m_index < m_rows.size())
        loadDigest(m_index);
    return m_fitid;
}

std::vector<std::string> assignFITIDs(std::span<const BankRow> rows,
                                      std::span<const FingerprintTable::Digest> digests,
                                      std::string_view account)
{
    // Builds the same identifiers renderOFX would assign, as a list for callers that need them
    // before writing.
    FITIDAssigner assigner(rows, digests, account);
    std::vector<std::string> fitids;
    fitids.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        fitids.push_back(assigner.next());
    return fitids;
}

}  // namespace OFXExportDetail

namespace {

// The three aggregate names that differ between bank and credit-card statements.
struct MessageSet {
    std::string_view messages;
    std::string_view transactionResponse;
    std::string_view statementResponse;
};

// Collects the document's lines with CR LF after each, in one string reserved for a typical
// row size up front: a large statement is millions of small pieces.
class Document {
public:
    // The reservation is an estimate of 1500 bytes plus 320 per row; a larger file only
    // reallocates.
    explicit Document(bool xml, size_t rows) : m_xml(xml) { m_text.reserve(1500 + rows * 320); }

    void line(std::string_view text)
    {
        m_text += text;
        m_text += "\r\n";
    }
    // Writes the value as given, without the escaping that textElement applies.
    void element(std::string_view tag, std::string_view value)
    {
        openTag(tag);
        m_text += value;
        closeTag(tag);
    }
    // A cleaned text, escaped as it is written.
    void textElement(std::string_view tag, std::string_view cleaned)
    {
        openTag(tag);
        OFXTextDetail::appendEscaped(m_text, cleaned);
        closeTag(tag);
    }
    // An ISO date as an OFX date and time: noon, so that no time zone moves it to another day.
    void dateElement(std::string_view tag, std::string_view isoDate)
    {
        // Drops the hyphens and appends noon, so YYYY-MM-DD becomes YYYYMMDD120000; an empty date,
        // as with no rows, leaves only "120000".
        openTag(tag);
        for (char c : isoDate) {
            if (c != '-')
                m_text += c;
        }
        m_text += "120000";
        closeTag(tag);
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
    void openTag(std::string_view tag)
    {
        m_text += '<';
        m_text += tag;
        m_text += '>';
    }
    void closeTag(std::string_view tag)
    {
        // The SGML form leaves leaf elements unclosed. Aggregates are closed by line and endTag in
        // both forms.
        if (m_xml) {
            m_text += "</";
            m_text += tag;
            m_text += '>';
        }
        m_text += "\r\n";
    }

    bool m_xml;
    std::string m_text;
};

}  // namespace

std::string renderOFX(const Statement &statement, const QBOSettings &settings, bool xml,
                      std::span<const std::array<unsigned char, 12>> digests)
{
    // The bool selects one of the two QuickBooks formats.
    return renderOFX(statement, settings, xml ? ExportFormat::qboXML : ExportFormat::qboSGML, digests);
}

std::string renderOFX(const Statement &statement, const QBOSettings &settings, ExportFormat format,
                      std::span<const std::array<unsigned char, 12>> digests,
                      std::span<const std::string> fitids)
{
    // Runs before anything is built, so invalid settings throw and the closing balance read at
    // LEDGERBAL is known to be present.
    checkOFXSettings(settings, statement, format);
    // qboSGML and qfx are written as SGML 1.02; qboXML and plain ofx as XML 2.03.
    const bool xml = format == ExportFormat::qboXML || format == ExportFormat::ofx;
    const bool intuit = needsIntuitSettings(format);

    // ISO dates sort as text in date order.
    std::string_view firstDate = statement.rows.empty() ? std::string_view() : statement.rows.front().date;
    // With no rows, both dates stay empty, and DTSERVER, DTSTART, DTEND and DTASOF each hold only
    // the time.
    std::string_view lastDate = firstDate;
    for (const BankRow &row : statement.rows) {
        if (row.date < firstDate)
            firstDate = row.date;
        if (row.date > lastDate)
            lastDate = row.date;
    }

    const bool creditCard = settings.type == BankAccountType::creditCard;
    const MessageSet names = creditCard ? MessageSet{"CREDITCARDMSGSRSV1", "CCSTMTTRNRS", "CCSTMTRS"}
                                        : MessageSet{"BANKMSGSRSV1", "STMTTRNRS", "STMTRS"};

    Document doc(xml, statement.rows.size());
    if (xml) {
        doc.line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        doc.line("<?OFX OFXHEADER=\"200\" VERSION=\"203\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" "
                 "NEWFILEUID=\"NONE\"?>");
    } else {
        // SGML headers are key:value lines, and the empty string writes the blank line that
        // separates them from <OFX>.
        for (std::string_view header :
             {"OFXHEADER:100", "DATA:OFXSGML", "VERSION:102", "SECURITY:NONE", "ENCODING:USASCII",
              "CHARSET:1252", "COMPRESSION:NONE", "OLDFILEUID:NONE", "NEWFILEUID:NONE", ""})
            doc.line(header);
    }
    doc.line("<OFX>");
    doc.line("<SIGNONMSGSRSV1>");
    doc.line("<SONRS>");
    doc.status();
    doc.dateElement("DTSERVER", lastDate);
    doc.element("LANGUAGE", "ENG");
    const std::string org = ofxText(settings.institution, 32, xml);
    // Plain OFX names the institution only when the user gave it; QuickBooks and Quicken
    // match the file to a bank by FID and INTU.BID.
    if (intuit || !org.empty()) {
        doc.line("<FI>");
        doc.element("ORG", org);
        // Plain OFX writes FID only when an INTU.BID was given; Intuit formats always write it.
        if (intuit || !settings.intubid.empty())
            doc.element("FID", settings.intubid);
        doc.line("</FI>");
    }
    if (intuit)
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
        // Credit-card accounts took the other branch, so here the type is checking or savings.
        doc.element("ACCTTYPE", settings.type == BankAccountType::savings ? "SAVINGS" : "CHECKING");
        doc.line("</BANKACCTFROM>");
    }
    doc.line("<BANKTRANLIST>");
    doc.dateElement("DTSTART", firstDate);
    doc.dateElement("DTEND", lastDate);
    // When the caller supplies one FITID per row, the assigner gets no rows and is never asked;
    // otherwise it works over the statement's rows.
    OFXExportDetail::FITIDAssigner assigner(
        fitids.size() == statement.rows.size() ? std::span<const BankRow>() : std::span(statement.rows),
        digests, statement.account);
    for (size_t i = 0; i < statement.rows.size(); ++i) {
        const BankRow &row = statement.rows[i];
        // For generated identifiers this refers to the assigner's buffer, which stays valid until
        // next() is called again in the following iteration.
        const std::string &fitid = fitids.size() == statement.rows.size() ? fitids[i] : assigner.next();
        // One cleaning of the description serves both elements.
        const std::string memo = OFXTextDetail::line(row.description, 255, xml);
        doc.line("<STMTTRN>");
        doc.element("TRNTYPE", row.cents < 0 ? "DEBIT" : "CREDIT");
        doc.dateElement("DTPOSTED", row.date);
        doc.element("TRNAMT", OstrelValue::formatCents(row.cents));
        doc.element("FITID", fitid);
        // NAME is the counterparty where the reader found one, else the start of the description.
        doc.textElement("NAME", row.payee.empty() ? OFXTextDetail::firstCharacters(memo, 32)
                                                  : OFXTextDetail::line(row.payee, 32, xml));
        doc.textElement("MEMO", memo);
        doc.line("</STMTTRN>");
    }
    doc.line("</BANKTRANLIST>");
    doc.line("<LEDGERBAL>");
    // closing has a value here because checkOFXSettings threw at the start otherwise.
    doc.element("BALAMT", OstrelValue::formatCents(*statement.closing));
    doc.dateElement("DTASOF", lastDate);
    doc.line("</LEDGERBAL>");
    doc.endTag(names.statementResponse);
    doc.endTag(names.transactionResponse);
    doc.endTag(names.messages);
    doc.line("</OFX>");

    std::string text = doc.take();
    if (xml)
        return text;
    // The SGML header declares CHARSET:1252, so the text is converted. A character without a
    // Windows-1252 byte, or malformed UTF-8, refuses the whole export instead of being
    // substituted.
    std::optional<std::string> bytes = ExportText::windows1252(text);
    if (!bytes)
        throwProblem(ProblemCode::exportRefused, "This statement could not be encoded as OFX SGML.");
    return std::move(*bytes);
}
