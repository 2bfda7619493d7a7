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
