/*
 * Checks the review stage's row handling: content fingerprints and the fast normalisation behind
 * them, duplicate removal under the reference and content rules, IBAN and own-account recognition,
 * redaction, reconciliation with its overflow refusals, and the fingerprint table as it grows.
 * Most tests are tables of cases run in a loop under SCOPED_TRACE, so a failure names its case.
 * Duplicate removal is judged by the descriptions kept, the warnings added and the balances left
 * untouched. Several checks pass a result back through reconcile to show the money is unchanged,
 * and warning sentences are checked against the known messages.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "model/ostrel_error.h"
#include "model/sentences.h"
#include "review/account_reference.h"
#include "review/fingerprint_table.h"
#include "review/review.h"
#include "review/review_text.h"
#include "support/expect_message.h"

namespace {

// The extremes of a cent amount, used to push sums exactly one step past the range.
constexpr int64_t int64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t int64Min = std::numeric_limits<int64_t>::min();

// Lists the rows' descriptions in order; the duplicate tests give rows mostly distinct
// descriptions, so this shows which rows survived.
std::vector<std::string> descriptions(const Statement &statement)
{
    std::vector<std::string> result;
    for (const BankRow &row : statement.rows)
        result.push_back(row.description);
    return result;
}

}  // namespace

TEST(Fingerprint, DigestOfDateAmountAndNormalisedDescription)
{
    // Reference digest: SHA-256 of "2024-03-05\x1F-1234\x1F" "coffee shop", first 12 bytes.
    EXPECT_EQ(fingerprint(BankRow("2024-03-05", "Coffee  SHOP\n", -1234)), "5acde7387d08a0b615264b6b");
    // An empty description ends the input with the second separator.
    EXPECT_EQ(fingerprint(BankRow("2024-03-05", "", 0)), "22b21146b6409ba2c2336016");
}

// A fingerprint ignores letter case, runs and kinds of whitespace, leading and trailing space and
// line ends, composed versus decomposed accents, and the reference; it does not ignore the date,
// the amount's sign or punctuation such as a hyphen.
TEST(Fingerprint, EqualForCaseSpaceCompositionAndReferenceOnly)
{
    const std::string base = fingerprint(BankRow("2024-03-05", "Café Shop", -1234));
    const BankRow sameContent[] = {
        BankRow("2024-03-05", "CAFÉ SHOP", -1234),
        BankRow("2024-03-05", "  café\t\u2003shop\r\n", -1234),
        BankRow("2024-03-05", "Cafe\u0301 Shop", -1234),  // decomposed é
        BankRow("2024-03-05", "Café Shop", -1234, "R1"),
    };
    for (const BankRow &row : sameContent) {
        SCOPED_TRACE(row.description);
        EXPECT_EQ(fingerprint(row), base);
    }
    EXPECT_NE(fingerprint(BankRow("2024-03-06", "Café Shop", -1234)), base);
    EXPECT_NE(fingerprint(BankRow("2024-03-05", "Café Shop", 1234)), base);
    EXPECT_NE(fingerprint(BankRow("2024-03-05", "Café-Shop", -1234)), base);
    // Twelve digest bytes written as lowercase hex.
    EXPECT_EQ(base.size(), 24u);
    EXPECT_EQ(base.find_first_not_of("0123456789abcdef"), std::string::npos);
}

// The fast normalisation must give exactly what the full one gives on every input, including bytes
// that are not valid UTF-8.
TEST(Fingerprint, Latin1PathEqualsICUPath)
{
    // Letters and spaces of the plain path, and pieces that must fall back to ICU: a
    // combining accent, a capital I with dot, a wide space, a lone continuation byte.
    const std::vector<std::string> pieces = {
        "a",      "Z",      "Q",      "0",      " ",      ".",      "\t",     "\n",     "\r",     "\v",
        "\f",     "\x1C",   "\x7F",   "\u0085", "\u00A0", "\u00C0", "\u00DE", "\u00D7", "\u00DF", "\u00E9",
        "\u00B5", "\u00FF", "\u00C9", "\u0301", "\u0130", "\u3000", "\u0152", "\x80",   "\xC3"};
    // A fixed seed draws the same 20000 strings on every run, so a failure reproduces, and
    // SCOPED_TRACE shows the string.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // Each string joins between zero and nine pieces.
        const int length = static_cast<int>(random() % 10);
        for (int j = 0; j < length; ++j)
            text += pieces[random() % pieces.size()];
        SCOPED_TRACE(text);
        // ASSERT stops at the first mismatch rather than reporting thousands.
        ASSERT_EQ(ReviewText::normalizedDescriptionFast(text), ReviewText::normalizedDescription(text));
    }
}

TEST(RemoveDuplicates, ExactKeysAndContentKeysUnderEachOption)
{
    const Statement statement{
        .account = "ACC",
        .opening = 10,
        .closing = 20,
        .rows = {BankRow("2024-03-05", "a", -1234, "R1"), BankRow("2024-03-05", "b", -1234, "R1"),
                 BankRow("2024-03-06", "c", -1234, "R1"), BankRow("2024-03-05", "d", 1234, "R1"),
                 BankRow("2024-03-05", "e", -1234, "r1"), BankRow("2024-03-05", "Coffee Shop", -1234),
                 BankRow("2024-03-05", "COFFEE  shop", -1234), BankRow("2024-03-05", "Coffee-Shop", -1234),
                 BankRow("2024-03-05", "coffee shop", -1234), BankRow("2024-03-05", "f", -1234, " "),
                 BankRow("2024-03-05", "g", -1234, " "), BankRow("2024-03-05", "Coffee Shop", -1234, "C")},
        .warnings = {"W"}};
    struct Case {
        bool unreferenced, exact;
        std::vector<std::string> kept;
    };
    // The flags are, in order, the content rule for rows without a reference and the exact rule on
    // reference, date and amount. Under the exact rule b repeats a, c and d differ in date and
    // amount, and e's r1 differs from R1 by case alone and so stays. g repeats f, so a reference
    // of one space is a key, and the content rule keeps g. COFFEE  shop and coffee shop repeat
    // Coffee Shop once normalised, Coffee-Shop does not, and the last row's reference C keeps it
    // from the content rule.
    const Case cases[] = {
        {false,
         false,
         {"a", "b", "c", "d", "e", "Coffee Shop", "COFFEE  shop", "Coffee-Shop", "coffee shop", "f", "g",
          "Coffee Shop"}},
        {false,
         true,
         {"a", "c", "d", "e", "Coffee Shop", "COFFEE  shop", "Coffee-Shop", "coffee shop", "f",
          "Coffee Shop"}},
        {true, false, {"a", "b", "c", "d", "e", "Coffee Shop", "Coffee-Shop", "f", "g", "Coffee Shop"}},
        {true, true, {"a", "c", "d", "e", "Coffee Shop", "Coffee-Shop", "f", "Coffee Shop"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.unreferenced) + std::to_string(c.exact));
        const Statement result = removeDuplicates(statement, c.unreferenced, c.exact);
        EXPECT_EQ(descriptions(result), c.kept);
        EXPECT_EQ(result.account, "ACC");
        EXPECT_EQ(result.opening, 10);
        EXPECT_EQ(result.closing, 20);
        EXPECT_EQ(result.warnings.front(), "W");
        // Each enabled rule removes at least one row here, and so adds exactly one sentence after
        // the existing W.
        EXPECT_EQ(result.warnings.size(), 1u + c.unreferenced + c.exact);
    }
    // The input statement still holds all twelve rows.
    EXPECT_EQ(statement.rows.size(), 12u);
    // An empty statement gives an empty result with both rules on.
    EXPECT_TRUE(removeDuplicates(Statement{}, true, true).rows.empty());
}

TEST(RemoveDuplicates, ReferencesCompareUnderCanonicalEquivalence)
{
    const Statement statement{.rows = {BankRow("2024-03-05", "a", 5, "Caf\u00E9"),
                                       BankRow("2024-03-05", "b", 5, "Cafe\u0301"),
                                       BankRow("2024-03-05", "c", 5, "Cafe")}};
    // References are compared after canonical normalisation: precomposed and decomposed é match,
    // so b goes, while plain Cafe is another key.
    EXPECT_EQ(descriptions(removeDuplicates(statement, false, true)), (std::vector<std::string>{"a", "c"}));
}

TEST(RemoveDuplicates, BalancesThatAccountForEveryRowKeepEveryRow)
{
    // Two payments of 20.00 with one reference, and two equal rows without one.
    const std::vector<BankRow> rows = {
        BankRow("2024-03-05", "Shop", -2000, "R1"), BankRow("2024-03-05", "Shop", -2000, "R1"),
        BankRow("2024-03-06", "Fee", -100), BankRow("2024-03-06", "fee", -100)};
    const std::string exactSentence =
        "1 row was removed as a repeat of an earlier row with the same reference, date and amount.";
    const std::string contentSentence = "1 row without a reference was removed as a repeat of an earlier row "
                                        "with the same date, amount and description.";
    const std::string provenSentence =
        "No repeats were removed: the statement's balances account for every row.";
    struct Case {
        const char *name;
        std::optional<int64_t> opening, closing;
        bool unreferenced, exact;
        std::size_t kept;
        std::vector<std::string> said;
    };
    // The four rows total -42.00, so opening 100.00 and closing 58.00 account for every row and
    // nothing is removed; one sentence says why, or none when no rule is on. Closing 79.00 is
    // 100.00 minus 21.00, one row of each pair, so each rule removes one and reports it; Fee and
    // fee are one row under the content rule. A cent off, or a missing balance, proves nothing and
    // the rules run.
    const Case cases[] = {
        {"balances prove all four", 10000, 5800, true, true, 4, {provenSentence}},
        {"proven, only the exact rule on", 10000, 5800, false, true, 4, {provenSentence}},
        {"proven, nothing to remove", 10000, 5800, false, false, 4, {}},
        {"balances prove one repeat of each", 10000, 7900, true, true, 2, {exactSentence, contentSentence}},
        {"balances off by a cent", 10000, 5801, false, true, 3, {exactSentence}},
        {"no closing balance", 10000, std::nullopt, false, true, 3, {exactSentence}},
        {"no opening balance", std::nullopt, 5800, true, false, 3, {contentSentence}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Statement statement{
            .opening = c.opening, .closing = c.closing, .rows = rows, .warnings = {"W"}};
        const Statement result = removeDuplicates(statement, c.unreferenced, c.exact);
        EXPECT_EQ(result.rows.size(), c.kept);
        std::vector<std::string> said = {"W"};
        said.insert(said.end(), c.said.begin(), c.said.end());
        EXPECT_EQ(result.warnings, said);
    }
    // Totals past the 64-bit range prove nothing.
    EXPECT_FALSE(balancesAccountForRows(
        Statement{.opening = int64Max, .closing = int64Max, .rows = {BankRow("2024-03-05", "a", 1)}}));
    // With no rows, equal balances account for all of them.
    EXPECT_TRUE(balancesAccountForRows(Statement{.opening = 0, .closing = 0}));
}

TEST(RemoveDuplicates, SentencesCountTheRowsOfEachRule)
{
    // No removals give no sentence, even when marked kept by balances.
    EXPECT_TRUE(repeatRemovalWarnings(RepeatRemoval{}).empty());
    EXPECT_TRUE(repeatRemovalWarnings(RepeatRemoval{.keptByBalances = true}).empty());
    // A count of one takes the singular form and larger counts the plural, with thousands
    // separated by commas, as in 1,234,567.
    EXPECT_EQ(repeatRemovalWarnings(RepeatRemoval{.exact = 2, .content = 1234567}),
              (std::vector<std::string>{
                  "2 rows were removed as repeats of earlier rows with the same reference, date and amount.",
                  "1,234,567 rows without a reference were removed as repeats of earlier rows with the same "
                  "date, amount and description."}));
    // When the balances kept the rows, that single sentence replaces the counts, whatever they
    // were.
    EXPECT_EQ(repeatRemovalWarnings(RepeatRemoval{.exact = 1000, .keptByBalances = true}),
              (std::vector<std::string>{
                  "No repeats were removed: the statement's balances account for every row."}));
    // Each form is among the product's known sentences.
    for (const RepeatRemoval &removal :
         {RepeatRemoval{.exact = 1, .content = 1}, RepeatRemoval{.exact = 2, .content = 12345},
          RepeatRemoval{.content = 1, .keptByBalances = true}}) {
        for (const std::string &sentence : repeatRemovalWarnings(removal))
            EXPECT_TRUE(KnownMessages::isKnown(sentence)) << sentence;
    }
}

TEST(RemoveDuplicates, AReferenceThatNamesAnAccountIsNoKey)
{
    // The same IBAN on two payments of one day and amount but different purposes: both are kept
    // under the reference rule, and compared by content under the other one.
    const Statement statement{.account = "ACC-1",
                              .rows = {BankRow("2024-03-05", "Rent March", -2000, "NL91ABNA0417164300"),
                                       BankRow("2024-03-05", "Rent April", -2000, "NL91ABNA0417164300"),
                                       BankRow("2024-03-05", "Rent April", -2000, "NL91ABNA0417164300"),
                                       BankRow("2024-03-06", "Own transfer", 500, "ACC-1"),
                                       BankRow("2024-03-06", "Own transfer", 500, "ACC-1"),
                                       BankRow("2024-03-07", "Fee", -10, "NL91ABNA0417164301"),
                                       BankRow("2024-03-07", "Fee", -10, "NL91ABNA0417164301")}};
    // Under the reference rule, the rows whose reference is the valid IBAN or the statement's own
    // account ACC-1 are all kept; the Fee reference still acts as a key, so its second row goes as
    // an exact repeat.
    EXPECT_EQ(descriptions(removeDuplicates(statement, false, true)),
              (std::vector<std::string>{"Rent March", "Rent April", "Rent April", "Own transfer",
                                        "Own transfer", "Fee"}));
    // Under the content rule the account-naming references count as absent, so the second Rent
    // April and Own transfer go by content, while the Fee rows keep their key and both stay.
    EXPECT_EQ(descriptions(removeDuplicates(statement, true, false)),
              (std::vector<std::string>{"Rent March", "Rent April", "Own transfer", "Fee", "Fee"}));
    // The marks cover both rules at once: content repeats at the third and fifth rows, and an
    // exact repeat at the last.
    EXPECT_EQ(repeatMarks(statement),
              (std::vector<uint8_t>{0, 0, RepeatMark::contentRepeat, 0, RepeatMark::contentRepeat, 0,
                                    RepeatMark::exactRepeat}));
}

TEST(AccountReference, IBANFormAndCheckDigits)
{
    struct Case {
        const char *text;
        bool form, valid;
    };
    const Case cases[] = {
        // Published examples, the shortest and the longest countries among them.
        {"NL91ABNA0417164300", true, true},
        {"GB82WEST12345698765432", true, true},
        {"DE89370400440532013000", true, true},
        {"FR1420041010050500013M02606", true, true},
        {"NO9386011117947", true, true},
        {"RU0304452522540817810538091310419", true, true},
        {"LC55HEMM000100010012001200023015", true, true},
        // The paper form, groups of four and one space between them.
        {"NL91 ABNA 0417 1643 00", true, true},
        {"GB82 WEST 1234 5698 7654 32", true, true},
        // Wrong check digits: the form alone.
        {"NL08ABNA9999999999", true, false},
        {"NL92ABNA0417164300", true, false},
        {"GB82WEST12345698765433", true, false},
        // Wrong length for the country, unknown country, wrong characters, wrong spacing.
        {"NL91ABNA04171643000", false, false},
        {"NL91ABNA041716430", false, false},
        {"GB82WEST1234569876543", false, false},
        {"ZZ91ABNA0417164300", false, false},
        {"nl91abna0417164300", false, false},
        {"NL9AABNA0417164300", false, false},
        {"NL91ABNA-417164300", false, false},
        {"NL91 ABNA 0417 1643 00 ", false, false},
        {"NL91 ABNA0417 164300", false, false},
        {"NL91  ABNA 0417 1643 00", false, false},
        {"", false, false},
        {"NL91", false, false},
        {"INV-2024-000123", false, false},
    };
    // hasForm checks the layout alone: a known country with its length, two check digits, upper
    // case, and either no spaces or single spaces between groups of four with none trailing.
    // isValid also needs the check digits to agree, so each valid case here also has the form.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IBAN::hasForm(c.text), c.form);
        EXPECT_EQ(IBAN::isValid(c.text), c.valid);
    }
}

TEST(AccountReference, NamesAccountByIBANOrTheStatementsOwnAccount)
{
    // An own account that is a valid IBAN makes every valid IBAN name an account, while
    // IBAN-shaped texts with bad check digits and plain references do not.
    const AccountReferences real("NL91ABNA0417164300");
    EXPECT_TRUE(real.namesAccount("NL91ABNA0417164300"));
    EXPECT_TRUE(real.namesAccount("GB82WEST12345698765432"));
    EXPECT_FALSE(real.namesAccount("NL08ABNA9999999999"));
    EXPECT_FALSE(real.namesAccount("R1"));
    EXPECT_FALSE(real.namesAccount(""));

    // A file whose numbers were masked: its own account fails the check, and so do the others.
    const AccountReferences masked("NL81ASNB9999999999");
    // When the own account fails the check, any text of IBAN form names an account whatever its
    // check digits, but a wrong length still does not.
    EXPECT_TRUE(masked.namesAccount("NL08ABNA9999999999"));
    EXPECT_TRUE(masked.namesAccount("NL91ABNA0417164300"));
    EXPECT_FALSE(masked.namesAccount("NL08ABNA999999999"));

    // An own account not shaped as an IBAN is matched by its exact text only, and IBAN-shaped
    // references then name nothing.
    const AccountReferences plain("123456789");
    EXPECT_TRUE(plain.namesAccount("123456789"));
    EXPECT_FALSE(plain.namesAccount("1234567890"));
    EXPECT_FALSE(plain.namesAccount("NL08ABNA9999999999"));
}

TEST(Redacted, HidesTextAndKeepsMoney)
{
    const Statement statement{
        .account = "",
        .currency = "EUR",
        .opening = 100,
        .closing = 80,
        .rows = {BankRow("2024-03-05", "Rent to J. Smith", -20, "R1"), BankRow("2024-03-06", "x", 0)},
        .warnings = {"Row 3 skipped."}};
    // Redaction replaces the account, every description and every reference, and keeps dates,
    // amounts, currency, balances and warnings, so reconciliation comes out the same.
    const Statement copy = redacted(statement);
    EXPECT_EQ(copy.account, "REDACTED");
    EXPECT_EQ(copy.currency, "EUR");
    EXPECT_EQ(copy.warnings, statement.warnings);
    ASSERT_EQ(copy.rows.size(), 2u);
    EXPECT_EQ(copy.rows[0], BankRow("2024-03-05", "Redacted transaction", -20));
    EXPECT_EQ(copy.rows[1], BankRow("2024-03-06", "Redacted transaction", 0));
    EXPECT_EQ(reconcile(copy), reconcile(statement));
    // The input keeps its own text.
    EXPECT_EQ(statement.rows[0].description, "Rent to J. Smith");

    // Redacting a second time changes nothing more.
    const Statement twice = redacted(copy);
    EXPECT_EQ(twice.rows, copy.rows);
    EXPECT_EQ(twice.account, copy.account);
    // Even an empty account becomes REDACTED.
    EXPECT_EQ(redacted(Statement{}).account, "REDACTED");

    // Giving the statement up gives the same result.
    Statement given = statement;
    // Passing the statement as an rvalue must give the same result as passing a copy.
    const Statement reused = redacted(std::move(given));
    EXPECT_EQ(reused.rows, copy.rows);
    EXPECT_EQ(std::tie(reused.account, reused.currency, reused.opening, reused.closing, reused.warnings),
              std::tie(copy.account, copy.currency, copy.opening, copy.closing, copy.warnings));
}

TEST(Reconcile, TotalsComputedAndVariance)
{
    const std::vector<BankRow> rows{BankRow("2024-03-05", "in", 50), BankRow("2024-03-05", "out", -20),
                                    BankRow("2024-03-05", "zero", 0)};
    struct Case {
        std::optional<int64_t> opening, closing;
        std::vector<BankRow> rows;
        Reconciliation expected;
    };
    // credit sums the positive amounts and debit the negated negative ones, the zero row adding to
    // neither. computed is opening plus credit minus debit, and variance is computed minus
    // closing: 100 + 50 - 20 = 130 against a closing of 120 gives 10. Without an opening neither
    // is known; without a closing only the variance is missing.
    const Case cases[] = {
        {100, 130, rows, {50, 20, 130, 0}},
        {100, 120, rows, {50, 20, 130, 10}},
        {100, 140, rows, {50, 20, 130, -10}},
        {std::nullopt, 130, rows, {50, 20, std::nullopt, std::nullopt}},
        {100, std::nullopt, rows, {50, 20, 130, std::nullopt}},
        {100, 30, {}, {0, 0, 100, 70}},
        {-int64Max, -2, {}, {0, 0, -int64Max, 2 - int64Max}},
    };
    for (const Case &c : cases) {
        const Reconciliation result =
            reconcile(Statement{.opening = c.opening, .closing = c.closing, .rows = c.rows});
        EXPECT_EQ(result, c.expected);
    }
}

TEST(Reconcile, RefusesEveryOverflow)
{
    struct Case {
        std::optional<int64_t> opening, closing;
        std::vector<int64_t> cents;
        std::string message;
    };
    const std::string balance = "The statement balance exceeds the supported range.";
    // A single int64Min cannot be negated into a debit. In the second case the credit overflows at
    // its second row, before the int64Min row is read. Two 2^62 credits, debits of int64Max + 1,
    // and opening plus credit or minus debit all pass the range; computed minus closing fails
    // last, with its own sentence.
    const Case cases[] = {
        {std::nullopt, std::nullopt, {int64Min}, "Debit exceeds the supported range."},
        {std::nullopt, std::nullopt, {int64Max, 1, int64Min}, balance},  // the first failure wins
        {std::nullopt, std::nullopt, {int64_t{1} << 62, int64_t{1} << 62}, balance},
        {std::nullopt, std::nullopt, {-int64Max, -1}, balance},
        {int64Max, std::nullopt, {1}, balance},
        {-int64Max, std::nullopt, {-2}, balance},
        {-int64Max, 2, {}, "The balance difference exceeds the supported range."},
        {int64Max, -1, {}, "The balance difference exceeds the supported range."},
    };
    for (const Case &c : cases) {
        Statement statement{.opening = c.opening, .closing = c.closing};
        for (int64_t cents : c.cents)
            statement.rows.emplace_back("2024-03-05", "x", cents);
        EXPECT_THROW_MSG(reconcile(statement), OstrelError, c.message);
    }
    // Totals at the very edge of the range are still exact.
    const Reconciliation edge = reconcile(Statement{
        .opening = 0, .rows = {BankRow("2024-03-05", "x", int64Max), BankRow("2024-03-05", "y", -int64Max)}});
    // Credit and debit can each reach int64Max, and 0 + int64Max - int64Max stays exact.
    EXPECT_EQ(edge.credit, int64Max);
    EXPECT_EQ(edge.debit, int64Max);
    EXPECT_EQ(edge.computed, 0);
}

TEST(FingerprintTable, KeepsEveryNumberAsItGrows)
{
    // Sized for none, so every doubling is crossed; digests that share their first bytes
    // land on one slot and must be told apart by the rest.
    FingerprintTable table(0);
    // Only three values of the first byte occur and the index sits from byte 8 on, so many digests
    // share their leading bytes and only the later ones tell them apart.
    auto digestOf = [](uint32_t i) {
        FingerprintTable::Digest digest{};
        digest[0] = static_cast<unsigned char>(i % 3);
        std::memcpy(digest.data() + 8, &i, sizeof i);
        return digest;
    };
    for (uint32_t i = 0; i < 5000; ++i) {
        // A new digest reports added with number 1; the value written through number is the one
        // the second loop reads back.
        auto [number, added] = table.insert(digestOf(i));
        ASSERT_TRUE(added) << i;
        ASSERT_EQ(number, 1u);
        number = i + 2;
    }
    for (uint32_t i = 0; i < 5000; ++i) {
        // Inserting the same digests again finds each one after all the growth and returns the
        // number stored for it.
        const auto [number, added] = table.insert(digestOf(i));
        ASSERT_FALSE(added) << i;
        ASSERT_EQ(number, i + 2) << i;
    }
}
