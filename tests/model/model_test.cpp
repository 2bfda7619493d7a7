/*
 * Pins down the plain model types: BankRow equality over date, description, cents and reference;
 * Statement's default members; the exact text each DateOrder is read from and the order the values
 * are listed in; and that an OstrelError's description is its message unchanged.
 */
#include <gtest/gtest.h>

#include "model/bank_row.h"
#include "model/date_order.h"
#include "model/ostrel_error.h"
#include "model/statement.h"
#include "support/expect_message.h"

TEST(BankRow, EqualOnlyWhenAllFourFieldsAre)
{
    const BankRow row("2024-01-15", "Coffee", -450, "REF1");
    EXPECT_EQ(row, BankRow("2024-01-15", "Coffee", -450, "REF1"));
    EXPECT_NE(row, BankRow("2024-01-15", "Coffee", -450, "REF2"));
    EXPECT_NE(row, BankRow("2024-01-15", "Coffee", -451, "REF1"));
    // A row built from three arguments gets an empty reference.
    EXPECT_EQ(BankRow("2024-01-15", "Coffee", 1).reference, "");
}

TEST(Statement, DefaultsAccountCurrencyAndWarnings)
{
    // The designated initializers skip account, currency and warnings, so the checks below see
    // those members' default initializers.
    const Statement statement{.opening = 100, .closing = std::nullopt, .rows = {}};
    EXPECT_EQ(statement.account, "");
    EXPECT_EQ(statement.currency, "USD");
    EXPECT_TRUE(statement.warnings.empty());
    EXPECT_EQ(statement.opening, 100);
    EXPECT_FALSE(statement.closing.has_value());
}

TEST(DateOrder, RawValuesAndCases)
{
    EXPECT_EQ(dateOrderFromRawValue("Day first"), DateOrder::dayFirst);
    EXPECT_EQ(dateOrderFromRawValue("Month first"), DateOrder::monthFirst);
    EXPECT_EQ(dateOrderFromRawValue("Automatic"), DateOrder::automatic);
    // Matching is exact and case-sensitive: lowercase or empty text yields nullopt rather than a
    // fallback order.
    EXPECT_EQ(dateOrderFromRawValue("day first"), std::nullopt);
    EXPECT_EQ(dateOrderFromRawValue(""), std::nullopt);
    // The window lists them in this order, the default first.
    ASSERT_EQ(allDateOrders.size(), 3u);
    EXPECT_EQ(allDateOrders[0], DateOrder::automatic);
    EXPECT_EQ(allDateOrders[1], DateOrder::monthFirst);
    EXPECT_EQ(allDateOrders[2], DateOrder::dayFirst);
    // While the order is automatic, month-first is the order applied provisionally.
    EXPECT_EQ(provisionalOrder(DateOrder::automatic), DateOrder::monthFirst);
}

TEST(OstrelError, DescriptionIsTheMessageUnchanged)
{
    EXPECT_THROW_MSG(throwInvalid("No MT940 statement was found."), OstrelError,
                     "No MT940 statement was found.");
    EXPECT_STREQ(OstrelError::invalid("No MT940 statement was found.").errorDescription(),
                 "No MT940 statement was found.");
}
