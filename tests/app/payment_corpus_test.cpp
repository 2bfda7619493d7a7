#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/workbench.h"
#include "export/ofx_export_detail.h"
#include "support/corpus.h"

// Real statements whose repeated references or account numbers once cost payments; each row
// below was checked by hand against the file.

namespace fs = std::filesystem;

namespace {

fs::path corpusFile(std::string_view kind, std::string_view name)
{
    return fs::path(OSTREL_CORPUS_DIR) / kind / name;
}

class PaymentCorpus : public ::testing::Test {
protected:
    // Imports `file` as the window would, with its default options; false when the corpus is
    // not there.
    bool import(const fs::path &file)
    {
        if (!fs::exists(file))
            return false;
        bench.beginImport({file});
        EXPECT_TRUE(bench.importErrors().empty());
        return true;
    }

    SynchronousRunner runner;
    Workbench bench{runner};
};

const std::string proven = "No repeats were removed: the statement's balances account for every row.";

std::vector<int64_t> shownCents(const ShownStatement &shown)
{
    std::vector<int64_t> cents;
    for (std::size_t i = 0; i < shown.size(); ++i)
        cents.push_back(shown.cents(i));
    return cents;
}

bool says(const ShownStatement &shown, const std::string &sentence)
{
    const std::vector<std::string> &warnings = shown.warnings();
    return std::find(warnings.begin(), warnings.end(), sentence) != warnings.end();
}

}  // namespace

TEST_F(PaymentCorpus, CamtEntriesSharingAReferenceAreAllKept)
{
    // Nine entries of 2014-01-03; 125.00 (98888208N8) and 30.00 (3101963431841) appear twice with
    // one reference each, and 1,000.00 + 605.00 = 1,605.00 only with all nine.
    if (!import(corpusFile("camt", "svapnil__iso20022.js__test__assets__ing__example_camt.xml")))
        GTEST_SKIP() << "corpus not present";
    ASSERT_EQ(bench.statements().size(), 1u);
    const ShownStatement &shown = bench.view().shown;
    EXPECT_EQ(shownCents(shown),
              (std::vector<int64_t>{35000, 12500, 12000, 27000, 12500, -2500, -30000, -3000, -3000}));
    EXPECT_EQ(shown.stored().opening, 100000);
    EXPECT_EQ(shown.stored().closing, 160500);
    EXPECT_TRUE(says(shown, proven));
    EXPECT_EQ(bench.view().skippedRowCount, 0u);
    ASSERT_TRUE(bench.view().reconciliation);
    EXPECT_EQ(Workbench::verdictText(*bench.view().reconciliation), "Balanced");
}

TEST_F(PaymentCorpus, MT940TwinPaymentsTheBalancesProveAreKept)
{
    // Statement 11 (940A121015): two debits of 37.50 on 2012-10-14 with the same reference;
    // 17,161.28 - 37.50 - 37.50 = 17,086.28.
    if (!import(corpusFile("mt940", "zilverline__mt940__spec__fixtures__rabobank.txt")))
        GTEST_SKIP() << "corpus not present";
    ASSERT_GE(bench.statements().size(), 11u);
    bench.setSelected(10);
    const ShownStatement &shown = bench.view().shown;
    EXPECT_EQ(shown.stored().opening, 1716128);
    EXPECT_EQ(shown.stored().closing, 1708628);
    EXPECT_EQ(shownCents(shown), (std::vector<int64_t>{-3750, -3750}));
    EXPECT_EQ(shown.date(0), "2012-10-14");
    EXPECT_EQ(shown.date(1), "2012-10-14");
    EXPECT_EQ(shown.reference(0), shown.reference(1));
    EXPECT_TRUE(says(shown, proven));
}

TEST_F(PaymentCorpus, CounterpartyIBANsAreNoTransactionIdentifiers)
{
    // The three card payments to NL08ABNA9999999999 (statements 5, 29 and 31: 801.55, 1,000.00
    // and 903.76) carry that account where the reference goes; each must get an identifier of
    // its own, and the account still shows as the reference.
    if (!import(corpusFile("mt940", "gpaulissen__ofxstatement-mt940__tests__samples__mt940_ASN.txt")))
        GTEST_SKIP() << "corpus not present";
    std::vector<std::string> fitids;
    std::vector<int64_t> cents;
    for (std::size_t i = 0; i < bench.statements().size(); ++i) {
        bench.setSelected(static_cast<int64_t>(i));
        const ShownStatement &shown = bench.view().shown;
        const Statement statement = shown.statement();
        const std::vector<std::string> ids =
            OFXExportDetail::assignFITIDs(statement.rows, {}, statement.account);
        for (std::size_t row = 0; row < statement.rows.size(); ++row) {
            if (statement.rows[row].reference != "NL08ABNA9999999999")
                continue;
            cents.push_back(statement.rows[row].cents);
            fitids.push_back(ids[row]);
            EXPECT_EQ(ids[row].rfind("OS-", 0), 0u) << ids[row];
        }
    }
    EXPECT_EQ(cents, (std::vector<int64_t>{-80155, -100000, -90376}));
    ASSERT_EQ(fitids.size(), 3u);
    EXPECT_NE(fitids[0], fitids[1]);
    EXPECT_NE(fitids[1], fitids[2]);
    EXPECT_NE(fitids[0], fitids[2]);
}

TEST_F(PaymentCorpus, RowsWhoseReferenceIsAnAccountRepeatOnlyByContent)
{
    // Statement 31 holds the transfer of 1,000.18 from NL56ASNB9999999999 twice, and its balances
    // (404.81 + 1,000.18 - 903.76 = 501.23) count it once. The account number does not make the
    // second a repeat; its equal date, amount and description do, under that option.
    if (!import(corpusFile("mt940", "gpaulissen__ofxstatement-mt940__tests__samples__mt940_ASN.txt")))
        GTEST_SKIP() << "corpus not present";
    ASSERT_EQ(bench.statements().size(), 31u);
    bench.setSelected(30);
    EXPECT_EQ(shownCents(bench.view().shown), (std::vector<int64_t>{100018, 100018, -90376}));
    EXPECT_EQ(bench.view().shown.reference(0), "NL56ASNB9999999999");
    ASSERT_TRUE(bench.view().reconciliation);
    EXPECT_EQ(bench.view().reconciliation->variance, 100018);

    bench.setRemoveUnreferenced(true);
    EXPECT_EQ(shownCents(bench.view().shown), (std::vector<int64_t>{100018, -90376}));
    EXPECT_TRUE(says(bench.view().shown,
                     "1 row without a reference was removed as a repeat of an earlier row "
                     "with the same date, amount and description."));
    ASSERT_TRUE(bench.view().reconciliation);
    EXPECT_EQ(bench.view().reconciliation->variance, 0);
}
