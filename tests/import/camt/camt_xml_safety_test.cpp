/*
 * Checks that CamtStatement::parse refuses documents that declare entities or name an external
 * DTD, and that it reads no local file and opens no network connection while doing so.
 * documentWith puts a document type declaration in front of a one-entry statement, and the entry's
 * description holds the text under test. Listener opens a loopback TCP socket on a port the system
 * picks; parse runs first, and wasContacted is asked afterwards whether any connection attempt
 * arrived. The last tests bound nesting depth and input size.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "import/camt/camt_statement.h"
#include "model/ostrel_error.h"
#include "support/expect_message.h"
#include "support/scratch_folder.h"

namespace {

// The one message expected for every entity or DTD case, whether harmless or not.
const char refused[] = "The camt XML declares entities or an external DTD, which are refused for safety.";

// A statement whose entry description is `description`, after a document type declaration.
std::string documentWith(const std::string &doctype, const std::string &description)
{
    return "<?xml version=\"1.0\"?>\n" + doctype +
           "\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt><Stmt>"
           "<Ntry><Amt "
           "Ccy=\"EUR\">1.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>2024-01-15</Dt></BookgDt>"
           "<AddtlNtryInf>" +
           description + "</AddtlNtryInf></Ntry></Stmt></BkToCstmrStmt></Document>";
}

// A TCP listener on the loopback interface that records whether anyone connected.
class Listener {
public:
    // The zeroed address asks for port 0, so bind takes any free port and getsockname reads back
    // which one; any failure leaves m_port at 0, which the test asserts against.
    Listener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), size) != 0 ||
            ::listen(m_socket, 4) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~Listener()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    int port() const { return m_port; }
    // A connection waiting in the listen backlog makes the socket readable; poll waits up to 200
    // ms for that.
    bool wasContacted() const
    {
        pollfd waiting{m_socket, POLLIN, 0};
        return ::poll(&waiting, 1, 200) > 0;
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

}  // namespace

TEST(CamtXmlSafety, RefusesExternalEntityWithoutReadingTheFile)
{
    const TestSupport::ScratchFolder folder("camt-secret");
    const std::string secretPath = folder.write("secret.txt", "SECRET-CONTENT").string();
    // The external entity is given once as a file URL, once as a plain path and once as a
    // parameter entity that is expanded inside the DTD itself; all three must be refused before
    // anything is read.
    for (const std::string &doctype :
         {"<!DOCTYPE Document [<!ENTITY xxe SYSTEM \"file://" + secretPath + "\">]>",
          "<!DOCTYPE Document [<!ENTITY xxe SYSTEM \"" + secretPath + "\">]>",
          "<!DOCTYPE Document [<!ENTITY % pe SYSTEM \"" + secretPath + "\"> %pe;]>"}) {
        SCOPED_TRACE(doctype);
        EXPECT_THROW_MSG(CamtStatement::parse(documentWith(doctype, "&xxe;")), OstrelError, refused);
    }
    // Without a declaration the reference is no entity at all.
    EXPECT_THROW_MSG(CamtStatement::parse(documentWith("", "&xxe;")), OstrelError,
                     "The camt XML is not well-formed at line 3.");
}

TEST(CamtXmlSafety, RefusesBillionLaughsAtOnce)
{
    // 31 entities, each made of ten references to the one before, so lol30 stands for 10^30 copies
    // of lol0.
    std::string doctype = "<!DOCTYPE Document [<!ENTITY lol0 \"lol\">";
    for (int level = 1; level <= 30; ++level) {
        doctype += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int copy = 0; copy < 10; ++copy)
            doctype += "&lol" + std::to_string(level - 1) + ";";
        doctype += "\">";
    }
    doctype += "]>";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW_MSG(CamtStatement::parse(documentWith(doctype, "&lol30;")), OstrelError, refused);
    // Expanded, the text would be 3 * 10^30 bytes: only a refusal ends at all.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // One harmless internal entity is refused all the same: the rule is about declaring.
    EXPECT_THROW_MSG(
        CamtStatement::parse(documentWith("<!DOCTYPE Document [<!ENTITY name \"Shop\">]>", "&name;")),
        OstrelError, refused);
}

TEST(CamtXmlSafety, NeverContactsANetworkAddress)
{
    const Listener listener;
    ASSERT_NE(listener.port(), 0);
    // The URL points at the listener, so any fetch of the DTD or entity would show up as a
    // connection.
    const std::string url = "http://127.0.0.1:" + std::to_string(listener.port()) + "/camt.dtd";
    EXPECT_THROW_MSG(CamtStatement::parse(documentWith("<!DOCTYPE Document SYSTEM \"" + url + "\">", "Shop")),
                     OstrelError, refused);
    EXPECT_THROW_MSG(CamtStatement::parse(
                         documentWith("<!DOCTYPE Document PUBLIC \"-//X//Y//EN\" \"" + url + "\">", "Shop")),
                     OstrelError, refused);
    EXPECT_THROW_MSG(CamtStatement::parse(documentWith(
                         "<!DOCTYPE Document [<!ENTITY remote SYSTEM \"" + url + "\">]>", "&remote;")),
                     OstrelError, refused);
    // A schema location or an XInclude is only an attribute or an element here; nothing is fetched.
    const std::string fetched = documentWith(
        "", "<xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"" + url +
                "\"/><s xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"urn:x " +
                url + "\"/>");
    // The entry of 1.00 CRDT still parses to 100 cents with these elements inside its description.
    EXPECT_EQ(CamtStatement::parse(fetched).at(0).rows.at(0).cents, 100);
    EXPECT_FALSE(listener.wasContacted());
}

TEST(CamtXmlSafety, AllowsADoctypeThatDeclaresNoEntity)
{
    // An internal subset holding only an element declaration is accepted, and the predefined and
    // character references still decode.
    const std::vector<Statement> statements = CamtStatement::parse(
        documentWith("<!DOCTYPE Document [<!ELEMENT Document ANY>]>", "Shop &amp; caf&#233;"));
    EXPECT_EQ(statements.at(0).rows.at(0).description, "Shop & caf\xC3\xA9");
}

TEST(CamtXmlSafety, RefusesDeepNesting)
{
    // 100 nested elements inside the description go past the nesting limit.
    std::string deep;
    for (int level = 0; level < 100; ++level)
        deep += "<a>";
    for (int level = 0; level < 100; ++level)
        deep += "</a>";
    EXPECT_THROW_MSG(CamtStatement::parse(documentWith("", deep)), OstrelError,
                     "The camt XML nests its elements too deeply.");
}

TEST(CamtXmlSafety, RefusesTextLargerThanAnyStatementFile)
{
    std::string text = documentWith("", "Shop");
    // 33,554,433 bytes is one over 32 MiB (33,554,432), so this is refused; after pop_back the
    // text is exactly 32 MiB and parses.
    text.append(33'554'433 - text.size(), ' ');
    EXPECT_THROW_MSG(CamtStatement::parse(text), OstrelError, "Select a regular file up to 32 MiB.");
    text.pop_back();
    EXPECT_EQ(CamtStatement::parse(text).at(0).rows.size(), 1u);
}
