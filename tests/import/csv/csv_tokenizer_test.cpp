/*
 * Checks the CSV record splitter four ways: fixed cases, broken quoting that must throw, the
 * pull-style Tokenizer that reports a quoting fault as a value, and random texts compared against
 * a slow reference. The reference applies the same rules to each grapheme cluster that ICU's break
 * iterator finds. Both tokenize and referenceTokenize return either the records or the failure
 * message, so a single equality compares them in full. A last test feeds megabytes of input.
 */
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include "import/csv/csv_statement.h"
#include "import/csv/csv_tokenizer.h"
#include "model/ostrel_error.h"
#include "support/expect_message.h"
#include "values/text.h"

namespace {

using Fields = std::vector<std::string>;
using Records = std::vector<Fields>;

// The records as plain strings, or the message of the failure: the shape the reference
// tokenizer below gives, so that the two compare whole.
std::variant<Records, std::string> tokenize(const std::string &text, char delimiter)
{
    // records throws OstrelError on a quoting fault; catching it here turns that fault into the
    // string alternative, so a fault and a record list can be compared the same way.
    try {
        Records result;
        for (const CSVRecord &record : CSVStatement::records(text, delimiter))
            result.push_back(record.fields());
        return result;
    } catch (const OstrelError &error) {
        return std::string(error.what());
    }
}

struct RecordsCase {
    const char *name;
    std::string text;
    char delimiter;
    Records expected;
};

TEST(CSVRecords, SplitsFieldsAndRecords)
{
    // For example ",,," splits into four empty fields, all white, so that line gives no record.
    const RecordsCase cases[] = {
        {"unquoted keeps its spaces", " abc ,d", ',', {{" abc ", "d"}}},
        {"quoted delimiter", "\"a,b\",c", ',', {{"a,b", "c"}}},
        {"doubled quote", "\"a\"\"b\",c", ',', {{"a\"b", "c"}}},
        {"spaces around quotes dropped", "x,  \"abc\"  ,y", ',', {{"x", "abc", "y"}}},
        {"empty quoted field", "\"\",x", ',', {{"", "x"}}},
        {"quote after text is ordinary", "ab\"de,x", ',', {{"ab\"de", "x"}}},
        {"CR LF", "a,b\r\nc,d\r\n", ',', {{"a", "b"}, {"c", "d"}}},
        {"CR alone", "a,b\rc,d", ',', {{"a", "b"}, {"c", "d"}}},
        {"LF", "a,b\nc,d\n", ',', {{"a", "b"}, {"c", "d"}}},
        {"blank, space-only and delimiter-only lines dropped", "\n   \n,,,\n\" \"\na\n", ',', {{"a"}}},
        {"quoted field spans lines",
         "1,\"line one\r\nline two\",3\n4",
         ',',
         {{"1", "line one\nline two", "3"}, {"4"}}},
        {"last line without line feed", "a\nb", ',', {{"a"}, {"b"}}},
        {"empty text", "", ',', {}},
        {"semicolon leaves commas alone", "1,50;x", ';', {{"1,50", "x"}}},
        {"tab", "a\tb c", '\t', {{"a", "b c"}}},
        {"bar", "a|\"b|c\"", '|', {{"a", "b|c"}}},
        {"trailing delimiter gives an empty last field", "a,b,", ',', {{"a", "b", ""}}},
        // A delimiter or quote carrying a combining mark is one character of text.
        {"comma with acute accent",
         "a,\xCC\x81"
         "b,c",
         ',',
         {{"a,\xCC\x81"
           "b",
           "c"}}},
        {"quote with acute accent",
         "\"\xCC\x81"
         "a,b",
         ',',
         {{"\"\xCC\x81"
           "a",
           "b"}}},
        {"combining mark after a line feed",
         "a\n\xCC\x81"
         "b",
         ',',
         {{"a"},
          {"\xCC\x81"
           "b"}}},
        {"prepended mark before a comma", "a\xD8\x80,b", ',', {{"a\xD8\x80,b"}}},
    };
    for (const RecordsCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = tokenize(c.text, c.delimiter);
        // gtest builds the streamed message only when the assertion fails, so std::get on the
        // string runs only when the string alternative holds.
        ASSERT_TRUE(std::holds_alternative<Records>(result)) << std::get<std::string>(result);
        EXPECT_EQ(std::get<Records>(result), c.expected);
    }
}

TEST(CSVRecords, RefusesBrokenQuoting)
{
    const struct {
        std::string text;
        const char *message;
    } cases[] = {
        {"a,b\nc,\"d", "CSV has an unclosed quoted field."},
        {"a,b\n\"c\",\"d\"\"", "CSV has an unclosed quoted field."},
        {"\"abc\"x,y", "Malformed quoted CSV field."},
        {"\"abc\" \"def\"", "Malformed quoted CSV field."},
        {"\"abc\" ,\xCC\x81", "Malformed quoted CSV field."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // In the last case the comma and the combining mark form one character, so that character
        // is not a delimiter; it is non-white text after the closing quote, which makes the field
        // malformed.
        EXPECT_THROW_MSG(CSVStatement::records(c.text, ','), OstrelError, c.message);
    }
}

// The tokenizer gives the records before a quoting fault, then stops and names the fault,
// so that a reader can try the next delimiter without an exception.
TEST(CSVTokenizerTest, ReportsAQuotingFaultAsAValueAfterTheGoodRecords)
{
    const struct {
        std::string text;
        size_t goodRecords;
        std::optional<CSVStatement::QuotingFault> fault;
    } cases[] = {
        {"a,b\nc,\"d", 1, CSVStatement::QuotingFault::unclosed},
        {"a,b\n\"abc\"x,y\nz,w", 1, CSVStatement::QuotingFault::malformed},
        {"\"abc\" \"def\"", 0, CSVStatement::QuotingFault::malformed},
        {"a,\"b\"\nc,d\n", 2, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // next fills record and returns true once per good record, and false at the end or at a
        // fault; fault() then tells which of the two it was.
        CSVStatement::Tokenizer tokenizer(c.text, ',');
        CSVRecord record;
        size_t count = 0;
        while (tokenizer.next(record))
            ++count;
        EXPECT_EQ(count, c.goodRecords);
        EXPECT_EQ(tokenizer.fault(), c.fault);
        EXPECT_FALSE(tokenizer.next(record));  // a stopped tokenizer stays stopped
        EXPECT_EQ(tokenizer.fault(), c.fault);
    }
}

// The tokenizing rules applied literally to the text's user-perceived characters as ICU's
// break iterator finds them: the reference for the fast path above.
std::variant<Records, std::string> referenceTokenize(std::string text, char delimiter)
{
    // A CR LF pair is a single grapheme cluster, so both CR LF and a lone CR are turned into LF
    // first; without this, CR LF would never equal "\n" below.
    std::string normalized;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            normalized.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            normalized.push_back(text[i]);
        }
    }
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(normalized);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    breaks->setText(unicode);
    std::vector<std::string> characters;
    // Consecutive boundaries bound one cluster each; a comma followed by a combining mark comes
    // out as one string and so never equals delim.
    for (int32_t start = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks->next()) {
        std::string character;
        unicode.tempSubStringBetween(start, end).toUTF8String(character);
        characters.push_back(character);
    }
    const auto isWhite = [](const std::string &s) { return OstrelText::trimmed(s).empty(); };
    const std::string delim(1, delimiter);

    Records result;
    Fields record;
    std::string field;
    bool inQuotes = false;
    bool quoteClosed = false;
    // Ends a line and keeps the record only if some field has non-white text: "\" \"" gives the
    // single field " ", which is dropped.
    const auto finish = [&] {
        record.push_back(field);
        field.clear();
        quoteClosed = false;
        bool visible = false;
        for (const std::string &f : record)
            visible = visible || !isWhite(f);
        if (visible)
            result.push_back(record);
        record.clear();
    };
    for (size_t i = 0; i < characters.size(); ++i) {
        const std::string &ch = characters[i];
        if (inQuotes) {
            if (ch != "\"") {
                field += ch;
            } else if (i + 1 < characters.size() && characters[i + 1] == "\"") {
                field += "\"";
                ++i;
            } else {
                quoteClosed = true;
                inQuotes = false;
            }
        } else if (ch == delim) {
            record.push_back(field);
            field.clear();
            quoteClosed = false;
        } else if (ch == "\n") {
            finish();
        } else if (ch == "\"") {
            // A quote after a closed quoted field, as in "\"abc\" \"def\"", is malformed.
            if (quoteClosed)
                return std::string("Malformed quoted CSV field.");
            // A quote after visible text is literal, as in "ab\"de". After only spaces, those
            // spaces are dropped and quoting starts, so "  \"abc\"" gives "abc".
            if (!OstrelText::trimmedHorizontal(field).empty()) {
                field += ch;
            } else {
                field.clear();
                inQuotes = true;
            }
        } else if (quoteClosed) {
            if (!isWhite(ch))
                return std::string("Malformed quoted CSV field.");
        } else {
            field += ch;
        }
    }
    if (inQuotes)
        return std::string("CSV has an unclosed quoted field.");
    // Flushes a last line with no line feed. For "a,b," the record holds {a,b} and finish adds the
    // empty third field. Empty text, or text ending in "\n", has nothing pending and adds nothing.
    if (!record.empty() || !field.empty())
        finish();
    return result;
}

TEST(CSVRecords, MatchesCharacterByCharacterReference)
{
    // The quote appears twice, so it is drawn twice as often as the other entries.
    const std::vector<std::string> alphabet = {
        ",",
        ";",
        "|",
        "\t",
        "\"",
        "\"",
        "\n",
        "\r",
        " ",
        "a",
        "b",
        "1",
        "\xC3\xA9",          // é
        "\xCC\x81",          // combining acute accent
        "\xD8\x80",          // Arabic number sign, a prepended mark
        "\xE2\x80\x8D",      // zero-width joiner
        "\xE0\xA4\x83",      // Devanagari visarga, a spacing mark
        "\xC2\xA0",          // no-break space
        "\xE2\x80\xA8",      // line separator
        "\xF0\x9F\x98\x80",  // an emoji
    };
    // A fixed seed makes each run draw the same texts.
    std::mt19937 random(20240105);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int round = 0; round < 10000; ++round) {
        std::string text;
        for (int n = length(random); n > 0; --n)
            text += alphabet[pick(random)];
        // Each text is read with each delimiter, so the other three characters act as ordinary
        // text.
        for (char delimiter : {',', ';', '\t', '|'}) {
            const auto expected = referenceTokenize(text, delimiter);
            const auto actual = tokenize(text, delimiter);
            // Variant equality compares both which alternative is held and its value, so a wrong
            // record and a wrong message both fail; the first mismatch is reported and the test
            // stops.
            if (expected != actual) {
                ADD_FAILURE() << "text \"" << text << "\" delimiter " << int(delimiter);
                return;
            }
        }
    }
}

TEST(CSVRecords, HandlesHugeInputs)
{
    // Four MiB of commas form one line of empty fields, which is dropped as delimiter-only.
    const std::string delimiters(4 * 1024 * 1024, ',');
    EXPECT_TRUE(CSVStatement::records(delimiters, ',').empty());

    // One quoted field of 1 MiB must come through whole as the second field.
    const std::string longField = "a,\"" + std::string(1 << 20, 'x') + "\",b";
    const auto records = CSVStatement::records(longField, ',');
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][1].size(), size_t(1) << 20);
}

}  // namespace
