/*
 * Reads real-world bank exports through the full import path and compares each row's payee and
 * description with values checked against the files. The files sit in the configured corpus
 * folder, and a test is skipped when its file is absent. The lenient reading is expected to split
 * payee from purpose. The strict reading is expected to keep the bank's text and leave the payee
 * empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "import/statement_intake.h"

namespace {

// Pairs a row's two text fields so that a whole row compares in one EXPECT_EQ and prints readably
// when it fails.
struct Text {
    std::string payee;
    std::string description;
    friend bool operator==(const Text &, const Text &) = default;
    friend std::ostream &operator<<(std::ostream &out, const Text &text)
    {
        return out << '{' << text.payee << " | " << text.description << '}';
    }
};

std::filesystem::path corpusFile(const char *kind, const char *name)
{
    return std::filesystem::path(OSTREL_CORPUS_DIR) / kind / name;
}

// The payee and description of every row of the file's statements, read either way.
std::vector<Text> texts(const std::filesystem::path &file, Leniency leniency, DateOrder order)
{
    // Loads a single file with the given date order and leniency.
    const ImportResult result = loadStatements({file}, order, false, leniency);
    // An import error is reported as a failure but does not stop the test, so any rows found are
    // still returned and checked.
    EXPECT_TRUE(result.errors.empty()) << (result.errors.empty() ? "" : failureText(result.errors[0]));
    std::vector<Text> found;
    // Rows of every statement are flattened in order, so the indices used below count across
    // statements.
    for (const Statement &statement : result.statements) {
        for (const BankRow &row : statement.rows)
            found.push_back({row.payee, row.description});
    }
    return found;
}

}  // namespace

// A Sparkasse export: the posting type and the purpose, the name apart (checked against the file).
TEST(PayeeCorpus, SparkasseCSVGivesPayeeAndPurpose)
{
    const std::filesystem::path file =
        corpusFile("csv", "omarkohl__ofxstatement-sparkasse-freiburg__tests__data__simple2.csv");
    // Corpus files are not part of the checkout, so a missing file skips the test rather than
    // failing it.
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "no real-world csv files beside the checkout";
    // These exports write dates day first, so the order is set explicitly rather than detected.
    const std::vector<Text> rows = texts(file, Leniency::lenient, DateOrder::dayFirst);
    ASSERT_EQ(rows.size(), 18u);
    EXPECT_EQ(rows[1], (Text{"EDEKA D\u00DCBEL//THOMASINGEN/DE",
                             "KARTENZAHLUNG - 2018-03-30T17:47:21 Karte1 2018-11"}));
    EXPECT_EQ(rows[2],
              (Text{"Harald Schmidt",
                    "ONLINE-UEBERWEISUNG - Geschenk Thomas 1/5 DATUM 03.04.2018, 08.22 UHR1.TAN 123456"}));
    EXPECT_EQ(rows[3], (Text{"Wigald Boning", "DAUERAUFTRAG - B\u00FCcher"}));
    EXPECT_EQ(rows[4], (Text{"Mirko Siemens", "DAUERAUFTRAG - Miete"}));
}

// Knab: the name column is full where the description is mostly empty.
TEST(PayeeCorpus, KnabCSVNamesTheCounterparty)
{
    const std::filesystem::path file =
        corpusFile("csv", "gpaulissen__ofxstatement-dutch__tests__samples__Knab_transactieoverzicht_ok.csv");
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "no real-world csv files beside the checkout";
    const std::vector<Text> rows = texts(file, Leniency::lenient, DateOrder::dayFirst);
    ASSERT_EQ(rows.size(), 28u);
    EXPECT_EQ(rows[0], (Text{"Gert Janssen (FR)", "Overboeking - Tresorie"}));
    EXPECT_EQ(rows[1], (Text{"Gert Janssen", "Ontvangen betaling"}));
    EXPECT_EQ(rows[2], (Text{"M JANSSEN", "Overboeking - Piscine"}));
    // Counts rows whose description fell back to the placeholder "Transaction"; zero means each
    // row took its text from a column.
    size_t placeholders = 0;
    for (const Text &row : rows)
        placeholders += row.description == "Transaction";
    EXPECT_EQ(placeholders, 0u);
}

// German :86: subfields with SEPA purpose markers, wrapped at 65 characters.
TEST(PayeeCorpus, SparkasseMT940SubfieldsBecomeText)
{
    const std::filesystem::path file = corpusFile(
        "mt940", "sandermarechal__jejik-mt940__tests__Jejik__Tests__MT940__Fixture__document__sparkasse.txt");
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "no real-world mt940 files beside the checkout";
    // The whole list is compared, so an extra or a missing row fails as well as wrong text.
    EXPECT_EQ(
        texts(file, Leniency::lenient, DateOrder::dayFirst),
        (std::vector<Text>{
            {"ARAL AG", "KARTENZAHLUNG - 2019-02-15T20.10 Debitk.4 2019-12"},
            {"Max Mustermann", "ONLINE-UEBERWEISUNG - Apple Pay DATUM 19.02.2019, 13.24 UHR1.TAN 002153"},
        }));
    // The strict reading keeps the text as the bank wrote it, and no payee.
    const std::vector<Text> strict = texts(file, Leniency::strict, DateOrder::dayFirst);
    // For the strict reading only the first row is examined: its payee must be empty and its
    // description must start with the raw subfield codes.
    ASSERT_EQ(strict.size(), 2u);
    EXPECT_EQ(strict[0].payee, "");
    EXPECT_TRUE(strict[0].description.starts_with("106?00KARTENZAHLUNG?109262?20SVWZ+"))
        << strict[0].description;
}
