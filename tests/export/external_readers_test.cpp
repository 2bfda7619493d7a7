// Reads our QuickBooks files back with OFX tools written elsewhere: libofx's ofxdump,
// Python's ofxparse, and the OFX DTDs through OpenSP and libxml2.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "export/statement_export.h"
#include "support/scratch_folder.h"
#include "values/ostrel_value.h"

namespace fs = std::filesystem;

namespace {

const fs::path dtdFolder = "/usr/share/libofx7/libofx/dtd";

struct Expected {
    std::string fitid, amount, date, name;
};

bool hasProgram(const std::string &path)
{
    return fs::exists(path);
}

// Runs `command` through the shell and gives its exit status and its output (with stderr
// unless `stdoutOnly`).
std::pair<int, std::string> run(const std::string &command, bool stdoutOnly = false)
{
    std::string output;
    FILE *pipe = popen((command + (stdoutOnly ? " 2>/dev/null" : " 2>&1")).c_str(), "r");
    if (!pipe)
        return {-1, "popen failed"};
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class ExternalReaders : public testing::Test {
protected:
    TestSupport::ScratchFolder m_folder{"ofx"};
};

const QBOSettings bankSettings{"021000021", "ACC-1",        "USD",
                               "12345",     "First & Bank", BankAccountType::checking};

// Rows that exercise escaping, a bank reference, repeated rows with generated FITIDs, a
// zero amount and a credit.
Statement asciiStatement()
{
    return Statement{.closing = 123456,
                     .rows = {BankRow("2024-03-05", "Fish & Chips <2>", -1234, "R1"),
                              BankRow("2024-03-06", "Salary", 250000),
                              BankRow("2024-03-06", "Salary", 250000),
                              BankRow("2024-02-29", "Fee refund", 0, "A.B_9-2")}};
}

Statement accentedStatement()
{
    Statement statement = asciiStatement();
    statement.rows.emplace_back("2024-03-07", "Caf\u00E9 Zo\u00EB \u20AC", -50, "Z1");
    return statement;
}

std::vector<Expected> expectedRows(const std::string &document, const Statement &statement)
{
    std::vector<Expected> rows;
    size_t at = 0;
    for (const BankRow &row : statement.rows) {
        at = document.find("<FITID>", at) + 7;
        const std::string fitid = document.substr(at, document.find_first_of("<\r", at) - at);
        rows.push_back({fitid, OstrelValue::formatCents(row.cents), row.date, row.description});
    }
    return rows;
}

std::string render(const Statement &statement, bool xml, const QBOSettings &settings = bankSettings)
{
    return StatementExport::render(statement, xml ? ExportFormat::qboXML : ExportFormat::qboSGML, settings);
}

// The file without the INTU.BID line, which the published DTDs do not declare.
std::string withoutIntuBID(const std::string &document)
{
    std::string result;
    std::istringstream lines(document);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("<INTU.BID>"))
            result += line + "\n";
    }
    return result;
}

}  // namespace

TEST_F(ExternalReaders, OfxdumpReadsEveryTransaction)
{
    if (!hasProgram("/usr/bin/ofxdump"))
        GTEST_SKIP() << "ofxdump is not installed";
    const Statement statement = accentedStatement();
    for (bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "XML" : "SGML");
        const std::string document = render(statement, xml);
        const fs::path file = m_folder.write("statement.qbo", document);
        const auto [status, output] = run("TZ=UTC /usr/bin/ofxdump '" + file.string() + "'", true);
        ASSERT_EQ(status, 0) << output;
        std::vector<std::string> blocks;
        const std::string marker = "ofx_proc_transaction():\n";
        for (size_t at = output.find(marker); at != std::string::npos;) {
            const size_t next = output.find(marker, at + marker.size());
            blocks.push_back(output.substr(at, next == std::string::npos ? std::string::npos : next - at));
            at = next;
        }
        const std::vector<Expected> expected = expectedRows(document, statement);
        ASSERT_EQ(blocks.size(), expected.size()) << output;
        static constexpr const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        for (size_t i = 0; i < blocks.size(); ++i) {
            const Expected &row = expected[i];
            char day[32];
            std::snprintf(day, sizeof day, " %s %2d 12:00:00 %s UTC\n",
                          months[std::stoi(row.date.substr(5, 2)) - 1], std::stoi(row.date.substr(8, 2)),
                          row.date.substr(0, 4).c_str());
            for (const std::string &line :
                 {"Financial institution's ID for this transaction: " + row.fitid + "\n",
                  "Total money amount: " + row.amount + "\n",
                  "Name of payee or transaction description: " + row.name + "\n", std::string(day)})
                EXPECT_NE(blocks[i].find(line), std::string::npos) << line << "in\n" << blocks[i];
        }
    }
}

TEST_F(ExternalReaders, OfxparseReadsEveryTransaction)
{
    if (!hasProgram("/usr/bin/python3") || run("/usr/bin/python3 -c 'import ofxparse'").first != 0)
        GTEST_SKIP() << "Python's ofxparse is not installed";
    const fs::path script =
        m_folder.write("read.py", "import sys, ofxparse\n"
                                  "ofx = ofxparse.OfxParser.parse(open(sys.argv[1], 'rb'))\n"
                                  "for t in ofx.account.statement.transactions:\n"
                                  "    sys.stdout.buffer.write(('%s|%s|%s|%s\\n' % (t.id, t.amount, "
                                  "t.date.date(), t.payee)).encode())\n");
    // ofxparse decodes an OFX 2 file as ASCII (it takes the encoding from OFX 1 header lines
    // only), so it reads the XML form of plain-ASCII statements alone.
    const std::pair<bool, Statement> cases[] = {{false, accentedStatement()}, {true, asciiStatement()}};
    for (const auto &[xml, statement] : cases) {
        SCOPED_TRACE(xml ? "XML" : "SGML");
        const std::string document = render(statement, xml);
        const auto [status, output] = run("/usr/bin/python3 '" + script.string() + "' '" +
                                              m_folder.write("s.qbo", document).string() + "'",
                                          true);
        ASSERT_EQ(status, 0) << output;
        std::string expected;
        for (const Expected &row : expectedRows(document, statement))
            expected += row.fitid + "|" + row.amount + "|" + row.date + "|" + row.name + "\n";
        EXPECT_EQ(output, expected);
    }
}

TEST_F(ExternalReaders, DTDsAcceptBothForms)
{
    const bool haveSGML = hasProgram("/usr/bin/onsgmls") && fs::exists(dtdFolder / "ofx160.dtd");
    const bool haveXML = hasProgram("/usr/bin/xmllint") && fs::exists(dtdFolder / "ofx201.dtd");
    if (!haveSGML && !haveXML)
        GTEST_SKIP() << "neither onsgmls nor xmllint with the OFX DTDs is installed";
    QBOSettings card = bankSettings;
    card.type = BankAccountType::creditCard;
    QBOSettings savings = bankSettings;
    savings.type = BankAccountType::savings;
    // The SGML declaration beside the DTD admits ASCII characters only.
    for (const QBOSettings &settings : {bankSettings, savings, card}) {
        SCOPED_TRACE(std::string(rawValue(settings.type)));
        if (haveSGML) {
            std::string document = withoutIntuBID(render(asciiStatement(), false, settings));
            document.erase(0, document.find("<OFX>"));  // the body, without the header lines
            const fs::path file = m_folder.write("body.sgml", document);
            const auto [status, output] =
                run("/usr/bin/onsgmls -s '" + (dtdFolder / "opensp.dcl").string() + "' '" +
                    (dtdFolder / "ofx160.dtd").string() + "' '" + file.string() + "'");
            EXPECT_EQ(status, 0) << output;
            EXPECT_EQ(output, "");
        }
        if (haveXML) {
            const fs::path file =
                m_folder.write("statement.xml", withoutIntuBID(render(accentedStatement(), true, settings)));
            const auto [status, output] =
                run("/usr/bin/xmllint --noout --dtdvalid '" + (dtdFolder / "ofx201.dtd").string() + "' '" +
                    file.string() + "'");
            EXPECT_EQ(status, 0) << output;
            EXPECT_EQ(output, "");
        }
    }
}
