/*
 * Checks BalanceProof::disagreement, which sets a statement's row sum against the difference
 * between its own opening and closing balances. A warning comes only when both balances are
 * present and the two figures differ. The warning prints both figures with two decimal places.
 */
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "import/balance_proof.h"

namespace {

// Every row shares the same date and text; only the amounts differ between cases.
Statement statement(std::optional<int64_t> opening, std::optional<int64_t> closing,
                    std::vector<int64_t> amounts)
{
    Statement result{.opening = opening, .closing = closing};
    for (int64_t cents : amounts)
        result.rows.emplace_back("2024-01-05", "Row", cents);
    return result;
}

}  // namespace

// A statement's own balances check its rows wherever it prints both; a total out of range is
// not claimed either way.
TEST(BalanceProof, SaysWhenTheRowsMissTheStatementsOwnBalances)
{
    const int64_t most = std::numeric_limits<int64_t>::max();
    const struct {
        Statement statement;
        std::optional<std::string> warning;
    } cases[] = {
        {statement(10000, 10650, {1000, -350}), std::nullopt},
        {statement(10000, 11850, {1000, -350}), "The rows add up to 6.50, but the statement's balances "
                                                "differ by 18.50: check the rows against the file."},
        {statement(0, -500, {}),
         "The rows add up to 0.00, but the statement's balances differ by -5.00: check "
         "the rows against the file."},
        {statement(std::nullopt, 10650, {1000}), std::nullopt},
        {statement(10000, std::nullopt, {1000}), std::nullopt},
        {statement(0, 0, {most, 1}), std::nullopt},
        {statement(-most, most, {}), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BalanceProof::disagreement(c.statement), c.warning);
}
