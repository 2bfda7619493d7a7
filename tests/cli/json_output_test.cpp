/*
 * Checks the program's own JSON writer against a reference document built with nlohmann-json.
 * referenceJSON turns an ImportResult into the expected compact text, and randomText builds
 * strings from the pieces table and raw control bytes. The first test compares importResultJSON
 * with the reference on 300 seeded random results. The second streams one large result through
 * JSONStreamWriter into a temporary file and compares the bytes written. Both compare whole
 * strings, so key order, number format and the handling of invalid UTF-8 must match exactly.
 */
#include <climits>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/json_output.h"

namespace {

// The document as nlohmann-json builds it: a tree, dumped compact with invalid UTF-8 replaced.
std::string referenceJSON(const ImportResult &result)
{
    using JSON = nlohmann::ordered_json;
    // An absent balance becomes JSON null instead of a missing key, so each statement object
    // always carries all six keys.
    const auto balance = [](const std::optional<int64_t> &cents) {
        return cents ? JSON(*cents) : JSON(nullptr);
    };
    JSON statements = JSON::array();
    for (const Statement &statement : result.statements) {
        JSON rows = JSON::array();
        for (const BankRow &row : statement.rows)
            rows.push_back({{"date", row.date},
                            {"description", row.description},
                            {"reference", row.reference},
                            {"cents", row.cents}});
        // ordered_json keeps keys in insertion order, so this is also the key order
        // importResultJSON must write.
        statements.push_back({{"account", statement.account},
                              {"currency", statement.currency},
                              {"opening", balance(statement.opening)},
                              {"closing", balance(statement.closing)},
                              {"rows", std::move(rows)},
                              {"warnings", statement.warnings}});
    }
    JSON errors = JSON::array();
    for (const FileFailure &failure : result.errors)
        errors.push_back("File " + std::to_string(failure.index) + ": " + failure.problem.message);
    const JSON document = {{"statements", std::move(statements)}, {"errors", std::move(errors)}};
    // Indent -1 gives compact output with no spaces or newlines; the replace handler writes
    // invalid UTF-8 as U+FFFD instead of throwing.
    return document.dump(-1, ' ', false, JSON::error_handler_t::replace);
}

// Pieces of every kind a text may hold: plain ASCII, the characters JSON escapes, every
// control character, valid UTF-8 of each length, and broken UTF-8 of each kind (stray
// continuation bytes, bytes that never start a character, overlong forms, surrogates, code
// points past U+10FFFF, sequences cut short).
const std::string pieces[] = {
    "Coffee shop",
    "/",
    "\"",
    "\\",
    "\x7F",
    "caf\xC3\xA9",
    "\xE2\x82\xAC",
    "\xF0\x9F\x92\xB6",
    "\xEF\xBB\xBF",
    "\x80",
    "\xBF",
    "\xC0\xAF",
    "\xC1\x81",
    "\xC2",
    "\xE0\x80\x80",
    "\xE0\xA0",
    "\xED\xA0\x80",
    "\xED\x9F\xBF",
    "\xF4\x90\x80\x80",
    "\xF4\x8F\xBF\xBF",
    "\xF5\x80",
    "\xFE",
    "\xFF",
    "\xF0\x9F\x92",
    "\xE2\x82",
    "\xC3",
};

std::string randomText(std::mt19937 &random)
{
    std::string text;
    // Zero to five parts, so an empty text comes up about one time in six.
    const int count = static_cast<int>(random() % 6);
    for (int i = 0; i < count; ++i) {
        // One part in three is a raw byte from 0x00 to 0x1F, NUL included, which std::string holds
        // like any other byte.
        if (random() % 3 == 0)
            text += static_cast<char>(random() % 0x20);  // a control character
        else
            text += pieces[random() % std::size(pieces)];
    }
    return text;
}

}  // namespace

TEST(JSONOutput, EqualsNlohmannJSONOnGeneratedStatementsWithEveryKindOfText)
{
    // A fixed seed makes every run generate the same 300 rounds, so a failing round number can be
    // reproduced.
    std::mt19937 random(11);
    // Both int64 limits are included; INT64_MIN has no positive counterpart, so printing it is
    // checked at the edge.
    const int64_t amounts[] = {0, 1, -1, 1234, -99999, INT64_MAX, INT64_MIN};
    for (int round = 0; round < 300; ++round) {
        ImportResult result;
        const int statementCount = static_cast<int>(random() % 4);
        for (int s = 0; s < statementCount; ++s) {
            Statement statement{.account = randomText(random), .currency = randomText(random)};
            if (random() % 2)
                statement.opening = amounts[random() % std::size(amounts)];
            if (random() % 2)
                statement.closing = amounts[random() % std::size(amounts)];
            const int rowCount = static_cast<int>(random() % 5);
            for (int r = 0; r < rowCount; ++r)
                statement.rows.emplace_back(randomText(random), randomText(random),
                                            amounts[random() % std::size(amounts)], randomText(random));
            const int warningCount = static_cast<int>(random() % 3);
            for (int w = 0; w < warningCount; ++w)
                statement.warnings.push_back(randomText(random));
            result.statements.push_back(std::move(statement));
        }
        const int errorCount = static_cast<int>(random() % 3);
        for (int e = 0; e < errorCount; ++e)
            result.errors.push_back(
                {static_cast<std::size_t>(e + 1), "x.csv", {ProblemCode::unreadable, randomText(random)}});
        // ASSERT stops at the first round that differs, and the message names it.
        ASSERT_EQ(importResultJSON(result), referenceJSON(result)) << "round " << round;
    }
}

TEST(JSONOutput, StreamsToAFileInPiecesThatMakeTheSameDocument)
{
    // Enough rows that the buffer goes to the file several times.
    ImportResult result;
    Statement statement{.account = "NL91", .opening = 1};
    for (int i = 0; i < 40000; ++i)
        statement.rows.emplace_back("2024-01-01", "Caf\xC3\xA9 \"" + std::to_string(i) + "\"\n", -i, "R");
    result.statements.push_back(std::move(statement));
    result.errors.push_back(
        {2, "notes.doc", {ProblemCode::unsupportedExtension, "Unsupported file extension."}});

    std::FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    JSONStreamWriter writer(file);
    writeImportResultJSON(writer, result);
    ASSERT_TRUE(writer.flush());
    // The write position is at the end after flushing, so the file is rewound before it is read
    // back.
    std::rewind(file);
    std::string written;
    char block[1 << 16];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
        written.append(block, got);
    std::fclose(file);
    // The document must exceed 2 MiB, so it is large enough to leave the buffer in several pieces.
    EXPECT_GT(written.size(), 2u << 20);
    EXPECT_EQ(written, referenceJSON(result));
}
