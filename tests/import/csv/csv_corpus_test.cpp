#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "import/statement_intake.h"
#include "values/pattern.h"

namespace fs = std::filesystem;

// Every real bank export either imports or fails with one of the import's own messages.
TEST(CSVCorpus, ImportsOrFailsWithAKnownMessage)
{
    const fs::path folder = fs::path(OSTREL_CORPUS_DIR) / "csv";
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "no corpus at " << folder;
    const std::set<std::string> messages = {
        "Unsupported file extension.",
        "Select a regular file up to 32 MiB.",
        "Unsupported text encoding.",
        "CSV needs a Date and Amount header, or Date with Debit and Credit.",
        "CSV contains multiple accounts.",
        "CSV contains multiple currencies.",
        "No valid transactions were found in the CSV.",
    };
    int files = 0;
    int imported = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        for (DateOrder order : allDateOrders) {
            const ImportResult result = loadStatements({entry.path()}, order, false);
            ASSERT_EQ(result.statements.size() + result.errors.size(), 1u);
            if (!result.errors.empty()) {
                const std::string &error = result.errors[0];
                ASSERT_EQ(error.rfind("File 1: ", 0), 0u) << error;
                EXPECT_TRUE(messages.count(error.substr(8))) << error;
                continue;
            }
            ++imported;
            const Statement &statement = result.statements[0];
            EXPECT_FALSE(statement.rows.empty());
            for (const BankRow &row : statement.rows)
                EXPECT_TRUE(OstrelPattern::matches("^\\d{4}-\\d{2}-\\d{2}$", row.date)) << row.date;
        }
    }
    EXPECT_GT(files, 0);
    EXPECT_GT(imported, 0);
}
