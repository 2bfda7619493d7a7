#include "import/camt/camt_xml.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include "model/ostrel_error.h"
#include "values/reading_stop.h"

namespace CamtXml {
namespace {

// Real statements nest about fifteen levels; a wrapper adds a few.
constexpr size_t maxDepth = 64;
// A batch entry of a hundred thousand transactions keeps about a million elements.
constexpr size_t maxPartNodes = 2'000'000;
constexpr size_t maxTextSize = 33'554'432;

// The elements of an account, balance or entry that the statement reader looks at; the rest
// (agents, charges, purposes, addresses ...) is passed over unkept.
constexpr std::string_view keptNames[] = {
    "Id",         "IBAN",       "Othr",          "Ccy",          "Tp",         "CdOrPrtry", "Cd",
    "Prtry",      "Amt",        "CdtDbtInd",     "RvslInd",      "Sts",        "BookgDt",   "ValDt",
    "Dt",         "DtTm",       "AcctSvcrRef",   "AddtlNtryInf", "NtryDtls",   "TxDtls",    "Refs",
    "EndToEndId", "AmtDtls",    "TxAmt",         "RltdPties",    "Dbtr",       "Cdtr",      "Pty",
    "Nm",         "RmtInf",     "Ustrd",         "Strd",         "CdtrRefInf", "Ref",       "AddtlTxInf",
    "BkTxCd",     "Domn",       "Fmly",          "SubFmlyCd",    "PrtryAcct",  "BBAN",      "UPIC",
    "InstdAmt",   "CntrValAmt", "AnncdPstngAmt",
};

constexpr std::string_view partNames[] = {"Acct", "Bal", "Ntry"};
constexpr std::string_view statementNames[] = {"Stmt", "Rpt", "Ntfctn"};

template <size_t N> bool among(const std::string_view (&names)[N], std::string_view name)
{
    for (std::string_view candidate : names) {
        if (candidate == name)
            return true;
    }
    return false;
}

// Caps that no statement comes near, checked by a scan before libxml2 sees the text: its name
// dictionary and its check for repeated attributes slow down with every new name, so a file of
// millions of distinct names, or one tag with as many attributes, would take minutes.
constexpr size_t maxAttributes = 256;            // on one element, namespace declarations included
constexpr size_t maxNamespaceDeclarations = 32;  // on one element
constexpr size_t maxDistinctNames = 4'096;       // element, attribute and prefix names together

// Where `at` lies in `text`, as the user can find it: the line, and on a long line the column.
std::string position(std::string_view text, size_t at)
{
    const std::string_view before = text.substr(0, at);
    const size_t lineStart = before.rfind('\n');
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const size_t column = 1 + at - (lineStart == std::string_view::npos ? 0 : lineStart + 1);
    std::string where = "line " + std::to_string(line);
    if (column > 1000)
        where += ", column " + std::to_string(column);
    return where;
}

bool isNameEnd(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>' || c == '=';
}

// Counts the names and attributes of every start tag; anything it cannot follow (a comment
// left open, an attribute without quotes) ends the scan and is left to libxml2 to refuse.
void checkNames(std::string_view text)
{
    std::unordered_set<std::string_view> names;
    names.reserve(maxDistinctNames);
    const auto addName = [&](std::string_view name, size_t at) {
        if (names.size() < maxDistinctNames) {
            names.insert(name);
            return;
        }
        if (names.contains(name))
            return;
        throwInvalid("The camt XML uses more than 4,096 distinct names, far more than a statement holds (" +
                     position(text, at) + ").");
    };
    const auto skipPast = [&text](size_t from, std::string_view end) {
        const size_t found = text.find(end, from);
        return found == std::string_view::npos ? text.size() : found + end.size();
    };
    const size_t n = text.size();
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        const size_t tag = i++;
        if (i >= n)
            return;
        if (text.substr(i).starts_with("!--")) {
            i = skipPast(i, "-->");
            continue;
        }
        if (text.substr(i).starts_with("![CDATA[")) {
            i = skipPast(i, "]]>");
            continue;
        }
        if (text[i] == '?') {
            i = skipPast(i, "?>");
            continue;
        }
        if (text[i] == '!' || text[i] == '/') {
            i = skipPast(i, ">");
            continue;
        }
        size_t end = i;
        while (end < n && !isNameEnd(text[end]))
            ++end;
        addName(text.substr(i, end - i), tag);
        size_t attributes = 0;
        size_t declarations = 0;
        i = end;
        while (true) {
            while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
                ++i;
            if (i >= n || text[i] == '>' || text[i] == '/')
                break;
            end = i;
            while (end < n && !isNameEnd(text[end]))
                ++end;
            const std::string_view name = text.substr(i, end - i);
            if (name.empty())
                return;
            if (++attributes > maxAttributes)
                throwInvalid("The camt XML has an element with more than 256 attributes (" +
                             position(text, tag) + ").");
            if (name == "xmlns" || name.starts_with("xmlns:")) {
                if (++declarations > maxNamespaceDeclarations)
                    throwInvalid("The camt XML has an element with more than 32 namespace declarations (" +
                                 position(text, tag) + ").");
            }
            addName(name, i);
            i = end;
            while (i < n && text[i] != '"' && text[i] != '\'' && text[i] != '<' && text[i] != '>')
                ++i;
            if (i >= n || (text[i] != '"' && text[i] != '\''))
                return;
            i = skipPast(i + 1, std::string_view(&text[i], 1));
        }
    }
}

// On a long line (a file written as one line, say) the column says where.
[[noreturn]] void failWellFormed(int line, int column = 0)
{
    throwInvalid("The camt XML is not well-formed at line " + std::to_string(line < 1 ? 1 : line) +
                 (column > 1000 ? ", column " + std::to_string(column) : std::string()) + ".");
}

class Reader {
public:
    Reader(Handler &handler) : m_handler(handler) {}

    void parse(std::string_view text)
    {
        // XML never holds a NUL character; refusing it also keeps libxml2 from taking the
        // text for UTF-16 or UCS-4 by its first bytes.
        if (text.empty())
            failWellFormed(1);
        if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
            failWellFormed(1 + static_cast<int>(std::count(text.begin(), text.begin() + nul, '\n')));
        checkNames(text);

        xmlSAXHandler sax;
        std::memset(&sax, 0, sizeof sax);
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = &Reader::onStart;
        sax.endElementNs = &Reader::onEnd;
        sax.characters = &Reader::onCharacters;
        sax.cdataBlock = &Reader::onCharacters;
        sax.internalSubset = &Reader::onDoctype;
        sax.entityDecl = &Reader::onEntity;
        sax.unparsedEntityDecl = &Reader::onUnparsedEntity;
        sax.serror = &Reader::onError;
        // Everything left null (getEntity, resolveEntity, externalSubset, reference ...) makes
        // libxml2 load and expand nothing: an undeclared entity is a well-formedness error.

        // Fed in chunks, the parser keeps only a window of the text instead of a second copy.
        const std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> context(
            xmlCreatePushParserCtxt(&sax, this, nullptr, 0, nullptr), &freeContext);
        if (!context)
            throw std::bad_alloc();
        m_context = context.get();
        // No entity substitution, no DTD loading or validation, no network, and no libxml2
        // size limits lifted (no XML_PARSE_HUGE). The text is already UTF-8.
        xmlCtxtUseOptions(m_context, XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_IGNORE_ENC |
                                         XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        constexpr size_t chunkSize = 1 << 16;
        for (size_t at = 0; at < text.size() && !m_failure; at += chunkSize) {
            const size_t size = std::min(chunkSize, text.size() - at);
            if (xmlParseChunk(m_context, text.data() + at, static_cast<int>(size), 0) != 0)
                break;
        }
        if (!m_failure && m_context->wellFormed)
            xmlParseChunk(m_context, nullptr, 0, 1);
        if (m_failure)
            std::rethrow_exception(m_failure);
        if (!m_context->wellFormed)
            failWellFormed(m_errorLine ? m_errorLine : xmlSAX2GetLineNumber(m_context),
                           m_errorLine ? m_errorColumn : xmlSAX2GetColumnNumber(m_context));
    }

private:
    static Reader &self(void *context) { return *static_cast<Reader *>(context); }

    // A declaration in the internal subset makes libxml2 start a document of its own for it,
    // which the context does not free.
    static void freeContext(xmlParserCtxtPtr context)
    {
        if (context->myDoc) {
            xmlFreeDoc(context->myDoc);
            context->myDoc = nullptr;
        }
        xmlFreeParserCtxt(context);
    }

    // Exceptions must not cross libxml2's C frames: keep the first and stop the parser.
    template <typename Step> void guarded(Step step)
    {
        if (m_failure)
            return;
        try {
            step();
        } catch (...) {
            // Every exception, ours or the library's: none may unwind through libxml2's C
            // frames, so it is kept and thrown again once the parser has returned.
            m_failure = std::current_exception();
            xmlStopParser(m_context);
        }
    }

    int line() const { return xmlSAX2GetLineNumber(m_context); }

    static void onDoctype(void *context, const xmlChar *, const xmlChar *externalId, const xmlChar *systemId)
    {
        Reader &reader = self(context);
        if (externalId || systemId)
            reader.guarded([] { refuseDeclarations(); });
    }

    static void onEntity(void *context, const xmlChar *, int, const xmlChar *, const xmlChar *, xmlChar *)
    {
        self(context).guarded([] { refuseDeclarations(); });
    }

    static void onUnparsedEntity(void *context, const xmlChar *, const xmlChar *, const xmlChar *,
                                 const xmlChar *)
    {
        self(context).guarded([] { refuseDeclarations(); });
    }

    [[noreturn]] static void refuseDeclarations()
    {
        throwInvalid("The camt XML declares entities or an external DTD, which are refused for safety.");
    }

    static void onError(void *context, xmlErrorPtr error)
    {
        Reader &reader = self(context);
        if (error && error->level == XML_ERR_FATAL && reader.m_errorLine == 0) {
            reader.m_errorLine = error->line;
            reader.m_errorColumn = error->int2;  // libxml2 gives the column there
        }
    }

    static void onStart(void *context, const xmlChar *localName, const xmlChar *, const xmlChar *, int,
                        const xmlChar **, int attributeCount, int, const xmlChar **attributes)
    {
        Reader &reader = self(context);
        reader.guarded([&] { reader.start(localName, attributeCount, attributes); });
    }

    static void onEnd(void *context, const xmlChar *, const xmlChar *, const xmlChar *)
    {
        Reader &reader = self(context);
        reader.guarded([&] { reader.end(); });
    }

    static void onCharacters(void *context, const xmlChar *characters, int length)
    {
        Reader &reader = self(context);
        if (reader.m_failure || reader.m_open.empty() || reader.m_skipFrom)
            return;
        Node &node = reader.m_part.nodes[static_cast<size_t>(reader.m_open.back())];
        // Text between child elements is layout, not content.
        if (node.firstChild < 0)
            node.text.append(reinterpret_cast<const char *>(characters), static_cast<size_t>(length));
    }

    bool kept(const xmlChar *name)
    {
        // libxml2 interns element names, so each distinct name is looked up once.
        const auto found = m_keptByName.find(name);
        if (found != m_keptByName.end())
            return found->second;
        const bool keep = among(keptNames, reinterpret_cast<const char *>(name));
        m_keptByName.emplace(name, keep);
        return keep;
    }

    void start(const xmlChar *localName, int attributeCount, const xmlChar **attributes)
    {
        m_poll.tick();
        const std::string_view name(reinterpret_cast<const char *>(localName));
        m_names.push_back(name);
        const size_t depth = m_names.size();
        if (depth > maxDepth)
            throwInvalid("The camt XML nests its elements too deeply.");
        if (m_skipFrom)
            return;

        if (m_statementDepth == 0) {
            if (depth >= 2 && among(statementNames, name) && m_names[depth - 2].starts_with("BkToCstmr")) {
                m_statementDepth = depth;
                m_handler.statementBegins(line());
            }
            return;
        }
        if (m_open.empty()) {
            if (depth != m_statementDepth + 1 || !among(partNames, name)) {
                m_skipFrom = depth;
                return;
            }
            m_part.used = 0;
        } else if (!kept(localName)) {
            m_skipFrom = depth;
            return;
        }
        if (m_part.used == maxPartNodes)
            throwInvalid("camt line " + std::to_string(line()) + " has an entry too large to read.");
        if (m_part.used == m_part.nodes.size())
            m_part.nodes.emplace_back();
        const int index = static_cast<int>(m_part.used++);
        Node &node = m_part.nodes[static_cast<size_t>(index)];
        node.name = name;
        node.text.clear();
        node.currency.clear();
        node.line = line();
        node.column = xmlSAX2GetColumnNumber(m_context);
        node.firstChild = node.lastChild = node.nextSibling = -1;
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar **attribute = attributes + 5 * i;
            if (std::strcmp(reinterpret_cast<const char *>(attribute[0]), "Ccy") == 0)
                node.currency.assign(reinterpret_cast<const char *>(attribute[3]),
                                     reinterpret_cast<const char *>(attribute[4]));
        }
        if (!m_open.empty()) {
            Node &parent = m_part.nodes[static_cast<size_t>(m_open.back())];
            parent.text.clear();
            if (parent.lastChild < 0)
                parent.firstChild = index;
            else
                m_part.nodes[static_cast<size_t>(parent.lastChild)].nextSibling = index;
            parent.lastChild = index;
        }
        m_open.push_back(index);
    }

    void end()
    {
        const size_t depth = m_names.size();
        m_names.pop_back();
        if (m_skipFrom) {
            if (depth == m_skipFrom)
                m_skipFrom = 0;
            return;
        }
        if (!m_open.empty()) {
            m_open.pop_back();
            if (m_open.empty())
                m_handler.statementPart(m_part);
            return;
        }
        if (depth == m_statementDepth) {
            m_statementDepth = 0;
            m_handler.statementEnds();
        }
    }

    Handler &m_handler;
    xmlParserCtxtPtr m_context = nullptr;
    std::exception_ptr m_failure;
    int m_errorLine = 0;
    int m_errorColumn = 0;
    std::vector<std::string_view> m_names;  // open elements, outermost first
    size_t m_statementDepth = 0;            // depth of the open statement element, 0 outside one
    size_t m_skipFrom = 0;                  // depth of the element being passed over, 0 when none
    std::vector<int> m_open;                // open kept elements of the current part
    Part m_part;
    std::unordered_map<const xmlChar *, bool> m_keptByName;
    ReadingStop::Poll m_poll;
};

}  // namespace

const Node *Part::child(const Node &node, std::string_view name) const
{
    for (int index = node.firstChild; index >= 0; index = nodes[static_cast<size_t>(index)].nextSibling) {
        if (nodes[static_cast<size_t>(index)].name == name)
            return &nodes[static_cast<size_t>(index)];
    }
    return nullptr;
}

const Node *Part::find(const Node &node, std::initializer_list<std::string_view> path) const
{
    const Node *at = &node;
    for (std::string_view name : path) {
        at = child(*at, name);
        if (!at)
            return nullptr;
    }
    return at;
}

std::vector<const Node *> Part::children(const Node &node, std::string_view name) const
{
    std::vector<const Node *> found;
    for (int index = node.firstChild; index >= 0; index = nodes[static_cast<size_t>(index)].nextSibling) {
        if (nodes[static_cast<size_t>(index)].name == name)
            found.push_back(&nodes[static_cast<size_t>(index)]);
    }
    return found;
}

std::string_view Part::text(const Node &node, std::initializer_list<std::string_view> path) const
{
    const Node *found = find(node, path);
    return found ? trimmed(found->text) : std::string_view();
}

std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

void read(std::string_view text, Handler &handler)
{
    if (text.size() > maxTextSize)
        throwInvalid("Select a regular file up to 32 MiB.");
    Reader(handler).parse(text);
}

}  // namespace CamtXml
