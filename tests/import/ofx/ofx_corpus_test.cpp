// Real OFX, QFX and QBO files: each imports or fails with one of the reader's sentences, and
// every file that libofx's ofxdump reads gives the same transactions here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "import/ofx/ofx_statement.h"
#include "import/statement_intake.h"
#include "model/ostrel_error.h"
#include "model/sentences.h"
#include "support/corpus.h"
#include "values/ostrel_value.h"
#include "values/pattern.h"

namespace fs = std::filesystem;

namespace {

// Lists every refusal the OFX reader may give. It is anchored at both ends, so a message must
// match one alternative whole. Transaction and statement numbers start at 1 and have no leading
// zero.
constexpr const char *readerMessages =
    "^(?:No OFX bank or credit card statement was found\\.|"
    "OFX investment statements are not supported\\. Import a bank or credit card statement\\.|"
    "The OFX file ends before its statement is complete\\.|"
    "The OFX file holds the bank's error response instead of a statement\\.|"
    "OFX transaction [1-9][0-9]* has (?:an invalid posting date|an invalid amount|"
    "an amount with a fraction of a cent)\\.|"
    "OFX statement [1-9][0-9]* has (?:an invalid ledger balance|a ledger balance with a fraction of a "
    "cent)\\.)$";

// Holds what one corpus file gives: statements when it was read, or the refusal message; readFile
// fills only one of the two.
struct Outcome {
    std::vector<Statement> statements;
    std::string message;  // empty when read
};

Outcome readFile(const fs::path &file)
{
    // Undecodable bytes never reach the parser. They become a message that matches no reader
    // message, so the first test reports them.
    const std::optional<std::string> text = decodedStatementText(TestCorpus::bytes(file));
    if (!text)
        return {{}, "Unsupported text encoding."};
    try {
        // Only OstrelError is caught; any other exception ends the test.
        return {OFXStatement::parse(*text), {}};
    } catch (const OstrelError &error) {
        return {{}, error.what()};
    }
}

// Sums the rows over all statements, the figure compared with the expectations table.
size_t rowCount(const std::vector<Statement> &statements)
{
    size_t count = 0;
    for (const Statement &statement : statements)
        count += statement.rows.size();
    return count;
}

// The part of the corpus file name after the project that published it.
bool endsWith(const fs::path &file, std::string_view suffix)
{
    // Compares only the file name, not its directory, against the end of the name.
    return file.filename().string().ends_with(suffix);
}

}  // namespace

TEST(OFXCorpus, EveryFileImportsOrFailsWithAReaderMessage)
{
    // An empty list means the corpus is not present, so the test is skipped rather than failed.
    const std::vector<fs::path> files = TestCorpus::files("ofx");
    if (files.empty())
        GTEST_SKIP() << "no real-world ofx files beside the checkout";
    // What each file gives: statements and rows, or the sentence that refuses it. The values
    // were checked by eye against the files; the row counts agree with ofxdump.
    struct Expected {
        const char *file;
        size_t statements;
        size_t rows;
        const char *message;
    };
    const std::string investment =
        "OFX investment statements are not supported. Import a bank or credit card statement.";
    const std::string fraction = "OFX transaction 1 has an amount with a fraction of a cent.";
    // Statements and rows count what was read. An entry with a message expects the file to be
    // refused with zero of both, and nullptr means the file must import.
    const Expected expectations[] = {
        {"bmo_v102__no_header_newline.qfx", 1, 1, nullptr},
        {"busted_responses__wellsfargo.qfx", 1, 1, nullptr},
        {"401k_v203.ofx", 0, 0, investment.c_str()},
        {"inv_v202.ofx", 0, 0, investment.c_str()},
        {"moneymrkt1_v103.ofx", 0, 0, fraction.c_str()},
        {"moneymrkt1_v203.ofx", 0, 0, fraction.c_str()},
        {"ofx-multiple-accounts-xml.ofx", 3, 3, nullptr},
        {"ofxdata-banking-xml200.ofx", 0, 0, "OFX transaction 1 has an invalid posting date."},
        {"ofxdata-bb-two-stmtrs.ofx", 2, 36, nullptr},
        {"ofxdata-bb.ofx", 1, 1, nullptr},
        {"ofxdata-bpbfc.ofx", 1, 6, nullptr},
        {"ofxdata-cmfr.ofx", 1, 42, nullptr},
        {"ofxdata-credit-card.ofx", 1, 1, nullptr},
        {"ofxdata-emptyDateTime.ofx", 1, 2, nullptr},
        {"ofxdata-google.ofx", 0, 0, investment.c_str()},
        {"ofxdata-investments-oneline-xml.ofx", 0, 0, investment.c_str()},
        {"ofxdata-investments-xml.ofx", 0, 0, investment.c_str()},
        {"ofxdata-memoWithAmpersand.ofx", 1, 16, nullptr},
        {"ofxdata-oneline.ofx", 1, 8, nullptr},
        {"ofxdata-selfclose.ofx", 1, 5, nullptr},
        {"fixtures__ofxdata.ofx", 1, 3, nullptr},
        {"file_type_testdata__example.ofx", 1, 17, nullptr},
        {"file_type_testdata__example.qbo", 3, 23, nullptr},
        {"file_type_testdata__example.qfx", 0, 0, investment.c_str()},
        {"2013-12-03.bofa.ofx", 1, 27, nullptr},
        {"accented_characters_latin1.ofx", 1, 1, nullptr},
        {"fixtures__comments.ofx", 1, 2, nullptr},
        {"fixtures__cusip.ofx", 0, 0, investment.c_str()},
        {"fixtures__no-institution.ofx", 1, 3, nullptr},
        {"46297554894_02092025_04102025.ofx", 1, 0, nullptr},
        {"BPACA_OP_20220717-2.ofx", 2, 14, nullptr},
        {"ofx__amex.ofx", 1, 3, nullptr},
        {"checking-emptyledgerbal.ofx", 1, 3, nullptr},
        {"ofx__checking2.ofx", 0, 0, investment.c_str()},
        {"anzcc.ofx", 1, 1, nullptr},
        {"bank_medium.ofx", 1, 3, nullptr},
        {"bank_small.ofx", 0, 0, "No OFX bank or credit card statement was found."},
        {"fixtures__checking.ofx", 1, 3, nullptr},
        {"error_message.ofx", 0, 0, "The OFX file holds the bank's error response instead of a statement."},
        {"fail_nice__decimal_error.ofx", 0, 0, "OFX transaction 1 has an invalid posting date."},
        {"fidelity-savings.ofx", 0, 0, investment.c_str()},
        {"fixtures__multiple_accounts.ofx", 2, 0, nullptr},
        {"ofx-v102-empty-tags.ofx", 1, 1, nullptr},
        {"suncorp.ofx", 1, 1, nullptr},
        {"ally__tests__transactions.qfx", 1, 2, nullptr},
        {"360Checking.qfx", 1, 4, nullptr},
        {"converted__default.ofx", 2, 8, nullptr},
        {"converted__mint.ofx", 0, 0, "No OFX bank or credit card statement was found."},
        {"converted__n26.ofx", 1, 2, nullptr},
        {"converted__pcmastercard.ofx", 1, 2, nullptr},
    };
    size_t imported = 0;
    size_t failed = 0;
    for (const fs::path &file : files) {
        SCOPED_TRACE(file.filename().string());
        // Saved under another extension, each file would still reach this reader.
        const std::optional<std::string> text = decodedStatementText(TestCorpus::bytes(file));
        // looksLikeOFX judges content alone, so each file would be routed to this reader whatever
        // its extension.
        EXPECT_TRUE(text && OFXStatement::looksLikeOFX(*text));
        const Outcome outcome = readFile(file);
        if (outcome.message.empty()) {
            ++imported;
            for (const Statement &statement : outcome.statements) {
                for (const BankRow &row : statement.rows)
                    EXPECT_EQ(OstrelValue::normalizeDate(row.date, DateOrder::monthFirst), row.date);
            }
        } else {
            ++failed;
            EXPECT_TRUE(OstrelPattern::matches(readerMessages, outcome.message)) << outcome.message;
            EXPECT_PRED1(KnownMessages::isKnown, outcome.message);
            // Printed so that a run lists which file gave which refusal.
            std::cout << "  " << file.filename().string() << ": " << outcome.message << "\n";
        }
        const Expected *expected = nullptr;
        // If several entries match the end of the name, the last one in the table wins.
        for (const Expected &entry : expectations) {
            if (endsWith(file, entry.file))
                expected = &entry;
        }
        // Every corpus file must have an entry. A new file without one fails here and skips the
        // checks below.
        if (!expected) {
            ADD_FAILURE() << "a corpus file without an expectation";
            continue;
        }
        // A null message in the table expects the empty message of a successful read.
        EXPECT_EQ(outcome.message, expected->message ? expected->message : "");
        EXPECT_EQ(outcome.statements.size(), expected->statements);
        EXPECT_EQ(rowCount(outcome.statements), expected->rows);
    }
    std::cout << imported << " of " << files.size() << " imported, " << failed
              << " failed with a reader message\n";
}

// A few files whose values were read by eye against the file.
TEST(OFXCorpus, SampledFilesGiveTheirValues)
{
    const std::vector<fs::path> files = TestCorpus::files("ofx");
    if (files.empty())
        GTEST_SKIP() << "no real-world ofx files beside the checkout";
    std::map<std::string, Outcome> outcomes;
    for (const fs::path &file : files) {
        for (const char *name :
             {"2013-12-03.bofa.ofx", "ofxdata-selfclose.ofx", "suncorp.ofx", "ofxdata-bb.ofx",
              "fixtures__multiple_accounts.ofx", "ofxdata-memoWithAmpersand.ofx"}) {
            if (endsWith(file, name))
                outcomes[name] = readFile(file);
        }
    }
    // All six sample files must be present, because the lookups below would otherwise read
    // default-constructed outcomes.
    ASSERT_EQ(outcomes.size(), 6u);

    // Amex card statement in one SGML line, times at midnight in MST.
    const Statement &amex = outcomes["2013-12-03.bofa.ofx"].statements.at(0);
    EXPECT_EQ(amex.account, "379700001111222");
    EXPECT_EQ(amex.currency, "USD");
    EXPECT_EQ(amex.closing, -209301);
    // BankRow takes the date, description, cents and reference in that order, so -2900 is 29.00
    // going out.
    EXPECT_EQ(amex.rows.at(0), BankRow("2013-11-21", "JEFFREY'S 0252      NEW YORK 0000000681  646-429-8383",
                                       -2900, "320133250213757584"));
    EXPECT_EQ(amex.rows.at(13).description, "BARNES & NOBLE 2675 NEW YORK 00001102    BOOK STORE");

    // An empty BALAMT gives no closing balance; 10:00 at UTC-3 stays on its day.
    const Statement &brazil = outcomes["ofxdata-selfclose.ofx"].statements.at(0);
    EXPECT_EQ(brazil.closing, std::nullopt);
    EXPECT_EQ(brazil.rows.at(2), BankRow("2019-09-19", "TBI 1430.35708-5HUGO", 30000, "20190919002"));

    // CDATA in OFX 2 XML.
    EXPECT_EQ(outcomes["suncorp.ofx"].statements.at(0).rows.at(0),
              BankRow("2013-12-15", "EFTPOS WDL HANDYWAY ALDI STORE   GEELONG WEST VICAU", -1685, "1"));

    // Windows-1252 text in an SGML file.
    EXPECT_EQ(outcomes["ofxdata-bb.ofx"].statements.at(0).rows.at(0).description,
              "DOC CR\u00C9DITO EM CONTA");

    // Two accounts with balances and no transactions.
    const std::vector<Statement> &two = outcomes["fixtures__multiple_accounts.ofx"].statements;
    EXPECT_EQ(two.at(0).account, "9100");
    EXPECT_EQ(two.at(0).closing, 11100);
    EXPECT_EQ(two.at(1).account, "9200");
    EXPECT_EQ(two.at(1).closing, 22200);

    // A bare "&" in SGML.
    EXPECT_EQ(outcomes["ofxdata-memoWithAmpersand.ofx"].statements.at(0).rows.at(0).description,
              "Amazon.Com.Br Amazon & Cloud 3/3");
}

namespace {

// Fields are kept as ofxdump prints them and compared as text: ISO date, two-decimal amount and
// FITID.
struct DumpedTransaction {
    std::string date, amount, fitid;
};

// statements counts ofx_proc_statement() headers. transactions keeps every transaction in output
// order across all statements.
struct Dump {
    size_t statements = 0;
    std::vector<DumpedTransaction> transactions;
};

// Runs the command through the shell with stderr discarded and returns all of its standard output,
// or an empty string when popen fails.
std::string run(const std::string &command)
{
    std::string output;
    FILE *pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    // fread returns 0 at the end of the output, which ends the loop.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

// A POSIX TZ value for the zone of the file's first posting date, so that ofxdump shows local
// times as written; without a zone libofx takes UTC.
std::string zoneOf(const std::string &bytes)
{
    // Takes the sign, whole hours and optional fraction from the bracketed zone of the first
    // DTPOSTED. With no match the file is read in UTC.
    const std::optional<std::vector<std::string>> groups = OstrelPattern::firstMatchGroups(
        "<DTPOSTED>\\s*[0-9]{8}[0-9.]*\\s*\\[([+-]?)([0-9]+)(?:\\.([0-9]+))?", bytes);
    if (!groups)
        return "UTC0";
    // POSIX TZ counts offsets positive to the west, so a zone east of UTC gets "-". Worked:
    // [-3:BRT] gives OFX+3, and [+5.50] gives OFX-5 plus 50 × 60 / 100 = 30 minutes, so OFX-5:30.
    const bool east = (*groups)[1] != "-" && (*groups)[2] != "0";
    std::string zone = std::string("OFX") + (east ? "-" : "+") + std::to_string(std::stoi((*groups)[2]));
    // Only the first two fraction digits count, read as hundredths of an hour.
    if (!(*groups)[3].empty())
        zone += ":" + std::to_string(std::stoi((*groups)[3].substr(0, 2)) * 60 / 100);
    return zone;
}

// "Wed Sep 18 13:00:00 2019 OFX" as 2019-09-18.
std::string isoFromDump(const std::string &text)
{
    static constexpr const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Reads the weekday, month, day, time and year as whitespace-separated words; the zone name
    // after them is not read.
    std::istringstream words(text);
    std::string weekday, month, time;
    int day = 0, year = 0;
    words >> weekday >> month >> day >> time >> year;
    for (int m = 0; m < 12; ++m) {
        // An unknown month, or a date that isoDate rejects, gives "?". That is no ISO date, so the
        // comparison with the row fails visibly.
        if (month == months[m])
            return OstrelValue::isoDate(year, m + 1, day).value_or("?");
    }
    return "?";
}

Dump ofxdump(const fs::path &file, const std::string &zone)
{
    // TZ makes ofxdump print times in the file's own zone, so the posted day matches the one
    // written in the file.
    const std::string output = run("TZ=" + zone + " /usr/bin/ofxdump '" + file.string() + "'");
    Dump dump;
    std::istringstream lines(output);
    // open points at the transaction whose indented fields are being read. It is set right after
    // each emplace_back to the new last element and is never kept across a later one.
    DumpedTransaction *open = nullptr;
    for (std::string line; std::getline(lines, line);) {
        auto valueAfter = [&](const std::string &label) -> std::optional<std::string> {
            const size_t at = line.find(label);
            if (at == std::string::npos)
                return std::nullopt;
            return line.substr(at + label.size());
        };
        if (line == "ofx_proc_statement():") {
            ++dump.statements;
            open = nullptr;
        } else if (line == "ofx_proc_transaction():") {
            dump.transactions.emplace_back();
            open = &dump.transactions.back();
        } else if (line.empty() || !line.starts_with("    ")) {
            open = nullptr;
        } else if (open) {
            if (auto date = valueAfter("Date posted: "))
                open->date = isoFromDump(*date);
            else if (auto amount = valueAfter("Total money amount: "))
                open->amount = *amount == "-0.00" ? "0.00" : *amount;  // a double's negative zero
            else if (auto fitid = valueAfter("Financial institution's ID for this transaction: "))
                open->fitid = *fitid;
        }
    }
    return dump;
}

}  // namespace

// For every corpus file that ofxdump reads a statement from: the same number of transactions,
// and for each the same amount, day and FITID; or one of the refusals the reader makes on
// purpose (investment statements, amounts with fractions of a cent, dates that are no day).
TEST(OFXCorpus, AgreesWithOfxdumpOnEveryFileItReads)
{
    // Skipped when ofxdump is not installed at that path.
    if (!fs::exists("/usr/bin/ofxdump"))
        GTEST_SKIP() << "ofxdump is not installed";
    const std::vector<fs::path> files = TestCorpus::files("ofx");
    if (files.empty())
        GTEST_SKIP() << "no real-world ofx files beside the checkout";
    size_t dumped = 0, agreed = 0, transactions = 0;
    std::vector<std::string> refused;
    for (const fs::path &file : files) {
        SCOPED_TRACE(file.filename().string());
        // The zone is taken from the raw bytes, before any decoding.
        const Dump dump = ofxdump(file, zoneOf(TestCorpus::bytes(file)));
        // Only files in which ofxdump finds a statement are compared.
        if (dump.statements == 0)
            continue;
        ++dumped;
        const Outcome outcome = readFile(file);
        if (!outcome.message.empty()) {
            // A narrower set than readerMessages. Where ofxdump reads a statement, only the
            // refusals the reader makes on purpose may occur.
            EXPECT_TRUE(OstrelPattern::matches("^(?:OFX investment statements are not supported\\. .*|"
                                               "OFX transaction [0-9]+ has (?:an invalid posting date|"
                                               "an amount with a fraction of a cent)\\.)$",
                                               outcome.message))
                << outcome.message;
            EXPECT_PRED1(KnownMessages::isKnown, outcome.message);
            refused.push_back(file.filename().string() + ": " + outcome.message);
            continue;
        }
        // Rows of all statements are joined in order, because ofxdump's transactions are not
        // grouped by statement.
        std::vector<BankRow> rows;
        for (const Statement &statement : outcome.statements)
            rows.insert(rows.end(), statement.rows.begin(), statement.rows.end());
        EXPECT_EQ(outcome.statements.size(), dump.statements);
        // ASSERT ends the whole test on a count mismatch, since the loop below indexes
        // dump.transactions by row.
        ASSERT_EQ(rows.size(), dump.transactions.size());
        bool same = true;
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("transaction " + std::to_string(i + 1));
            const DumpedTransaction &theirs = dump.transactions[i];
            EXPECT_EQ(OstrelValue::formatCents(rows[i].cents), theirs.amount);
            EXPECT_EQ(rows[i].date, theirs.date);
            EXPECT_EQ(rows[i].reference, theirs.fitid);
            // same repeats the three checks without reporting, so agreed counts only files where
            // every transaction matched.
            same = same && OstrelValue::formatCents(rows[i].cents) == theirs.amount &&
                   rows[i].date == theirs.date && rows[i].reference == theirs.fitid;
        }
        agreed += same ? 1 : 0;
        transactions += same ? rows.size() : 0;
    }
    std::cout << "ofxdump reads " << dumped << " of " << files.size() << " files; " << agreed << " agree ("
              << transactions << " transactions), " << refused.size() << " refused on purpose:\n";
    for (const std::string &line : refused)
        std::cout << "  " << line << "\n";
    // At least one file must agree in full, or the test could pass on skips and refusals alone.
    EXPECT_GT(agreed, 0u);
}
