#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "import/bai2/bai2_statement.h"
#include "import/statement_intake.h"
#include "model/ostrel_error.h"
#include "values/pattern.h"
#include "support/corpus.h"

// Real files either import or fail with one of the reader's own messages, never otherwise.
TEST(BAI2Corpus, EveryFileImportsOrFailsWithAReaderMessage)
{
    const std::vector<std::filesystem::path> files = TestCorpus::files("bai2");
    if (files.empty())
        GTEST_SKIP() << "no real-world bai2 files beside the checkout";
    size_t imported = 0;
    size_t failed = 0;
    for (const std::filesystem::path &file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::optional<std::string> decoded = decodedStatementText(TestCorpus::bytes(file));
        if (!decoded)
            continue;  // intake refuses the file before any reader sees it
        const std::string &text = *decoded;
        try {
            const std::vector<Statement> statements = BAI2Statement::parse(text);
            ASSERT_FALSE(statements.empty());
            for (const Statement &statement : statements) {
                for (const BankRow &row : statement.rows)
                    EXPECT_TRUE(OstrelPattern::matches("^[0-9]{4}-[0-9]{2}-[0-9]{2}$", row.date)) << row.date;
                for (const std::string &warning : statement.warnings)
                    EXPECT_TRUE(OstrelPattern::matches(
                        "^BAI2 (?:account trailer total or record count differs|"
                        "(?:group|file) trailer total or counts differ) from the records\\.$",
                        warning))
                        << warning;
            }
            ++imported;
        } catch (const OstrelError &error) {
            const std::string message = error.what();
            EXPECT_TRUE(OstrelPattern::matches(
                "^(?:BAI2 contains an unsupported record type\\.|"
                "BAI2 record (?:01|02|03|16|88|49|98|99) is out of order or incomplete\\.|"
                "No complete BAI2 file with an account was found\\.|"
                "BAI2 account has an invalid currency code\\.|"
                "BAI2 amount contains a fractional cent\\.|"
                "BAI2 has an invalid account summary\\.|"
                "BAI2 has an invalid summary amount\\.|"
                "BAI2 has an unsupported funds availability type\\.|"
                "BAI2 has invalid distributed funds availability\\.|"
                "BAI2 has an invalid transaction code or amount\\.|"
                "BAI2 has a transaction type outside the supported credit/debit ranges\\.)$",
                message))
                << message;
            std::cout << "  " << file.filename().string() << ": " << message << "\n";
            ++failed;
        }
    }
    std::cout << imported << " imported, " << failed << " failed\n";
    EXPECT_GT(imported, 0u);
}
