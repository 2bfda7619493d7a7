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

// Folder searched for the OFX DTDs and the SGML declaration; the tests that need these files skip
// when they are missing.
const fs::path dtdFolder = "/usr/share/libofx7/libofx/dtd";

// One transaction as an outside reader should report it: the FITID, the amount text from
// formatCents, the ISO date and the name.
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
    // Stderr goes either to /dev/null or into the same pipe, so with stdoutOnly the output holds
    // only what the program printed for parsing.
    FILE *pipe = popen((command + (stdoutOnly ? " 2>/dev/null" : " 2>&1")).c_str(), "r");
    if (!pipe)
        return {-1, "popen failed"};
    char buffer[4096];
    // Reads until fread returns 0 at the end of the stream, appending only the n bytes actually
    // read.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = pclose(pipe);
    // A program ended by a signal has no exit code, so it is reported as -1, which never equals
    // the expected 0.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class ExternalReaders : public testing::Test {
protected:
    // Each test gets its own scratch folder for the files it writes and hands to the external
    // programs.
    TestSupport::ScratchFolder m_folder{"ofx"};
};

// The ampersand in the institution name must be escaped by the writer, so the readers and DTD
// checks see it in escaped form.
const QBOSettings bankSettings{"021000021", "ACC-1",        "USD",
                               "12345",     "First & Bank", BankAccountType::checking};

// Rows that exercise escaping, a bank reference, repeated rows with generated FITIDs, a
// zero amount and a credit.
Statement asciiStatement()
{
    // The second and third rows are identical and have no reference, so they need generated
    // FITIDs. The last row has a zero amount and a leap-day date.
    return Statement{.closing = 123456,
                     .rows = {BankRow("2024-03-05", "Fish & Chips <2>", -1234, "R1"),
                              BankRow("2024-03-06", "Salary", 250000),
                              BankRow("2024-03-06", "Salary", 250000),
                              BankRow("2024-02-29", "Fee refund", 0, "A.B_9-2")}};
}

Statement accentedStatement()
{
    Statement statement = asciiStatement();
    // Adds one row with non-ASCII characters; it is used only where the reader can decode them.
    statement.rows.emplace_back("2024-03-07", "Caf\u00E9 Zo\u00EB \u20AC", -50, "Z1");
    return statement;
}

// Generated FITIDs are not known ahead, so they are read back from the document in row order. Each
// search starts after the last, skips the 7 characters of "<FITID>" and stops at '<' (an XML end
// tag) or '\r' (an SGML line end). The other fields come straight from the rows.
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

// Picks the SGML or XML form, using the shared bank settings unless others are passed.
std::string render(const Statement &statement, bool xml, const QBOSettings &settings = bankSettings)
{
    return StatementExport::render(statement, xml ? ExportFormat::qboXML : ExportFormat::qboSGML, settings);
}

// The file without the INTU.BID line, which the published DTDs do not declare.
std::string withoutIntuBID(const std::string &document)
{
    std::string result;
    std::istringstream lines(document);
    // getline drops only the '\n', so each kept line still ends in '\r' and the CRLF line ends
    // survive.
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
        // TZ=UTC keeps the noon posting time on the same calendar day when ofxdump prints it.
        // Stderr is dropped so only the dump is split.
        const auto [status, output] = run("TZ=UTC /usr/bin/ofxdump '" + file.string() + "'", true);
        ASSERT_EQ(status, 0) << output;
        std::vector<std::string> blocks;
        const std::string marker = "ofx_proc_transaction():\n";
        // Each block runs from one transaction marker to the next, or to the end of the output for
        // the last one.
        for (size_t at = output.find(marker); at != std::string::npos;) {
            const size_t next = output.find(marker, at + marker.size());
            blocks.push_back(output.substr(at, next == std::string::npos ? std::string::npos : next - at));
            at = next;
        }
        const std::vector<Expected> expected = expectedRows(document, statement);
        // One block per row shows the reader saw every transaction, including the repeated rows.
        ASSERT_EQ(blocks.size(), expected.size()) << output;
        static constexpr const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        for (size_t i = 0; i < blocks.size(); ++i) {
            const Expected &row = expected[i];
            char day[32];
            // Builds the date line ofxdump prints: "2024-03-05" gives " Mar  5 12:00:00 2024 UTC",
            // because %2d pads a single-digit day with a space.
            std::snprintf(day, sizeof day, " %s %2d 12:00:00 %s UTC\n",
                          months[std::stoi(row.date.substr(5, 2)) - 1], std::stoi(row.date.substr(8, 2)),
                          row.date.substr(0, 4).c_str());
            // Each expected line is searched only in its own row's block, so rows reported in
            // another order would fail.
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
    // The import check exits non-zero when the module is missing, which skips the test instead of
    // failing it.
    if (!hasProgram("/usr/bin/python3") || run("/usr/bin/python3 -c 'import ofxparse'").first != 0)
        GTEST_SKIP() << "Python's ofxparse is not installed";
    // The script writes bytes through sys.stdout.buffer so accented payees come out as UTF-8
    // whatever the locale.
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
        // Each pass writes the document under the same name, replacing the previous file.
        const auto [status, output] = run("/usr/bin/python3 '" + script.string() + "' '" +
                                              m_folder.write("s.qbo", document).string() + "'",
                                          true);
        ASSERT_EQ(status, 0) << output;
        std::string expected;
        for (const Expected &row : expectedRows(document, statement))
            expected += row.fitid + "|" + row.amount + "|" + row.date + "|" + row.name + "\n";
        // Comparing the whole output also proves that no extra transactions were reported.
        EXPECT_EQ(output, expected);
    }
}

TEST_F(ExternalReaders, DTDsAcceptBothForms)
{
    // Each validator runs only when both its program and its DTD are present; the test runs
    // whichever half it can.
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
        // rawValue names the account type in the failure trace.
        SCOPED_TRACE(std::string(rawValue(settings.type)));
        if (haveSGML) {
            // Only the ASCII statement goes through the SGML check, since the declaration admits
            // no other characters.
            std::string document = withoutIntuBID(render(asciiStatement(), false, settings));
            // onsgmls is given the declaration and the DTD as separate files, so the header lines
            // before <OFX> would not parse as SGML.
            document.erase(0, document.find("<OFX>"));  // the body, without the header lines
            const fs::path file = m_folder.write("body.sgml", document);
            // -s suppresses the parsed output, so any text left is an error message; the test asks
            // for no output as well as a zero exit.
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

namespace {

// "fitid|amount|yyyy-mm-dd" of every transaction that ofxdump reports in `file`.
std::pair<int, std::vector<std::string>> ofxdumpTransactions(const fs::path &file)
{
    // Each row is only the FITID and the amount joined by '|'; stderr is dropped before splitting.
    const auto [status, output] = run("TZ=UTC /usr/bin/ofxdump '" + file.string() + "'", true);
    std::vector<std::string> rows;
    static constexpr std::string_view marker = "ofx_proc_transaction():\n";
    // A missing label yields "?" so the row still compares and fails as a mismatch instead of
    // reading a wrong position.
    const auto field = [](const std::string &block, std::string_view label) {
        const size_t at = block.find(label);
        if (at == std::string::npos)
            return std::string("?");
        const size_t start = at + label.size();
        // The value runs from the end of the label to the next line break.
        return block.substr(start, block.find('\n', start) - start);
    };
    for (size_t at = output.find(marker); at != std::string::npos;) {
        const size_t next = output.find(marker, at + marker.size());
        const std::string block =
            output.substr(at, next == std::string::npos ? std::string::npos : next - at);
        rows.push_back(field(block, "Financial institution's ID for this transaction: ") + "|" +
                       field(block, "Total money amount: "));
        at = next;
    }
    return {status, rows};
}

}  // namespace

TEST_F(ExternalReaders, OfxdumpReadsQFXAndPlainOFX)
{
    if (!hasProgram("/usr/bin/ofxdump"))
        GTEST_SKIP() << "ofxdump is not installed";
    const Statement statement = accentedStatement();
    // Plain OFX needs no INTU.BID.
    QBOSettings plain = bankSettings;
    // Only the qfx form is given the full settings; plain OFX is given an empty INTU.BID.
    plain.intubid.clear();
    for (const auto &[format, name] :
         {std::pair{ExportFormat::qfx, "statement.qfx"}, std::pair{ExportFormat::ofx, "statement.ofx"}}) {
        SCOPED_TRACE(name);
        const std::string document =
            StatementExport::render(statement, format, format == ExportFormat::qfx ? bankSettings : plain);
        const auto [status, rows] = ofxdumpTransactions(m_folder.write(name, document));
        ASSERT_EQ(status, 0);
        std::vector<std::string> expected;
        for (const Expected &row : expectedRows(document, statement))
            expected.push_back(row.fitid + "|" + row.amount);
        // Comparing whole lists checks the count and the row order as well as the values.
        EXPECT_EQ(rows, expected);
    }
}

TEST_F(ExternalReaders, PlainOFXIsValidAgainstTheDTDAsItStands)
{
    // No INTU.BID is stripped here: the plain OFX form is validated exactly as written.
    if (!hasProgram("/usr/bin/xmllint") || !fs::exists(dtdFolder / "ofx201.dtd"))
        GTEST_SKIP() << "xmllint with the OFX DTDs is not installed";
    QBOSettings card = bankSettings;
    card.type = BankAccountType::creditCard;
    // Checking and credit card cover both the bank and the card aggregates of the plain form.
    for (const QBOSettings &settings : {bankSettings, card}) {
        const fs::path file = m_folder.write(
            "statement.ofx", StatementExport::render(accentedStatement(), ExportFormat::ofx, settings));
        const auto [status, output] = run("/usr/bin/xmllint --noout --dtdvalid '" +
                                          (dtdFolder / "ofx201.dtd").string() + "' '" + file.string() + "'");
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output, "");
    }
}

TEST_F(ExternalReaders, FinanceQIFReadsEveryRecord)
{
    if (!hasProgram("/usr/bin/perl") || run("/usr/bin/perl -MFinance::QIF -e 1").first != 0)
        GTEST_SKIP() << "Perl's Finance::QIF is not installed";
    // The script prints header, date, amount, payee, memo and number for each record, with '' for
    // a missing memo or number so every line has six fields.
    const fs::path script = m_folder.write(
        "read.pl", "use Finance::QIF;\n"
                   "my $qif = Finance::QIF->new(file => $ARGV[0], record_separator => \"\\r\\n\");\n"
                   "while (my $r = $qif->next) {\n"
                   "  print join('|', $r->{header}, $r->{date}, $r->{transaction}, $r->{payee},\n"
                   "             $r->{memo} // '', $r->{number} // ''), \"\\n\";\n"
                   "}\n");
    Statement statement = accentedStatement();
    // A payee on the second row moves its description into the memo, which the other rows leave
    // empty.
    statement.rows[1].payee = "ACME & Co";
    struct Case {
        ExportChoices choices;
        BankAccountType type;
    };
    // The default choices give month-first dates and UTF-8; the second case changes both and the
    // account type.
    for (const Case &c :
         {Case{{}, BankAccountType::checking},
          Case{{.dateForm = DateForm::dayFirst, .windows1252 = true}, BankAccountType::creditCard}}) {
        SCOPED_TRACE(c.choices.windows1252 ? "Windows-1252" : "UTF-8");
        QBOSettings settings = bankSettings;
        settings.type = c.type;
        const fs::path file = m_folder.write(
            "statement.qif", StatementExport::render(statement, ExportFormat::qif, settings, {}, c.choices));
        const auto [status, output] =
            run("/usr/bin/perl '" + script.string() + "' '" + file.string() + "'", true);
        ASSERT_EQ(status, 0) << output;
        std::string expected;
        for (const BankRow &row : statement.rows) {
            const std::string y = row.date.substr(0, 4), m = row.date.substr(5, 2), d = row.date.substr(8, 2);
            const std::string date =
                c.choices.dateForm == DateForm::dayFirst ? d + "/" + m + "/" + y : m + "/" + d + "/" + y;
            // The payee is expected, or the description when there is none; the memo holds the
            // description only when a payee was written.
            std::string payee = row.payee.empty() ? row.description : row.payee;
            // With Windows-1252 the accented payee is expected in its single-byte form, and it is
            // the only row that changes.
            if (c.choices.windows1252 && payee.starts_with("Caf"))
                payee = "Caf\xE9 Zo\xEB \x80";
            // The header depends only on the account type: credit card gives Type:CCard, and the
            // other types give Type:Bank.
            expected += (c.type == BankAccountType::creditCard ? "Type:CCard|" : "Type:Bank|") + date + "|" +
                        OstrelValue::formatCents(row.cents) + "|" + payee + "|" +
                        (row.payee.empty() ? "" : row.description) + "|" + row.reference + "\n";
        }
        EXPECT_EQ(output, expected);
    }
}
