#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "model/statement.h"

// Two readings of one text gave the same statements, field by field.
inline void expectSameStatements(const std::vector<Statement> &actual, const std::vector<Statement> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("statement " + std::to_string(i + 1));
        EXPECT_EQ(actual[i].account, expected[i].account);
        EXPECT_EQ(actual[i].currency, expected[i].currency);
        EXPECT_EQ(actual[i].opening, expected[i].opening);
        EXPECT_EQ(actual[i].closing, expected[i].closing);
        EXPECT_EQ(actual[i].rows, expected[i].rows);
        EXPECT_EQ(actual[i].warnings, expected[i].warnings);
    }
}

// The same, but for the payee and the description, which only the default reading fills in
// from structured text: every date, amount and reference agrees.
inline void expectSameStatementsButText(const std::vector<Statement> &actual,
                                        const std::vector<Statement> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("statement " + std::to_string(i + 1));
        EXPECT_EQ(actual[i].account, expected[i].account);
        EXPECT_EQ(actual[i].opening, expected[i].opening);
        EXPECT_EQ(actual[i].closing, expected[i].closing);
        EXPECT_EQ(actual[i].warnings, expected[i].warnings);
        ASSERT_EQ(actual[i].rows.size(), expected[i].rows.size());
        for (size_t row = 0; row < actual[i].rows.size(); ++row) {
            EXPECT_EQ(actual[i].rows[row].date, expected[i].rows[row].date);
            EXPECT_EQ(actual[i].rows[row].cents, expected[i].rows[row].cents);
            EXPECT_EQ(actual[i].rows[row].reference, expected[i].rows[row].reference);
        }
    }
}
