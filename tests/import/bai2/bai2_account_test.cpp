#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "import/bai2/bai2_account.h"
#include "model/ostrel_error.h"
#include "support/expect_message.h"

using namespace BAI2Statement;

namespace {

// Views into `text`, which must outlive them (the cases' literals do).
Fields fields(std::string_view text)
{
    // Splits on every comma, with no quoting, so "195,,0" gives three fields with an empty middle
    // one. An empty text gives one empty field, not none.
    Fields out;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', start)) {
        out.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    // The text after the last comma is always kept, so a trailing comma leaves an empty last
    // field.
    out.emplace_back(text.substr(start));
    return out;
}

// The statement of an account opened with `summary` on line 3 and given one detail with
// `detail` on line 4 (none when empty), and its control total.
struct Closed {
    Statement statement;
    // The total is kept in the file's own minor units, unsigned by the transaction code.
    ControlTotal total;
};

Closed closeAccount(const std::string &currency, Fields summary, std::string_view detail,
                    bool lenient = false)
{
    // Every row carries the account's date "2024-01-15", and the lenient flag is passed straight
    // to the reader.
    Account account("1", currency, std::move(summary), "2024-01-15", 3, lenient);
    // An empty detail adds no record, so the statement has no rows.
    if (!detail.empty())
        account.addDetail(fields(detail), 4);
    Statement statement = account.close({});
    // The trailer left empty always differs; only the account's own warnings stay.
    std::erase(statement.warnings, "BAI2 account trailer total or record count differs from the records.");
    return {std::move(statement), account.total()};
}

// Details are read on line 4, summaries on line 3.
const std::string badDetail = "BAI2 line 4 has an invalid transaction code or amount.";
const std::string badRange = "BAI2 line 4 has a transaction type outside the supported credit/debit ranges.";
const std::string badFunds = "BAI2 line 4 has an unsupported funds availability type.";
const std::string badDistribution = "BAI2 line 4 has invalid distributed funds availability.";
const std::string badCurrency = "BAI2 account on line 3 has an invalid currency code.";
const std::string fractionalCent = "BAI2 amount on line 4 contains a fractional cent.";
const std::string badSummary = "BAI2 line 3 has an invalid account summary.";
const std::string badSummaryAmount = "BAI2 line 3 has an invalid summary amount.";

}  // namespace

TEST(BAI2Detail, TurnsADetailIntoOneRow)
{
    // cents is the row's signed amount in cents, and total is the raw amount the account adds to
    // its control total.
    struct Case {
        const char *values;
        const char *currency;
        int64_t cents;
        const char *description;
        const char *reference;
        int64_t total;
    };
    // For example, "495,150000,0,,CUST," is a debit code, so the row gets -150000. With no text,
    // the description falls back to "BAI2 495", and the reference is the fifth field. JPY 1500
    // becomes 150000 cents and BHD 1500 becomes 150, while both totals stay 1500.
    const Case cases[] = {
        {"195,150000,0,REF,,Wire", "USD", 150000, "Wire", "REF", 150000},
        {"495,150000,0,,CUST,", "USD", -150000, "BAI2 495", "CUST", 150000},
        {"195,100,S,10,20,70,B,C,Text", "USD", 100, "Text", "B", 100},
        {"195,100,D,2,0,50,1,50,B,C,Text", "USD", 100, "Text", "B", 100},
        {"195,100,V,240115,1200,,C,Text,with,commas ", "USD", 100, "Text,with,commas", "C", 100},
        {"195,100,D,1000", "USD", 100, "BAI2 195", "", 100},  // the group runs past the record
        {"100,1,Z", "USD", 1, "BAI2 100", "", 1},
        {"399,1,U", "USD", 1, "BAI2 399", "", 1},
        {"400,1,2", "USD", -1, "BAI2 400", "", 1},
        {"+0699,1,1", "USD", -1, "BAI2 699", "", 1},
        {"195,-100,0", "USD", 100, "BAI2 195", "", -100},  // the code, not the sign, gives the direction
        {"475,+00100,", "USD", -100, "BAI2 475", "", 100},
        {"195,1500,0", "JPY", 150000, "BAI2 195", "", 1500},
        {"195,1500,0", "BHD", 150, "BAI2 195", "", 1500},
        {"195,12300,0", "CLF", 123, "BAI2 195", "", 12300},
        {"495,999999999999999,0", "ISK", -99999999999999900, "BAI2 495", "", 999999999999999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.values);
        const Closed closed = closeAccount(c.currency, {}, c.values);
        ASSERT_EQ(closed.statement.rows.size(), 1u);
        EXPECT_EQ(closed.statement.rows[0], BankRow("2024-01-15", c.description, c.cents, c.reference));
        EXPECT_TRUE(closed.total == c.total);
    }
    // With no detail, the account closes with no rows.
    EXPECT_TRUE(closeAccount("USD", {}, "").statement.rows.empty());
}

// The cases show the order of the checks. "099,1,Q" fails on funds, not on range, so funds are
// checked first. "700,1,0" in "US" fails on range, not on currency, so range comes before
// currency. The fractional cent comes last, as with BHD 1505, which is not a multiple of ten.
TEST(BAI2Detail, RefusesBadDetailsInTheOrderOfItsChecks)
{
    struct Case {
        const char *values;
        const char *currency;
        std::string message;
    };
    const Case cases[] = {
        {"195,1", "USD", badDetail},
        {",1,0", "USD", badDetail},
        {"1x5,1,0", "USD", badDetail},
        {"195,12.50,0", "USD", badDetail},
        {"195,,0", "USD", badDetail},
        {"195,1000000000000000,0", "USD", badDetail},
        {"195,1,Q", "USD", badFunds},
        {"195,1,s", "USD", badFunds},
        {"195,1,D,x", "USD", badDistribution},
        {"195,1,D,1001", "USD", badDistribution},
        {"195,1,D,-1", "USD", badDistribution},
        {"195,1,D", "USD", badDistribution},
        {"195,1,D,99999999999999999999", "USD", badDistribution},
        {"099,1,0", "USD", badRange},
        {"700,1,0", "USD", badRange},
        {"099,1,Q", "USD", badFunds},
        {"700,1,0", "US", badRange},
        {"195,1,0", "US", badCurrency},
        {"195,1505,0", "BHD", fractionalCent},
        {"195,12345,0", "UYW", fractionalCent},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.values);
        EXPECT_THROW_MSG(closeAccount(c.currency, {}, c.values), OstrelError, c.message);
        // The lenient reading refuses them alike, except a detail without an amount, which it skips.
        const Fields values = fields(c.values);
        // An amountless detail such as "195,,0" is left out here because the lenient reading skips
        // it instead of throwing.
        if (values.size() < 2 || !values[1].empty()) {
            EXPECT_THROW_MSG(closeAccount(c.currency, {}, c.values, true), OstrelError, c.message);
        }
    }
}

// Summary groups give a type code and an amount, then further fields. For
// "010,100,2,,040,7,,,015,9", 010 opens at 100 and 015 closes at 9, and every amount adds to the
// total: 100+7+9=116. A repeated 010 keeps the later value.
TEST(BAI2Summary, ReadsBalancesAndAddsEveryAmount)
{
    struct Case {
        const char *summary;
        std::optional<int64_t> opening;
        std::optional<int64_t> closing;
        int64_t total;
        std::string message;
    };
    const Case cases[] = {
        {"010,-5000,,", -5000, {}, -5000, ""},
        {"010,,,", {}, {}, 0, ""},
        {"", {}, {}, 0, ""},
        {"010,100,,S,1,2,3,015,200,,,,,", 100, 200, 300, ""},
        {"010,100,,D,2,1,5,1,5,015,200", 100, 200, 300, ""},
        {"010,100,2,,040,7,,,015,9", 100, 9, 116, ""},
        {"010,1,,,010,2", 2, {}, 3, ""},
        {"010,100,,D,1000", 100, {}, 100, ""},
        {"10,5000", {}, {}, 0, badSummary},
        {"abc,1", {}, {}, 0, badSummary},
        {"010", {}, {}, 0, badSummary},
        {",,,010,5", {}, {}, 0, badSummary},
        {"010,abc", {}, {}, 0, badSummaryAmount},
        {"010,1 000", {}, {}, 0, badSummaryAmount},
        {"010,100,,Q,015,1", {}, {}, 0, "BAI2 line 3 has an unsupported funds availability type."},
        {"010,100,,D,1001", {}, {}, 0, "BAI2 line 3 has invalid distributed funds availability."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.summary);
        // An empty case must become no fields at all, since fields("") would give one empty field.
        const Fields summary = std::string_view(c.summary).empty() ? Fields() : fields(c.summary);
        if (!c.message.empty()) {
            EXPECT_THROW_MSG(closeAccount("USD", summary, ""), OstrelError, c.message);
            continue;
        }
        const Closed closed = closeAccount("USD", summary, "");
        EXPECT_EQ(closed.statement.opening, c.opening);
        EXPECT_EQ(closed.statement.closing, c.closing);
        EXPECT_TRUE(closed.total == c.total);
        // The standard reading adds no warnings of its own to a valid summary.
        EXPECT_TRUE(closed.statement.warnings.empty());
    }
}

// A continuation first supplies the fields the detail still lacks; "195,100" plus "0,B,C,Text"
// reads as one full detail. Once the text has begun, it is joined with a space ("Part one part
// two"). Commas inside continued text stay in the text.
TEST(BAI2Detail, ContinuationsFillFieldsThenText)
{
    struct Case {
        const char *detail;
        const char *continuation;
        std::vector<std::string> result;
    };
    const Case cases[] = {
        {"195,100,0,B,C", "Payment for,invoice 7", {"195", "100", "0", "B", "C", "Payment for,invoice 7"}},
        {"195,100,0,B,C,Part one", "part two", {"195", "100", "0", "B", "C", "Part one part two"}},
        {"195,100", "0,B,C,Text", {"195", "100", "0", "B", "C", "Text"}},
        {"195,100,S,1,2", "3,B,C,Text", {"195", "100", "S", "1", "2", "3", "B", "C", "Text"}},
        {"195,100,D,1000", "1,2", {"195", "100", "D", "1000", "1", "2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.detail);
        Account account("1", "USD", {}, "2024-01-15", 3);
        account.addDetail(fields(c.detail), 4);
        // The continuation is added in record type "16", and the call reports true when it is
        // accepted.
        EXPECT_TRUE(account.continueRecord(fields(c.continuation), "16"));
        // The row shows how the fields came out: the reference and the text after the funds group.
        const Statement statement = account.close({});
        // The expected rows come from reading the merged fields in one detail, so the check does
        // not depend on the row's contents.
        Account expected("1", "USD", {}, "2024-01-15", 3);
        expected.addDetail(Fields(c.result.begin(), c.result.end()), 4);
        EXPECT_EQ(statement.rows, expected.close({}).rows);
    }
    // An unknown funds type "X" passes addDetail but is refused once a continuation arrives.
    Account unknownFunds("1", "USD", {}, "2024-01-15", 3);
    unknownFunds.addDetail(fields("195,100,X"), 4);
    EXPECT_THROW_MSG(unknownFunds.continueRecord({"a"}, "16"), OstrelError, badFunds);
}

// Amounts take an optional sign and leading zeros, and at most fifteen significant digits. Spaces,
// separators, decimals and exponents are all refused. wholeInteger accepts the full int64 range
// and refuses one past it.
TEST(BAI2Amount, ReadsOnlyPlainWholeNumbersBelowTheLimit)
{
    EXPECT_EQ(bai2Amount("999999999999999"), 999999999999999);
    EXPECT_EQ(bai2Amount("-000999999999999999"), -999999999999999);
    EXPECT_EQ(bai2Amount("+0"), 0);
    for (const char *text : {"1000000000000000", "", "+", "-", " 1", "1 ", "1.0", "1,000", "1e3", "--1"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(bai2Amount(text));
    }
    EXPECT_EQ(wholeInteger("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(wholeInteger("9223372036854775807"), INT64_MAX);
    EXPECT_FALSE(wholeInteger("9223372036854775808"));
    EXPECT_FALSE(wholeInteger("18446744073709551616"));
    // BHD has three minor digits, so -1500 becomes -150 cents; EUR already counts in cents.
    EXPECT_EQ(minorUnitsToCents(-1500, "BHD", 4, 3), -150);
    EXPECT_EQ(minorUnitsToCents(-7, "EUR", 4, 3), -7);
    // Currency codes must be upper case, and a refusal uses the account's currency message.
    EXPECT_THROW_MSG(minorUnitsToCents(1, "usd", 4, 3), OstrelError, badCurrency);
}

// Each case is refused by the standard reading. The lenient reading accepts it, keeps the amounts
// it can still read, and names the count in one warning.
TEST(BAI2Lenient, EmptyTypeCodesAndDetailsWithoutAmount)
{
    const std::string summaryWarning =
        "Read leniently: 1 account summary field where a type code belongs is empty.";
    struct Case {
        const char *summary;
        const char *detail;
        std::optional<int64_t> closing;
        int64_t total;
        size_t rows;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        // A stray empty field before the next summary: the comma before a continued record's "/".
        {"015,200,,,,040,7", "", 200, 207, 0, {summaryWarning}},
        // Summaries without a type code: their amounts still count in the total.
        {",,,,060,5", "", {}, 5, 0, {summaryWarning}},
        {",,,,,,,,,1,,",
         "",
         {},
         1,
         0,
         {"Read leniently: 3 account summary fields where a type code belongs are empty."}},
        // A detail without an amount moves no money and adds nothing to the total.
        {"015,200",
         "890,,,,,",
         200,
         200,
         0,
         {"Read leniently: 1 transaction detail has no amount and was skipped."}},
        {"", "195,", {}, 0, 0, {"Read leniently: 1 transaction detail has no amount and was skipped."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.summary) + " | " + c.detail);
        const Fields summary = fields(c.summary);
        // The standard reading refuses each of them.
        EXPECT_THROW(closeAccount("USD", summary, c.detail), OstrelError);
        const Closed closed = closeAccount("USD", summary, c.detail, true);
        EXPECT_EQ(closed.statement.closing, c.closing);
        EXPECT_TRUE(closed.total == c.total);
        EXPECT_EQ(closed.statement.rows.size(), c.rows);
        EXPECT_EQ(closed.statement.warnings, c.warnings);
    }
    // Empty fields do not hide a summary that is wrong in another way.
    EXPECT_THROW_MSG(closeAccount("USD", fields(",,,,10,5"), "", true), OstrelError, badSummary);
    // An unreadable amount "x" behind an empty type code still fails with the summary amount
    // message.
    EXPECT_THROW_MSG(closeAccount("USD", fields(",x,,"), "", true), OstrelError, badSummaryAmount);
    // A detail whose code is unreadable still fails, even though its amount is not empty.
    EXPECT_THROW_MSG(closeAccount("USD", {}, "x,,0", true), OstrelError, badDetail);
}
