// Date ranges and combined statements.
#include <gtest/gtest.h>

#include "model/ostrel_error.h"
#include "model/sentences.h"
#include "review/date_range.h"
#include "review/merge.h"
#include "review/review.h"
#include "support/expect_message.h"

namespace {

std::vector<std::string> dates(const Statement &statement)
{
    std::vector<std::string> result;
    for (const BankRow &row : statement.rows)
        result.push_back(row.date);
    return result;
}

// Opening 100.00; rows out of date order, as some banks list them; closing 100.00 + 11.11.
Statement march()
{
    return Statement{.account = "ACC",
                     .opening = 10000,
                     .closing = 11111,
                     .rows = {BankRow("2024-03-05", "b", 10), BankRow("2024-03-01", "a", 1),
                              BankRow("2024-03-31", "d", 1000), BankRow("2024-03-10", "c", 100)}};
}

}  // namespace

TEST(DateRange, RowsInsideAndBalancesMovedToTheRangesEnds)
{
    struct Case {
        DateRange range;
        std::vector<std::string> dates;
        int64_t opening, closing;
    };
    const Case cases[] = {
        {{}, {"2024-03-05", "2024-03-01", "2024-03-31", "2024-03-10"}, 10000, 11111},
        {{"2024-03-05", "2024-03-10"}, {"2024-03-05", "2024-03-10"}, 10001, 11111 - 1000},
        {{"2024-03-02", ""}, {"2024-03-05", "2024-03-31", "2024-03-10"}, 10001, 11111},
        {{"", "2024-03-05"}, {"2024-03-05", "2024-03-01"}, 10000, 10011},
        {{"2024-04-01", ""}, {}, 11111, 11111},
        {{"2024-03-10", "2024-03-05"}, {}, 10011, 10011},  // To before From: nothing inside
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.range.from + ".." + c.range.to);
        const Statement cut = withinRange(march(), c.range);
        EXPECT_EQ(dates(cut), c.dates);
        EXPECT_EQ(cut.opening, c.opening);
        EXPECT_EQ(cut.closing, c.closing);
        EXPECT_EQ(cut.account, "ACC");
        // A balanced statement stays balanced in every range.
        EXPECT_EQ(reconcile(cut).variance, 0);
    }
    Statement noBalances = march();
    noBalances.opening.reset();
    noBalances.closing.reset();
    const Statement cut = withinRange(noBalances, {"2024-03-05", ""});
    EXPECT_FALSE(cut.opening);
    EXPECT_FALSE(cut.closing);

    Statement huge = march();
    huge.rows.emplace_back("2024-02-01", "x", std::numeric_limits<int64_t>::max());
    EXPECT_THROW_MSG(withinRange(huge, {"2024-03-01", ""}), OstrelError,
                     "The statement balance exceeds the supported range.");
}

TEST(MergeStatements, DateOrderOverlapsKeptOnceAndBalancesOfTheEnds)
{
    // February and March downloads that overlap on 2024-02-28 and 2024-03-01; February pays
    // the same coffee twice on the 28th, which the March file repeats once.
    const Statement february{.account = "ACC",
                             .opening = 1000,
                             .closing = 1000 - 300 - 300 + 50,
                             .rows = {BankRow("2024-02-27", "Salary", 50),
                                      BankRow("2024-02-28", "Coffee", -300),
                                      BankRow("2024-02-28", "Coffee", -300)},
                             .warnings = {"Read leniently: a warning of February."}};
    // March's download starts with the second coffee: it opens at 7.50, before it.
    const Statement march{.account = "ACC",
                          .opening = 750,
                          .closing = 750 - 300 - 5 - 7,
                          .rows = {BankRow("2024-03-02", "Rent", -7), BankRow("2024-02-28", "Coffee", -300),
                                   BankRow("2024-03-01", "Fee", -5)}};
    // Given latest first: the order of the files does not matter.
    const NamedStatement named[] = {{&march, "Statement 1"}, {&february, "Statement 2"}};
    const Statement merged = mergeStatements(named);
    EXPECT_EQ(dates(merged), (std::vector<std::string>{"2024-02-27", "2024-02-28", "2024-02-28", "2024-03-01",
                                                       "2024-03-02"}));
    EXPECT_EQ(merged.opening, 1000);
    EXPECT_EQ(merged.closing, march.closing);
    EXPECT_EQ(merged.account, "ACC");
    // February closes at 4.50, where March stands after the shared coffee: no gap to report.
    // One overlapping row was kept once; February's own warning follows.
    EXPECT_EQ(merged.warnings, (std::vector<std::string>{"1 row that two statements both hold was kept once.",
                                                         "Read leniently: a warning of February."}));
    for (const std::string &warning : merged.warnings)
        EXPECT_TRUE(KnownMessages::isKnown(warning)) << warning;
    // February's closing and March's opening agree, so the whole is balanced.
    EXPECT_EQ(reconcile(merged).variance, 0);
}

TEST(MergeStatements, AGapBetweenStatementsIsNamedAndDifferentAccountsAreRefused)
{
    const Statement january{
        .account = "ACC", .opening = 0, .closing = 10000, .rows = {BankRow("2024-01-05", "a", 10000)}};
    const Statement february{
        .account = "ACC", .opening = 9000, .closing = 9500, .rows = {BankRow("2024-02-05", "b", 500)}};
    const NamedStatement named[] = {{&january, "Statement 1"}, {&february, "Statement 3"}};
    const Statement merged = mergeStatements(named);
    ASSERT_EQ(merged.warnings.size(), 1u);
    EXPECT_EQ(merged.warnings[0],
              "Statement 1 closes at 100.00 but Statement 3 opens at 90.00 (a difference of -10.00).");
    EXPECT_TRUE(KnownMessages::isKnown(merged.warnings[0]));
    EXPECT_EQ(reconcile(merged).variance, 1000);

    Statement other = february;
    other.account = "OTHER";
    Statement euro = february;
    euro.currency = "EUR";
    for (const Statement *second : {&other, &euro}) {
        const NamedStatement pair[] = {{&january, "Statement 1"}, {second, "Statement 2"}};
        EXPECT_THROW_MSG(mergeStatements(pair), OstrelError,
                         "Only statements of one account and currency can be combined.");
    }
}
