#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "import/mt940/mt940_statement.h"
#include "import/statement_intake.h"
#include "model/ostrel_error.h"
#include "values/pattern.h"
#include "support/corpus.h"

// Real files either import or fail with one of the reader's own messages, never otherwise.
TEST(MT940Corpus, EveryFileImportsOrFailsWithAReaderMessage)
{
    const std::vector<std::filesystem::path> files = TestCorpus::files("mt940");
    if (files.empty())
        GTEST_SKIP() << "no real-world mt940 files beside the checkout";
    size_t imported = 0;
    size_t failed = 0;
    for (const std::filesystem::path &file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::optional<std::string> decoded = decodedStatementText(TestCorpus::bytes(file));
        if (!decoded)
            continue;  // intake refuses the file before any reader sees it
        const std::string &text = *decoded;
        try {
            const std::vector<Statement> statements = MT940Statement::parse(text);
            ASSERT_FALSE(statements.empty());
            for (const Statement &statement : statements) {
                for (const BankRow &row : statement.rows)
                    EXPECT_TRUE(OstrelPattern::matches("^[0-9]{4}-[0-9]{2}-[0-9]{2}$", row.date)) << row.date;
                for (const std::string &warning : statement.warnings)
                    EXPECT_EQ(warning, "MT940 has no opening or closing ledger balance.");
            }
            ++imported;
        } catch (const OstrelError &error) {
            const std::string message = error.what();
            EXPECT_TRUE(OstrelPattern::matches(
                "^(?:MT940 line [1-9][0-9]* has an invalid (?:balance or currency|transaction)\\.|"
                "No MT940 statement was found\\.)$",
                message))
                << message;
            std::cout << "  " << file.filename().string() << ": " << message << "\n";
            ++failed;
        }
    }
    std::cout << imported << " imported, " << failed << " failed\n";
    EXPECT_GT(imported, 0u);
}
