#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <unicode/unistr.h>

#include "import/mt940/mt940_statement.h"
#include "model/ostrel_error.h"
#include "values/pattern.h"
#include "values/text.h"

namespace {

// The text as intake hands it over: UTF-8, else Windows-1252, trimmed of white space and U+FEFF.
std::string decodedText(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    std::string text = bytes.str();
    if (!OstrelText::isValidUTF8(text)) {
        std::string utf8;
        icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()), "windows-1252").toUTF8String(utf8);
        text = std::move(utf8);
    }
    std::string_view view = text;
    for (bool changed = true; changed;) {
        const std::string_view before = view;
        view = OstrelText::trimmed(view);
        while (view.starts_with("\xEF\xBB\xBF"))
            view.remove_prefix(3);
        while (view.ends_with("\xEF\xBB\xBF"))
            view.remove_suffix(3);
        changed = view != before;
    }
    return std::string(view);
}

}  // namespace

// Real files either import or fail with one of the reader's own messages, never otherwise.
TEST(MT940Corpus, EveryFileImportsOrFailsWithAReaderMessage)
{
    const std::filesystem::path folder = std::filesystem::path(OSTREL_CORPUS_DIR) / "mt940";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no corpus at " << folder;
    size_t imported = 0;
    size_t failed = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".tsv")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string text = decodedText(entry.path());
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
            std::cout << "  " << entry.path().filename().string() << ": " << message << "\n";
            ++failed;
        }
    }
    std::cout << imported << " imported, " << failed << " failed\n";
    EXPECT_GT(imported, 0u);
}
