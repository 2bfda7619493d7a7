#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>

#include "import/mt940/mt940_statement.h"
#include "import/mt940/same_statements.h"
#include "import/statement_intake.h"
#include "model/ostrel_error.h"
#include "model/sentences.h"
#include "support/corpus.h"
#include "support/failure_texts.h"
#include "values/pattern.h"

namespace {

// The real files that do not import, and why: snippets and test fixtures without any
// statement, and the few files in forms that no reading takes.
const std::set<std::string> filesThatFail = {
    // Snippets with balances or lines but no :20:, which leaves a .txt file with the CSV reader.
    "betterplace__mt940_parser__test__fixtures__amount_formats.txt",
    "betterplace__mt940_parser__test__fixtures__empty_entry_date.txt",
    "betterplace__mt940_parser__test__fixtures__missing_crlf_at_end.txt",
    // Snippets of one or two tags without a balance or a statement line.
    "betterplace__mt940_parser__test__fixtures__empty_line.txt",
    "my-flow__mt940__test__fixtures__account_identification_option_A_with_IBAN.sta",
    "my-flow__mt940__test__fixtures__account_identification_option_B.sta",
    "my-flow__mt940__test__fixtures__account_identification_option_B_with_BIC.sta",
    "my-flow__mt940__test__fixtures__account_identification_option_B_with_currency.sta",
    "my-flow__mt940__test__fixtures__line_breaks_with_rn.sta",
    "my-flow__mt940__test__fixtures__short_name_of_account_owner.sta",
    "wolph__mt940__mt940_tests__betterplace__currency_in_25.sta",
    "wolph__mt940__mt940_tests__betterplace__empty_line.sta",
    "wolph__mt940__mt940_tests__cmxl__account_identification_iban.sta",
    "wolph__mt940__mt940_tests__cmxl__account_identification_legacy.sta",
    "wolph__mt940__mt940_tests__cmxl__reference.sta",
    "wolph__mt940__mt940_tests__self-provided__account_identification.sta",
    // A document with a page of prose before the first tag.
    "dovadi__mt940__docs__MT940_voorbeeldbestanden_abnamro.txt",
    // Amounts in thousandths (BHD 1,813), which cents cannot hold.
    "mjebrahimi__SharpMt940Lib.Core__Documentation__MT940.Sample.ING.zip_MING05_Enkelvoudige_uitgaande_VVR_"
    "transactie.txt",
    // A balance without its currency code.
    "wolph__mt940__mt940_tests__self-provided__raphaelm.sta",
    // A :61: line cut in two.
    "wolph__mt940__mt940_tests__self-provided__sparkassen.sta",
};

ImportResult importOne(const std::filesystem::path &file, Leniency leniency)
{
    return loadStatements({file}, DateOrder::dayFirst, false, leniency);
}

std::filesystem::path corpusFile(const std::string &name)
{
    return std::filesystem::path(OSTREL_CORPUS_DIR) / "mt940" / name;
}

}  // namespace

// Real files either import or fail with one of the reader's own messages, never otherwise.
TEST(MT940Corpus, EveryFileImportsOrFailsWithAReaderMessage)
{
    const std::vector<std::filesystem::path> files = TestCorpus::files("mt940");
    if (files.empty())
        GTEST_SKIP() << "no real-world mt940 files beside the checkout";
    size_t imported = 0;
    size_t failed = 0;
    for (const std::filesystem::path &file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::optional<std::string> decoded = decodedStatementText(TestCorpus::bytes(file));
        if (!decoded)
            continue;  // intake refuses the file before any reader sees it
        const std::string &text = *decoded;
        try {
            const std::vector<Statement> statements = MT940Statement::parse(text);
            ASSERT_FALSE(statements.empty());
            for (const Statement &statement : statements) {
                for (const BankRow &row : statement.rows)
                    EXPECT_TRUE(OstrelPattern::matches("^[0-9]{4}-[0-9]{2}-[0-9]{2}$", row.date)) << row.date;
                for (const std::string &warning : statement.warnings)
                    EXPECT_EQ(warning, "MT940 has no opening or closing ledger balance.");
            }
            ++imported;
        } catch (const OstrelError &error) {
            const std::string message = error.what();
            EXPECT_TRUE(OstrelPattern::matches(
                "^(?:MT940 line [1-9][0-9]* has an invalid (?:balance or currency|transaction)\\.|"
                "No MT940 statement was found\\.)$",
                message))
                << message;
            EXPECT_PRED1(KnownMessages::isKnown, message);
            ++failed;
        }
    }
    std::cout << imported << " imported, " << failed << " failed\n";
    EXPECT_GT(imported, 0u);
}

// Through the intake as the window imports them: every real file imports but the few listed,
// and each lenient reading says so in a warning.
TEST(MT940Corpus, RealFilesImportAsBanksWriteThem)
{
    const std::vector<std::filesystem::path> files = TestCorpus::files("mt940");
    if (files.empty())
        GTEST_SKIP() << "no real-world mt940 files beside the checkout";
    size_t lenientCount = 0;
    size_t strictCount = 0;
    for (const std::filesystem::path &file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const ImportResult lenient = importOne(file, Leniency::lenient);
        const ImportResult strict = importOne(file, Leniency::strict);
        EXPECT_EQ(lenient.errors.empty(), !filesThatFail.contains(name))
            << (lenient.errors.empty() ? "" : failureText(lenient.errors[0]));
        for (const ImportResult *result : {&lenient, &strict}) {
            for (const FileFailure &error : result->errors)
                EXPECT_PRED1(KnownMessages::isKnown, error.problem.message);
        }
        if (lenient.errors.empty())
            ++lenientCount;
        if (strict.errors.empty()) {
            ++strictCount;
        } else if (!lenient.errors.empty()) {
            EXPECT_EQ(failureTexts(lenient),
                      failureTexts(strict));  // a file both refuse keeps the standard message
        }
        if (!strict.errors.empty() && lenient.errors.empty()) {
            // The statements whose lines were read in a bank's form say so.
            const bool named =
                std::any_of(lenient.statements.begin(), lenient.statements.end(), [](const Statement &s) {
                    return std::any_of(s.warnings.begin(), s.warnings.end(), [](const std::string &w) {
                        return w.starts_with("Read leniently: ");
                    });
                });
            EXPECT_TRUE(named);
        }
        for (const Statement &statement : lenient.statements) {
            for (const std::string &warning : statement.warnings) {
                if (warning.starts_with("Read leniently: ")) {
                    EXPECT_TRUE(OstrelPattern::matches("^Read leniently: [a-z0-9][^\\n]*[^.]\\.$", warning))
                        << warning;
                }
            }
        }
    }
    std::cout << "MT940 " << lenientCount << "/" << files.size() << " import, " << strictCount << "/"
              << files.size() << " with --strict\n";
}

// Amounts, dates and signs of dialect files, checked by hand against their lines.
TEST(MT940Corpus, DialectFilesGiveTheAmountsDatesAndSignsTheyHold)
{
    if (TestCorpus::files("mt940").empty())
        GTEST_SKIP() << "no real-world mt940 files beside the checkout";
    struct Case {
        const char *file;
        size_t statement;
        size_t row;
        std::optional<int64_t> opening;
        const char *date;
        int64_t cents;
        const char *reference;
    };
    const Case cases[] = {
        // "0000 01INGBNL2AXXXX00001" header; ":61:100722D25,03NOV NONREF"
        {"dovadi__mt940__test__fixtures__ing.txt", 0, 0, 0, "2010-07-22", -2503, ""},
        // ":940:" header; ":60F:C110614EUR000000000473,17", ":61:110527D000000001213,28N044..."
        {"dovadi__mt940__test__fixtures__rabobank.txt", 0, 0, 47317, "2011-05-27", -121328,
         "0121470966      W.P. Jansen"},
        // SOH before "{1:"; ":60F:C150123GBP10235.43", ":61:1501260125DR52.58NTRFITM1234567890123"
        {"mjebrahimi__SharpMt940Lib.Core__Raptorious.SharpMt940Lib.Tests__Samples__StandardBank_few_"
         "transactions_GB.txt",
         0, 0, 1023543, "2015-01-26", -5258, "ITM1234567890123"},
        // ":61:2006080608D12,35 NRTIKREF+//2016021783252833"
        {"sandermarechal__jejik-mt940__tests__Jejik__Tests__MT940__Fixture__document__commerzbank.txt", 0, 0,
         0, "2020-06-08", -1235, "2016021783252833"},
        // ":60F:C240312USD17376,67", ":61:240312    DD212,39NMSCNONREF//"
        {"wolph__mt940__mt940_tests__citi__mt940.txt", 0, 0, 1737667, "2024-03-12", -21239, ""},
        // ":61:1407290729C500NTRF29-07-2014 10:05//B4G29PGDCK1QFV3E", the second line of the statement
        {"wolph__mt940__mt940_tests__jejik__knab.sta", 1, 1, 305898, "2014-07-29", 50000, "B4G29PGDCK1QFV3E"},
        // no extension; ":60F:C201218NGN6213,05", ":61:2011301130CN220000,00//19239782213"
        {"fruitl00p__php-mt940__test__Parser__Banking__Mt940__Engine__Zetb__sample", 0, 0, 621305,
         "2020-11-30", 22000000, "19239782213"},
        // ":61:1602300301DR6,00N024NONREF": 30 February, so the entry date 1 March
        {"wolph__mt940__mt940_tests__self-provided__wrapped_timestamp.sta", 0, 0, 120000, "2016-03-01", -600,
         ""},
        // ":61:1710111011DF2402,00S   X"
        {"wolph__mt940__mt940_tests__sberbank__171011_01234945.sta", 0, 0, 62731130, "2017-10-11", -240200,
         "X"},
        // .swi; ":60F:C140722EUR000000768,18", ":61:140722D0000000672,66N505NONREF"
        {"zilverline__mt940__spec__fixtures__14aug2014.swi", 0, 0, 76818, "2014-07-22", -67266, ""},
        // .mta; ":60F:C100722EUR44,89", ":61:100722C0,56N078NONREF"
        {"fruitl00p__php-mt940___example__test.mta", 0, 0, 4489, "2010-07-22", 56, ""},
        // ":61:151208D000000000840,20N586PREF" twice: two payments, neither with a reference
        {"fruitl00p__php-mt940__test__Parser__Banking__Mt940__Engine__Rabo__sample4", 0, 1, 114795,
         "2015-12-08", -84020, ""},
        {"fruitl00p__php-mt940__test__Parser__Banking__Mt940__Engine__Rabo__sample4", 0, 2, 114795,
         "2015-12-08", -84020, ""},
        // ":61:2009020902D20,00NONREF" twice
        {"fruitl00p__php-mt940__test__Parser__Banking__Mt940__Engine__Penta__sample", 0, 1, 2041966,
         "2020-09-02", -2000, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const ImportResult result = importOne(corpusFile(c.file), Leniency::lenient);
        ASSERT_TRUE(result.errors.empty()) << failureText(result.errors[0]);
        ASSERT_GT(result.statements.size(), c.statement);
        const Statement &statement = result.statements[c.statement];
        EXPECT_EQ(statement.opening, c.opening);
        ASSERT_GT(statement.rows.size(), c.row);
        const BankRow &row = statement.rows[c.row];
        EXPECT_EQ(row.date, c.date);
        EXPECT_EQ(row.cents, c.cents);
        EXPECT_EQ(row.reference, c.reference);
    }
}

// A file that the standard reading accepts reads the same with leniency on, through the intake
// and through the reader alone, but for the payees and descriptions of the default reading.
TEST(MT940Corpus, LenientReadingChangesNoStandardFile)
{
    const std::vector<std::filesystem::path> files = TestCorpus::files("mt940");
    if (files.empty())
        GTEST_SKIP() << "no real-world mt940 files beside the checkout";
    size_t compared = 0;
    for (const std::filesystem::path &file : files) {
        SCOPED_TRACE(file.filename().string());
        const ImportResult strict = importOne(file, Leniency::strict);
        if (strict.errors.empty()) {
            expectSameStatementsButText(importOne(file, Leniency::lenient).statements, strict.statements);
            ++compared;
        }
        const std::optional<std::string> text = decodedStatementText(TestCorpus::bytes(file));
        if (!text)
            continue;
        std::vector<Statement> standard;
        try {
            standard = MT940Statement::parse(*text);
        } catch (const OstrelError &) {
            continue;
        }
        expectSameStatements(MT940Statement::parseLenient(*text), standard);
    }
    EXPECT_GT(compared, 100u);
}
