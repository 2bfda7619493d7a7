/*
 * Runs CamtStatement::parse over every real-world camt file the corpus helper finds, and skips
 * when there are none. Each file must either parse into at least one statement, with ISO-formatted
 * row dates and warnings matching the reader's warning sentences, or throw an OstrelError. The
 * thrown message must match the reader's failure sentences and be a known message. Parsed files
 * are kept by file name, so that a few can then be checked against values read by eye from their
 * XML. Most of those checks are that the opening plus the rows reaches the printed closing
 * balance.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>

#include "import/camt/camt_statement.h"
#include "import/statement_intake.h"
#include "model/ostrel_error.h"
#include "model/sentences.h"
#include "support/corpus.h"
#include "values/pattern.h"

namespace {

// The reader's own failure sentences.
const char readerMessages[] =
    "^(?:camt line [1-9][0-9]* has (?:an invalid amount|an amount in fractions of a cent|an invalid credit "
    "or "
    "debit indicator|an invalid date|an entry without a booking or value date|an amount in a currency other "
    "than the statement's|an entry too large to read)\\.|The camt XML is not well-formed at line "
    "[1-9][0-9]*\\.|"
    "The camt XML declares entities or an external DTD, which are refused for safety\\.|The camt XML nests "
    "its "
    "elements too deeply\\.|No camt statement, report or notification with entries or balances was "
    "found\\.)$";

// Each warning comes in a singular form for 1 and a plural form for larger counts, which carry no
// leading zero.
const char warningMessages[] =
    "^(?:1 pending camt entry was skipped|[1-9][0-9]* pending camt entries were skipped|1 camt entry given "
    "for "
    "information only was skipped|[1-9][0-9]* camt entries given for information only were skipped|1 camt "
    "entry "
    "without a booking or value date was given the closing balance date|[1-9][0-9]* camt entries without a "
    "booking or value date were given the closing balance date|1 camt entry in another currency was read at "
    "its "
    "amount in the account's currency|[1-9][0-9]* camt entries in another currency were read at their "
    "amounts "
    "in the account's currency)\\.$";

// Takes the opening, or 0 when it is missing, adds every row's cents, and returns the result for
// comparison with the printed closing.
int64_t computedClosing(const Statement &statement)
{
    int64_t total = statement.opening.value_or(0);
    for (const BankRow &row : statement.rows)
        total += row.cents;
    return total;
}

}  // namespace

// Real files either import or fail with one of the reader's own messages, never otherwise.
TEST(CamtCorpus, EveryFileImportsOrFailsWithAReaderMessage)
{
    const std::vector<std::filesystem::path> files = TestCorpus::files("camt");
    // GTEST_SKIP returns from the test, so nothing below runs without corpus files.
    if (files.empty())
        GTEST_SKIP() << "no real-world camt files beside the checkout";
    size_t imported = 0;
    std::map<std::string, std::vector<Statement>> read;
    for (const std::filesystem::path &file : files) {
        SCOPED_TRACE(file.filename().string());
        // The raw bytes are decoded to text first, and a file that cannot be decoded fails the
        // test outright.
        const std::optional<std::string> text = decodedStatementText(TestCorpus::bytes(file));
        ASSERT_TRUE(text);
        try {
            std::vector<Statement> statements = CamtStatement::parse(*text);
            // A parse that returns no statements without throwing counts as a failure; an empty
            // result must come as an error.
            ASSERT_FALSE(statements.empty());
            for (const Statement &statement : statements) {
                for (const BankRow &row : statement.rows)
                    EXPECT_TRUE(OstrelPattern::matches("^[0-9]{4}-[0-9]{2}-[0-9]{2}$", row.date)) << row.date;
                for (const std::string &warning : statement.warnings)
                    EXPECT_TRUE(OstrelPattern::matches(warningMessages, warning)) << warning;
            }
            // Only files that parsed are stored, so the spot checks below can find them.
            read[file.filename().string()] = std::move(statements);
            ++imported;
        } catch (const OstrelError &error) {
            EXPECT_TRUE(OstrelPattern::matches(readerMessages, error.what())) << error.what();
            // A failure must both match the reader's own patterns and be listed in KnownMessages,
            // so a new message text has to appear in both places.
            EXPECT_PRED1(KnownMessages::isKnown, error.what());
            std::cout << "  " << file.filename().string() << ": " << error.what() << "\n";
        }
    }
    std::cout << imported << " of " << files.size() << " imported\n";

    // Values checked by eye against the XML.
    const auto statementsOf = [&](const char *name) -> const std::vector<Statement> & {
        // Returned when the name is missing: the EXPECT_NE has already failed, and the empty list
        // makes each size check skip its block.
        static const std::vector<Statement> none;
        const auto found = read.find(name);
        EXPECT_NE(found, read.end()) << name;
        return found == read.end() ? none : found->second;
    };
    const std::vector<Statement> &belgian =
        statementsOf("Subite-eu__camt-to-coda__example-files__CAMT__Other__BE68793230773034-202411.xml");
    // Each block runs only when its file gave exactly one statement, so the checks never index
    // past the list.
    if (belgian.size() == 1) {
        EXPECT_EQ(belgian[0].account, "BE68793230773034");
        EXPECT_EQ(belgian[0].currency, "EUR");
        EXPECT_EQ(belgian[0].opening, 5937037);
        EXPECT_EQ(belgian[0].closing, 8753912);
        EXPECT_EQ(belgian[0].rows.size(), 268u);
        // The opening 5937037 plus all 268 rows must reach 8753912.
        EXPECT_EQ(computedClosing(belgian[0]), belgian[0].closing);
    }
    // Two reversed debits come back as credits; only then do the balances agree.
    const std::vector<Statement> &swiss =
        statementsOf("dvbern__iso20022__iso20022-ch-impl__src__test__resources__ch__dvbern__oss__lib__"
                     "iso20022__camt053__v00104__"
                     "camt.053_P_CH0309000000250090342_380000000_0_2016053100163801.xml");
    if (swiss.size() == 1) {
        EXPECT_EQ(swiss[0].account, "CH0309000000250090342");
        EXPECT_EQ(swiss[0].opening, 32215216);
        EXPECT_EQ(computedClosing(swiss[0]), swiss[0].closing);
    }
    const std::vector<Statement> &dutch =
        statementsOf("svapnil__iso20022.js__test__assets__ing__example_camt.xml");
    if (dutch.size() == 1) {
        EXPECT_EQ(dutch[0].account, "NL08INGB0000001234");
        EXPECT_EQ(computedClosing(dutch[0]), dutch[0].closing);
    }
    // A Finnish notification whose batches split into their payments.
    const std::vector<Statement> &finnish =
        statementsOf("moov-io__iso20022__test__testdata__FI_camt_054_sample.xml.xml");
    if (finnish.size() == 1) {
        // ASSERT stops the test here, so rows[1] below is only read when it exists.
        ASSERT_GE(finnish[0].rows.size(), 2u);
        EXPECT_EQ(finnish[0].rows[0],
                  BankRow("2009-10-29", "PAYERS NAME1 - 3900 12344", 190000, "D091029N987654321S001"));
        EXPECT_EQ(finnish[0].rows[1],
                  BankRow("2009-10-29", "PAYERS NAME2 - 43216", 10000, "D091029N987654321S002"));
    }
    const std::vector<Statement> &several =
        statementsOf("svapnil__iso20022.js__test__assets__mercury__camt053_v2_1.xml");
    // This one file must give 38 separate statements.
    EXPECT_EQ(several.size(), 38u);
    // At least 50 files must import, so a reader that refuses most of the corpus fails even when
    // every message it gives is a known one.
    EXPECT_GE(imported, 50u);
}
