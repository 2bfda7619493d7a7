#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "model/ostrel_error.h"
#include "review/fingerprint_table.h"
#include "review/review.h"
#include "review/review_text.h"
#include "support/expect_message.h"

namespace {

constexpr int64_t int64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t int64Min = std::numeric_limits<int64_t>::min();

std::vector<std::string> descriptions(const Statement &statement)
{
    std::vector<std::string> result;
    for (const BankRow &row : statement.rows)
        result.push_back(row.description);
    return result;
}

}  // namespace

TEST(Fingerprint, DigestOfDateAmountAndNormalisedDescription)
{
    // Reference digest: SHA-256 of "2024-03-05\x1F-1234\x1F" "coffee shop", first 12 bytes.
    EXPECT_EQ(fingerprint(BankRow("2024-03-05", "Coffee  SHOP\n", -1234)), "5acde7387d08a0b615264b6b");
    // An empty description ends the input with the second separator.
    EXPECT_EQ(fingerprint(BankRow("2024-03-05", "", 0)), "22b21146b6409ba2c2336016");
}

TEST(Fingerprint, EqualForCaseSpaceCompositionAndReferenceOnly)
{
    const std::string base = fingerprint(BankRow("2024-03-05", "Café Shop", -1234));
    const BankRow sameContent[] = {
        BankRow("2024-03-05", "CAFÉ SHOP", -1234),
        BankRow("2024-03-05", "  café\t\u2003shop\r\n", -1234),
        BankRow("2024-03-05", "Cafe\u0301 Shop", -1234),  // decomposed é
        BankRow("2024-03-05", "Café Shop", -1234, "R1"),
    };
    for (const BankRow &row : sameContent) {
        SCOPED_TRACE(row.description);
        EXPECT_EQ(fingerprint(row), base);
    }
    EXPECT_NE(fingerprint(BankRow("2024-03-06", "Café Shop", -1234)), base);
    EXPECT_NE(fingerprint(BankRow("2024-03-05", "Café Shop", 1234)), base);
    EXPECT_NE(fingerprint(BankRow("2024-03-05", "Café-Shop", -1234)), base);
    EXPECT_EQ(base.size(), 24u);
    EXPECT_EQ(base.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(Fingerprint, Latin1PathEqualsICUPath)
{
    // Letters and spaces of the plain path, and pieces that must fall back to ICU: a
    // combining accent, a capital I with dot, a wide space, a lone continuation byte.
    const std::vector<std::string> pieces = {
        "a",      "Z",      "Q",      "0",      " ",      ".",      "\t",     "\n",     "\r",     "\v",
        "\f",     "\x1C",   "\x7F",   "\u0085", "\u00A0", "\u00C0", "\u00DE", "\u00D7", "\u00DF", "\u00E9",
        "\u00B5", "\u00FF", "\u00C9", "\u0301", "\u0130", "\u3000", "\u0152", "\x80",   "\xC3"};
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int length = static_cast<int>(random() % 10);
        for (int j = 0; j < length; ++j)
            text += pieces[random() % pieces.size()];
        SCOPED_TRACE(text);
        ASSERT_EQ(ReviewText::normalizedDescriptionFast(text), ReviewText::normalizedDescription(text));
    }
}

TEST(RemoveDuplicates, ExactKeysAndContentKeysUnderEachOption)
{
    const Statement statement{
        .account = "ACC",
        .opening = 10,
        .closing = 20,
        .rows = {BankRow("2024-03-05", "a", -1234, "R1"), BankRow("2024-03-05", "b", -1234, "R1"),
                 BankRow("2024-03-06", "c", -1234, "R1"), BankRow("2024-03-05", "d", 1234, "R1"),
                 BankRow("2024-03-05", "e", -1234, "r1"), BankRow("2024-03-05", "Coffee Shop", -1234),
                 BankRow("2024-03-05", "COFFEE  shop", -1234), BankRow("2024-03-05", "Coffee-Shop", -1234),
                 BankRow("2024-03-05", "coffee shop", -1234), BankRow("2024-03-05", "f", -1234, " "),
                 BankRow("2024-03-05", "g", -1234, " "), BankRow("2024-03-05", "Coffee Shop", -1234, "C")},
        .warnings = {"W"}};
    struct Case {
        bool unreferenced, exact;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {false,
         false,
         {"a", "b", "c", "d", "e", "Coffee Shop", "COFFEE  shop", "Coffee-Shop", "coffee shop", "f", "g",
          "Coffee Shop"}},
        {false,
         true,
         {"a", "c", "d", "e", "Coffee Shop", "COFFEE  shop", "Coffee-Shop", "coffee shop", "f",
          "Coffee Shop"}},
        {true, false, {"a", "b", "c", "d", "e", "Coffee Shop", "Coffee-Shop", "f", "g", "Coffee Shop"}},
        {true, true, {"a", "c", "d", "e", "Coffee Shop", "Coffee-Shop", "f", "Coffee Shop"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.unreferenced) + std::to_string(c.exact));
        const Statement result = removeDuplicates(statement, c.unreferenced, c.exact);
        EXPECT_EQ(descriptions(result), c.kept);
        EXPECT_EQ(result.account, "ACC");
        EXPECT_EQ(result.opening, 10);
        EXPECT_EQ(result.closing, 20);
        EXPECT_EQ(result.warnings, statement.warnings);
    }
    EXPECT_EQ(statement.rows.size(), 12u);
    EXPECT_TRUE(removeDuplicates(Statement{}, true, true).rows.empty());
}

TEST(RemoveDuplicates, ReferencesCompareUnderCanonicalEquivalence)
{
    const Statement statement{.rows = {BankRow("2024-03-05", "a", 5, "Caf\u00E9"),
                                       BankRow("2024-03-05", "b", 5, "Cafe\u0301"),
                                       BankRow("2024-03-05", "c", 5, "Cafe")}};
    EXPECT_EQ(descriptions(removeDuplicates(statement, false, true)), (std::vector<std::string>{"a", "c"}));
}

TEST(Redacted, HidesTextAndKeepsMoney)
{
    const Statement statement{
        .account = "",
        .currency = "EUR",
        .opening = 100,
        .closing = 80,
        .rows = {BankRow("2024-03-05", "Rent to J. Smith", -20, "R1"), BankRow("2024-03-06", "x", 0)},
        .warnings = {"Row 3 skipped."}};
    const Statement copy = redacted(statement);
    EXPECT_EQ(copy.account, "REDACTED");
    EXPECT_EQ(copy.currency, "EUR");
    EXPECT_EQ(copy.warnings, statement.warnings);
    ASSERT_EQ(copy.rows.size(), 2u);
    EXPECT_EQ(copy.rows[0], BankRow("2024-03-05", "Redacted transaction", -20));
    EXPECT_EQ(copy.rows[1], BankRow("2024-03-06", "Redacted transaction", 0));
    EXPECT_EQ(reconcile(copy), reconcile(statement));
    EXPECT_EQ(statement.rows[0].description, "Rent to J. Smith");

    const Statement twice = redacted(copy);
    EXPECT_EQ(twice.rows, copy.rows);
    EXPECT_EQ(twice.account, copy.account);
    EXPECT_EQ(redacted(Statement{}).account, "REDACTED");

    // Giving the statement up gives the same result.
    Statement given = statement;
    const Statement reused = redacted(std::move(given));
    EXPECT_EQ(reused.rows, copy.rows);
    EXPECT_EQ(std::tie(reused.account, reused.currency, reused.opening, reused.closing, reused.warnings),
              std::tie(copy.account, copy.currency, copy.opening, copy.closing, copy.warnings));
}

TEST(Reconcile, TotalsComputedAndVariance)
{
    const std::vector<BankRow> rows{BankRow("2024-03-05", "in", 50), BankRow("2024-03-05", "out", -20),
                                    BankRow("2024-03-05", "zero", 0)};
    struct Case {
        std::optional<int64_t> opening, closing;
        std::vector<BankRow> rows;
        Reconciliation expected;
    };
    const Case cases[] = {
        {100, 130, rows, {50, 20, 130, 0}},
        {100, 120, rows, {50, 20, 130, 10}},
        {100, 140, rows, {50, 20, 130, -10}},
        {std::nullopt, 130, rows, {50, 20, std::nullopt, std::nullopt}},
        {100, std::nullopt, rows, {50, 20, 130, std::nullopt}},
        {100, 30, {}, {0, 0, 100, 70}},
        {-int64Max, -2, {}, {0, 0, -int64Max, 2 - int64Max}},
    };
    for (const Case &c : cases) {
        const Reconciliation result =
            reconcile(Statement{.opening = c.opening, .closing = c.closing, .rows = c.rows});
        EXPECT_EQ(result, c.expected);
    }
}

TEST(Reconcile, RefusesEveryOverflow)
{
    struct Case {
        std::optional<int64_t> opening, closing;
        std::vector<int64_t> cents;
        std::string message;
    };
    const std::string balance = "The statement balance exceeds the supported range.";
    const Case cases[] = {
        {std::nullopt, std::nullopt, {int64Min}, "Debit exceeds the supported range."},
        {std::nullopt, std::nullopt, {int64Max, 1, int64Min}, balance},  // the first failure wins
        {std::nullopt, std::nullopt, {int64_t{1} << 62, int64_t{1} << 62}, balance},
        {std::nullopt, std::nullopt, {-int64Max, -1}, balance},
        {int64Max, std::nullopt, {1}, balance},
        {-int64Max, std::nullopt, {-2}, balance},
        {-int64Max, 2, {}, "The balance difference exceeds the supported range."},
        {int64Max, -1, {}, "The balance difference exceeds the supported range."},
    };
    for (const Case &c : cases) {
        Statement statement{.opening = c.opening, .closing = c.closing};
        for (int64_t cents : c.cents)
            statement.rows.emplace_back("2024-03-05", "x", cents);
        EXPECT_THROW_MSG(reconcile(statement), OstrelError, c.message);
    }
    // Totals at the very edge of the range are still exact.
    const Reconciliation edge = reconcile(Statement{
        .opening = 0, .rows = {BankRow("2024-03-05", "x", int64Max), BankRow("2024-03-05", "y", -int64Max)}});
    EXPECT_EQ(edge.credit, int64Max);
    EXPECT_EQ(edge.debit, int64Max);
    EXPECT_EQ(edge.computed, 0);
}

TEST(FingerprintTable, KeepsEveryNumberAsItGrows)
{
    // Sized for none, so every doubling is crossed; digests that share their first bytes
    // land on one slot and must be told apart by the rest.
    FingerprintTable table(0);
    auto digestOf = [](uint32_t i) {
        FingerprintTable::Digest digest{};
        digest[0] = static_cast<unsigned char>(i % 3);
        std::memcpy(digest.data() + 8, &i, sizeof i);
        return digest;
    };
    for (uint32_t i = 0; i < 5000; ++i) {
        auto [number, added] = table.insert(digestOf(i));
        ASSERT_TRUE(added) << i;
        ASSERT_EQ(number, 1u);
        number = i + 2;
    }
    for (uint32_t i = 0; i < 5000; ++i) {
        const auto [number, added] = table.insert(digestOf(i));
        ASSERT_FALSE(added) << i;
        ASSERT_EQ(number, i + 2) << i;
    }
}
