/*
 * Checks the MT940 line readers in three ways. Each hand-written reader (matchTag, matchBalance,
 * matchStatementLine) must accept exactly the lines its regular expression matches, and must
 * return the same capture groups. Each lenient reader must read every standard line unchanged and
 * report no form. OstrelText's line cutting must agree with a byte-by-byte scan. The first two
 * tests draw 30000 lines from LineGenerator, which edits valid seed lines, so the inputs crowd
 * around the pattern boundaries where a reader and its pattern could disagree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "import/mt940/mt940_lines.h"
#include "values/pattern.h"
#include "values/text.h"

namespace {

// Copies the views into owned strings, so a reader's fields can be compared with the std::string
// capture groups by plain vector equality.
std::vector<std::string> asStrings(std::initializer_list<std::string_view> views)
{
    return std::vector<std::string>(views.begin(), views.end());
}

// Lines near the three shapes: valid lines with random characters replaced, inserted or
// removed, from an alphabet that the patterns care about.
class LineGenerator {
public:
    // Starts from a random seed line and applies zero to three random edits. With zero edits the
    // seed comes out unchanged, which keeps lines that match in the stream.
    std::string next()
    {
        // The seeds cover the tag, balance and statement-line shapes, with and without an entry
        // date, a funds code and a // bank reference.
        static const std::string seeds[] = {
            ":20:REF",
            ":86:text",
            ":60F:C240101EUR1,00",
            ":28C:1/1",
            "C240101EUR1,",
            "D991231USD123,4",
            "2401150115RC100,00NTRFNONREF//B123",
            "240115C5,NMSCAB-77",
            "240115DR0,5S202ref",
            "2401150115D1,NTRF//x//y",
        };
        // The last two bytes form a single multi-byte character. The edit step leaves them out so
        // it never inserts half of it.
        static const std::string alphabet = ":0123456789ACDFMNRTUXZ,/ -\xC3\xA9";
        std::string line = seeds[pick(std::size(seeds))];
        const size_t edits = pick(4);
        for (size_t i = 0; i < edits; ++i) {
            // at may equal the line's length. An insert then appends, while replace and erase are
            // skipped because there is no character at that position.
            const size_t at = pick(line.size() + 1);
            // pick(size - 2) draws indices 0 through size - 3, which leaves out the two bytes of
            // the multi-byte character.
            const std::string c(1, alphabet[pick(alphabet.size() - 2)]);
            switch (pick(3)) {
            case 0:
                line.insert(at, c);
                break;
            case 1:
                if (at < line.size())
                    line.replace(at, 1, c);
                break;
            default:
                if (at < line.size())
                    line.erase(at, 1);
            }
        }
        // About one line in twenty gets the whole multi-byte character appended, so the readers
        // also see non-ASCII text.
        if (pick(20) == 0)
            line += "\xC3\xA9";  // a non-ASCII character in the free text
        return line;
    }

private:
    // Returns a value from 0 to n - 1. Every caller passes an n of at least 1.
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_random); }
    // A fixed seed makes every run, and each test's own generator, produce the same lines. A
    // failing line shown by SCOPED_TRACE can therefore be reproduced.
    std::mt19937 m_random{940};
};

}  // namespace

TEST(MT940Lines, AgreeWithTheirPatterns)
{
    LineGenerator generator;
    // Counts how many lines each reader accepted, in tag, balance, statement-line order.
    size_t matched[3] = {};
    for (int i = 0; i < 30000; ++i) {
        const std::string line = generator.next();
        SCOPED_TRACE(line);

        // Capture group 0 is the whole match, so the reader's fields are compared with the groups
        // from 1 onward, in the pattern's own order.
        const auto tagGroups = OstrelPattern::firstMatchGroups(MT940Lines::tagPattern, line);
        const auto tag = MT940Lines::matchTag(line);
        // ASSERT rather than EXPECT, because on a disagreement the comparison below would
        // dereference an empty optional.
        ASSERT_EQ(tag.has_value(), tagGroups.has_value());
        if (tag) {
            EXPECT_EQ(asStrings({tag->tag, tag->content}),
                      std::vector<std::string>(tagGroups->begin() + 1, tagGroups->end()));
            ++matched[0];
        }

        const auto balanceGroups = OstrelPattern::firstMatchGroups(MT940Lines::balancePattern, line);
        const auto balance = MT940Lines::matchBalance(line);
        ASSERT_EQ(balance.has_value(), balanceGroups.has_value());
        if (balance) {
            EXPECT_EQ(asStrings({balance->mark, balance->date, balance->currency, balance->amount}),
                      std::vector<std::string>(balanceGroups->begin() + 1, balanceGroups->end()));
            ++matched[1];
        }

        const auto statementGroups = OstrelPattern::firstMatchGroups(MT940Lines::statementLinePattern, line);
        const auto statement = MT940Lines::matchStatementLine(line);
        ASSERT_EQ(statement.has_value(), statementGroups.has_value());
        if (statement) {
            EXPECT_EQ(asStrings({statement->valueDate, statement->entryDate, statement->mark,
                                 statement->amount, statement->typeCode, statement->rest}),
                      std::vector<std::string>(statementGroups->begin() + 1, statementGroups->end()));
            ++matched[2];
        }
    }
    // The generator must reach both sides of every pattern for the comparison to mean anything.
    for (size_t count : matched) {
        // Each count must fall between 1000 and 29000 of the 30000 lines. Each pattern must both
        // accept and refuse a real share of the lines, or agreement proves little.
        EXPECT_GT(count, 1000u);
        EXPECT_LT(count, 29000u);
    }
}

// The lenient readers accept every standard line as it is, naming no form, so that a lenient
// reading can only differ on lines the standard reading refuses.
TEST(MT940Lines, LenientReadersAgreeWithTheStandardOnes)
{
    // A new generator with the same seed replays exactly the lines of the first test.
    LineGenerator generator;
    size_t lenientOnly = 0;
    for (int i = 0; i < 30000; ++i) {
        const std::string line = generator.next();
        SCOPED_TRACE(line);
        const auto statement = MT940Lines::matchStatementLine(line);
        const auto lenientStatement = MT940Lines::matchStatementLineLeniently(line);
        // Standard reads whose type code is NONR and whose rest starts with EF are left out, so
        // the lenient reader may read those lines another way. Every other standard line must come
        // back field for field.
        if (statement && !(statement->typeCode == "NONR" && statement->rest.starts_with("EF"))) {
            ASSERT_TRUE(lenientStatement);
            // forms is zero when the line needed no lenient form.
            EXPECT_EQ(lenientStatement->forms, 0u);
            EXPECT_EQ(asStrings({lenientStatement->line.valueDate, lenientStatement->line.entryDate,
                                 lenientStatement->line.mark, lenientStatement->line.amount,
                                 lenientStatement->line.typeCode, lenientStatement->line.rest}),
                      asStrings({statement->valueDate, statement->entryDate, statement->mark,
                                 statement->amount, statement->typeCode, statement->rest}));
        } else if (lenientStatement && !statement) {
            // A line that only the lenient reader accepts must name at least one form it used.
            EXPECT_NE(lenientStatement->forms, 0u);
            ++lenientOnly;
        }
        const auto balance = MT940Lines::matchBalance(line);
        const auto lenientBalance = MT940Lines::matchBalanceLeniently(line);
        // For balances only the amount is compared, and no standard balance line may need a form.
        if (balance) {
            ASSERT_TRUE(lenientBalance);
            EXPECT_EQ(lenientBalance->forms, 0u);
            EXPECT_EQ(lenientBalance->amount, balance->amount);
        }
    }
    // Requires that lenient-only lines occur often enough for the branch above to be exercised.
    EXPECT_GT(lenientOnly, 100u);
}

// Line cutting skips whole words of text; it must cut exactly where a plain scan cuts, with
// breaks at every position of a word, whether the lines come in a list or one at a time.
TEST(MT940Lines, LineCuttingAgreesWithAPlainScan)
{
    // The reference cutter tries the breaks in array order at each byte. CR LF comes before LF and
    // CR, so it ends one line, not two. Starting from one empty line means empty text gives one
    // empty line, and a trailing break gives a trailing empty line. For example, a, CR LF, b, LF
    // gives "a", "b" and "".
    const auto plainScan = [](std::string_view text) {
        static const std::string_view breaks[] = {"\r\n", "\n",       "\r",           "\v",
                                                  "\f",   "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"};
        std::vector<std::string> lines(1);
        for (size_t i = 0; i < text.size();) {
            const auto found = std::find_if(std::begin(breaks), std::end(breaks), [&](std::string_view b) {
                return text.substr(i).starts_with(b);
            });
            if (found == std::end(breaks)) {
                lines.back().push_back(text[i++]);
            } else {
                lines.emplace_back();
                i += found->size();
            }
        }
        return lines;
    };
    // The pieces mix the breaks with control and multi-byte characters that are not breaks, some
    // sharing leading bytes with a break. A cutter that matched on a prefix or a lead byte would
    // cut in the wrong place.
    static const std::string pieces[] = {"a",
                                         "b",
                                         "x",
                                         ":",
                                         "\r\n",
                                         "\n",
                                         "\r",
                                         "\v",
                                         "\f",
                                         "\t",
                                         "\x0E",
                                         "\x1F",
                                         "\xC2\x85",
                                         "\xC2\xA0",
                                         "\xE2\x80\xA8",
                                         "\xE2\x80\xA9",
                                         "\xE2\x80\x83",
                                         "\xC3\xA9",
                                         "\x7F",
                                         "abcdefgh"};
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const size_t length = std::uniform_int_distribution<size_t>(0, 40)(random);
        for (size_t j = 0; j < length; ++j) {
            // Mostly plain text, so that whole words are skipped between the breaks.
            const size_t pick = std::uniform_int_distribution<size_t>(0, 3 * std::size(pieces))(random);
            text += pick < std::size(pieces) ? pieces[pick] : "plain";
        }
        SCOPED_TRACE(text);
        const std::vector<std::string> expected = plainScan(text);
        // The views point into text, which outlives them within this iteration.
        const std::vector<std::string_view> lines = OstrelText::splitLines(text);
        ASSERT_EQ(std::vector<std::string>(lines.begin(), lines.end()), expected);
        // The readers walk the lines one at a time: the same lines, numbered from 1.
        std::vector<std::string> walked;
        OstrelText::forEachLine(text, [&](std::string_view line, size_t number) {
            walked.emplace_back(line);
            // Numbers start at 1 and rise by one per line, so after each push the number equals
            // the count walked so far.
            ASSERT_EQ(number, walked.size());
        });
        ASSERT_EQ(walked, expected);
    }
}
