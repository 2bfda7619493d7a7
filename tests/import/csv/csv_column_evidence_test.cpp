// What a whole column tells the reader that a single cell cannot: the order of its dates,
// and the direction of unsigned amounts.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/csv/csv_statement.h"

namespace {

// One CSV reading case: the date order chosen, the invert option, the expected rows and warnings,
// and the opening balance, which stays empty unless a balance line gives one.
struct EvidenceCase {
    std::string name;
    std::string text;
    DateOrder order;
    bool invert;
    std::vector<BankRow> rows;
    std::vector<std::string> warnings;
    std::optional<int64_t> opening = std::nullopt;
};

// Rows are compared field by field under a trace with their index, so a failure names the case,
// the row and the field.
void expectRead(const EvidenceCase &c)
{
    SCOPED_TRACE(c.name);
    Statement statement;
    // ASSERT_NO_THROW returns from the helper on a throw, so the comparisons after it never see an
    // unread statement.
    ASSERT_NO_THROW(statement = CSVStatement::parse(c.text, c.order, c.invert));
    ASSERT_EQ(statement.rows.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(statement.rows[i].date, c.rows[i].date);
        EXPECT_EQ(statement.rows[i].description, c.rows[i].description);
        EXPECT_EQ(statement.rows[i].cents, c.rows[i].cents);
        EXPECT_EQ(statement.rows[i].reference, c.rows[i].reference);
    }
    EXPECT_EQ(statement.warnings, c.warnings);
    EXPECT_EQ(statement.opening, c.opening);
}

// 15/01 can only be day first, because 15 is no month; it is the first data row, row 2 after the
// header.
const std::string ukFile =
    "Date,Description,Amount\n15/01/2024,A,1.00\n12/01/2024,B,2.00\n01/12/2023,C,3.00\n";

TEST(CSVDateOrder, OneColumnIsReadInTheOrderItsDatesProve)
{
    // The warnings name the first row whose date proves an order, counting the header and any
    // title line as rows. An impossible date such as 31/02 still proves day first even though its
    // row is skipped. A balance line proves nothing, so 03/04 keeps the month-first choice and the
    // 5.00 becomes an opening balance of 500. A file without a header counts its first record as
    // row 1, so 13/04 is row 2.
    const EvidenceCase cases[] = {
        {"day first proven against the month-first choice",
         ukFile,
         DateOrder::monthFirst,
         false,
         {{"2024-01-15", "A", 100}, {"2024-01-12", "B", 200}, {"2023-12-01", "C", 300}},
         {"CSV dates read day first, as row 2 shows."}},
        {"day first proven and chosen: no warning",
         ukFile,
         DateOrder::dayFirst,
         false,
         {{"2024-01-15", "A", 100}, {"2024-01-12", "B", 200}, {"2023-12-01", "C", 300}},
         {}},
        {"month first proven against the day-first choice, after a title line",
         "Export\nDate,Description,Amount\n02/01/2024,A,1.00\n01/15/2024,B,2.00\n",
         DateOrder::dayFirst,
         false,
         {{"2024-02-01", "A", 100}, {"2024-01-15", "B", 200}},
         {"CSV dates read month first, as row 4 shows."}},
        {"both orders proven: each date as the choice reads it",
         "Date,Description,Amount\n02/03/2024,A,1.00\n15/01/2024,B,2.00\n01/15/2024,C,3.00\n",
         DateOrder::monthFirst,
         false,
         {{"2024-02-03", "A", 100}, {"2024-01-15", "B", 200}, {"2024-01-15", "C", 300}},
         {"CSV dates mix day-first and month-first forms."}},
        {"a record skipped for its amount and an impossible day still prove",
         "Date,Description,Amount\n31/02/2024,A,x\n03/04/2024,B,1.00\n",
         DateOrder::monthFirst,
         false,
         {{"2024-04-03", "B", 100}},
         {"CSV dates read day first, as row 2 shows.",
          "CSV row 2 skipped because its date or amount is invalid."}},
        {"a dated balance line proves nothing",
         "Date,Description,Amount\n13/01/2024,Opening balance,5.00\n03/04/2024,B,1.00\n",
         DateOrder::monthFirst,
         false,
         {{"2024-03-04", "B", 100}},
         {},
         500},
        {"year-first and eight-digit dates prove nothing",
         "Date,Description,Amount\n2024-01-13,A,1.00\n20240113,B,1.00\n03/04/2024,C,1.00\n",
         DateOrder::monthFirst,
         false,
         {{"2024-01-13", "A", 100}, {"2024-01-13", "B", 100}, {"2024-03-04", "C", 100}},
         {}},
        {"a file without header",
         "03/04/2024,Coffee,-3.50\n13/04/2024,Tea,-1.00\n",
         DateOrder::monthFirst,
         false,
         {{"2024-04-03", "Coffee", -350}, {"2024-04-13", "Tea", -100}},
         {"CSV dates read day first, as row 2 shows."}},
    };
    for (const EvidenceCase &c : cases)
        expectRead(c);
}

TEST(CSVDirectionColumn, DebitAndCreditWordsSetTheSign)
{
    // In these cases debit and credit words match in any case, as do DR and CR, and they override
    // a written sign: -5.00 cr gives 500. An empty cell keeps the amount as written, and only
    // those rows follow invert. An opening balance line keeps its -10.00. In the last case row A
    // takes its 7.99 from the Credit column and stays positive, while row B's 2.00 in Amount gets
    // the debit of column 6, giving -200.
    const EvidenceCase cases[] = {
        {"unsigned amounts beside debit and credit; an empty cell leaves the amount",
         "Date,Description,Amount,Transaction "
         "Type\n2017-03-27,Amazon,7.99,debit\n2017-03-28,Refund,5.00,CREDIT\n"
         "2017-03-29,Fee,1.00,\n",
         DateOrder::monthFirst,
         false,
         {{"2017-03-27", "Amazon", -799}, {"2017-03-28", "Refund", 500}, {"2017-03-29", "Fee", 100}},
         {"CSV amounts take their sign from the debit and credit words of column 4, as row 2 shows."}},
        {"invert changes only the rows without a direction word",
         "Date,Description,Amount,Transaction "
         "Type\n2017-03-27,Amazon,7.99,debit\n2017-03-28,Refund,5.00,CREDIT\n"
         "2017-03-29,Fee,1.00,\n",
         DateOrder::monthFirst,
         true,
         {{"2017-03-27", "Amazon", -799}, {"2017-03-28", "Refund", 500}, {"2017-03-29", "Fee", -100}},
         {"CSV amounts take their sign from the debit and credit words of column 4, as row 2 shows."}},
        {"DR and CR override a written sign; balance lines keep their amounts",
         "Date,Description,Amount,Kind\n,Opening "
         "balance,-10.00,DR\n2024-01-02,A,-7.99,DR\n2024-01-03,B,-5.00,cr\n",
         DateOrder::monthFirst,
         false,
         {{"2024-01-02", "A", -799}, {"2024-01-03", "B", 500}},
         {"CSV amounts take their sign from the debit and credit words of column 4, as row 3 shows."},
         -1000},
        {"a direction column that is the reference column stays the reference",
         "Date,Description,Amount,Reference\n2024-01-02,A,7.99,debit\n",
         DateOrder::monthFirst,
         false,
         {{"2024-01-02", "A", -799, "debit"}},
         {"CSV amounts take their sign from the debit and credit words of column 4, as row 2 shows."}},
        {"a column with any other word is no direction column",
         "Date,Description,Amount,Type\n2024-01-02,A,7.99,debit\n2024-01-03,B,5.00,transfer\n",
         DateOrder::monthFirst,
         false,
         {{"2024-01-02", "A", 799}, {"2024-01-03", "B", 500}},
         {}},
        {"a direction column beside debit and credit columns signs only the rows of its Amount column",
         "Date,Description,Amount,Debit,Credit,X,Y\n2024-01-02,A,,,7.99,debit,credit\n"
         "2024-01-03,B,2.00,,,debit,credit\n",
         DateOrder::monthFirst,
         false,
         {{"2024-01-02", "A", 799}, {"2024-01-03", "B", -200}},
         {"CSV amounts take their sign from the debit and credit words of column 6, as row 3 shows."}},
    };
    for (const EvidenceCase &c : cases)
        expectRead(c);
}

TEST(CSVDirectionColumn, ADescriptionOfDirectionWordsGivesWayToTheNextDescription)
{
    // A leading Details column of DEBIT and CREDIT sets the sign, and the Description column after
    // it gives the text. When no description column follows, the row is described as
    // "Transaction".
    const EvidenceCase cases[] = {
        {"Details holds DEBIT and CREDIT; Description describes",
         "Details,Posting Date,Description,Amount,Type,Balance\n"
         "DEBIT,3/18/2016,Payment to card,-2680.89,ACCT_XFER,3409.86\n"
         "CREDIT,3/15/2016,EMPLOYER DIRECT DEP,2590.73,ACH_CREDIT,6090.75\n",
         DateOrder::monthFirst,
         false,
         {{"2016-03-18", "Payment to card", -268089}, {"2016-03-15", "EMPLOYER DIRECT DEP", 259073}},
         {"CSV amounts take their sign from the debit and credit words of column 1, as row 2 shows."}},
        {"unsigned amounts, and no later description column",
         "Details,Date,Amount\nDEBIT,2024-01-02,5.00\n",
         DateOrder::monthFirst,
         false,
         {{"2024-01-02", "Transaction", -500}},
         {"CSV amounts take their sign from the debit and credit words of column 1, as row 2 shows."}},
    };
    for (const EvidenceCase &c : cases)
        expectRead(c);
}

}  // namespace
