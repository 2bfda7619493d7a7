#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "export/export_text.h"
#include "export/ofx_text.h"
#include "export/ofx_text_detail.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

TEST(OFXText, CleansCutsAndEscapes)
{
    const std::string forty = "ABCDEFGHIJ abcdefghij 0123456789 klmnopq";
    std::string escapedAmpersands;
    for (int i = 0; i < 32; ++i)
        escapedAmpersands += "&amp;";
    struct Case {
        std::string text;
        size_t limit;
        std::string sgml, xml;
    };
    const Case cases[] = {
        {"Coffee and\t \r\nbeans", 255, "Coffee and beans", "Coffee and beans"},
        {forty, 32, forty.substr(0, 32), forty.substr(0, 32)},
        {forty, 255, forty, forty},
        {"Fish & Chips <2>", 255, "Fish &amp; Chips &lt;2&gt;", "Fish &amp; Chips &lt;2&gt;"},
        {std::string(40, '&'), 32, escapedAmpersands, escapedAmpersands},
        {"Zo\u00EB Dvo\u0159\u00E1k \u4E2D", 255, "Zo\u00EB Dvor\u00E1k ?",
         "Zo\u00EB Dvo\u0159\u00E1k \u4E2D"},
        {"\u0150 \u0151 \u20AC \u0152 \u201Cq\u201D", 255, "O o \u20AC \u0152 \u201Cq\u201D",
         "\u0150 \u0151 \u20AC \u0152 \u201Cq\u201D"},
        {"Cafe\u0301", 255, "Caf\u00E9", "Cafe\u0301"},  // one character, written composed
        {" \u00A0\u2028\r\n\u3000 ", 32, "", ""},
        {"a\u0001b\uFFFFc\u007F", 255, "abc\u007F", "abc\u007F"},
        {"a \u0001 b", 255, "a  b", "a  b"},  // white space is joined before controls go
        {"\u00E9\u00E9\u00E9\u00E9", 2, "\u00E9\u00E9", "\u00E9\u00E9"},
        {"x\U0001F600y", 255, "x?y", "x\U0001F600y"},
        // A C1 control whose byte Windows-1252 leaves unassigned (U+0081, as a lenient reading
        // of such a byte gives) has no SGML form; one the code page holds as a character has
        // none either (0x80 is the euro sign).
        {"a\u0081b\u009Dc\u0080", 255, "a?b?c?", "a\u0081b\u009Dc\u0080"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ofxText(c.text, c.limit, false), c.sgml);
        EXPECT_EQ(ofxText(c.text, c.limit, true), c.xml);
    }
}

TEST(Windows1252Character, KeepsFoldsOrReplaces)
{
    const std::pair<std::string, std::string> cases[] = {
        {"e", "e"},           {"\u00E9", "\u00E9"},  {"\u20AC", "\u20AC"}, {"\u0152", "\u0152"},
        {"\u2019", "\u2019"}, {"\u0150", "O"},       {"\u0151", "o"},      {"\u0159", "r"},
        {"\u4E2D", "?"},      {"e\u0301", "\u00E9"},
    };
    for (const auto &[character, expected] : cases) {
        SCOPED_TRACE(character);
        EXPECT_EQ(windows1252Character(character), expected);
    }
}

TEST(OFXText, ASCIIPathEqualsICUPath)
{
    std::mt19937 random(11);
    const std::string_view alphabet = "aZ9 &<>.\t\n\r\v\f\x01\x1C\x1F\x7F";
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        const int length = static_cast<int>(random() % 14);
        for (int j = 0; j < length; ++j)
            text += alphabet[random() % alphabet.size()];
        const size_t limit = random() % 8;
        SCOPED_TRACE(testing::Message() << '"' << text << "\" " << limit);
        const std::string fast = OFXTextDetail::lineASCII(text, limit);
        ASSERT_EQ(fast, OFXTextDetail::lineWithICU(text, limit, false));
        ASSERT_EQ(fast, OFXTextDetail::lineWithICU(text, limit, true));
    }
}

TEST(OFXText, Latin1PathEqualsICUPath)
{
    // Latin-1 letters and spaces among ASCII, and the characters that must send a text to ICU:
    // C1 controls, a combining accent, a broken sequence, a letter beyond U+00FF.
    const std::vector<std::string> pieces = {"a",      "Z",      " ",       "\t",     "&",      "\x01",
                                             "\x7F",   "\u00E9", "\u00FF",  "\u00A0", "\u00AD", "\u00A1",
                                             "\u0085", "\u0080", "e\u0301", "\xC3",   "\u0150"};
    std::mt19937 random(13);
    int latin1 = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int length = static_cast<int>(random() % 10);
        for (int j = 0; j < length; ++j)
            text += pieces[random() % (j == 0 ? 12 : pieces.size())];
        const size_t limit = random() % 8;
        SCOPED_TRACE(testing::Message() << '"' << text << "\" " << limit);
        const std::optional<std::string> fast = OFXTextDetail::lineLatin1(text, limit);
        const std::string sgml = OFXTextDetail::lineWithICU(text, limit, false);
        const std::string xml = OFXTextDetail::lineWithICU(text, limit, true);
        if (fast) {
            ++latin1;
            ASSERT_EQ(*fast, sgml);
            ASSERT_EQ(*fast, xml);
        }
        ASSERT_EQ(OFXTextDetail::line(text, limit, false), sgml);
        ASSERT_EQ(OFXTextDetail::line(text, limit, true), xml);
        // The writer cuts NAME from the cleaned MEMO.
        const std::string memo = OFXTextDetail::line(text, 255, true);
        ASSERT_EQ(OFXTextDetail::firstCharacters(memo, limit), ExportText::firstCharacters(memo, limit));
    }
    EXPECT_GT(latin1, 5000);
}

TEST(OFXText, ShortTextIsTheStartOfTheLongOne)
{
    // The writer cleans a description once and cuts NAME from MEMO: that must equal
    // cleaning it with the shorter limit, whatever the characters.
    const std::vector<std::string> pieces = {"a",
                                             "Z",
                                             " ",
                                             "\t",
                                             "&",
                                             "<",
                                             "\x01",
                                             "\u00E9",
                                             "e\u0301",
                                             "\u0150",
                                             "\u4E2D",
                                             "\U0001F1E8\U0001F1ED",
                                             "\U0001F468\u200D\U0001F469",
                                             "\u00A0",
                                             "\u200B",
                                             "\r\n",
                                             "\xC3"};
    std::mt19937 random(5);
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        const int length = static_cast<int>(random() % 12);
        for (int j = 0; j < length; ++j)
            text += pieces[random() % pieces.size()];
        const size_t limit = random() % 10;
        for (const bool xml : {false, true}) {
            SCOPED_TRACE(testing::Message() << '"' << text << "\" " << limit << ' ' << xml);
            const std::string memo = OFXTextDetail::line(text, 255, xml);
            std::string name;
            OFXTextDetail::appendEscaped(name, OFXTextDetail::firstCharacters(memo, limit));
            ASSERT_EQ(name, ofxText(text, limit, xml));
        }
    }
}

TEST(Windows1252Encoding, TableEqualsTheConverter)
{
    // Every code point alone, and a few texts, through both encoders.
    for (UChar32 c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::string text;
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            char units[4];
            int32_t length = 0;
            U8_APPEND_UNSAFE(units, length, c);
            text.assign(units, static_cast<size_t>(length));
        }
        // ICU's converter drops an invisible format character it cannot map without a word;
        // ours refuses it like any other character without a Windows-1252 form.
        if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) &&
            ExportText::windows1252WithConverter(text) == "") {
            ASSERT_EQ(ExportText::windows1252(text), std::nullopt) << c;
        } else {
            ASSERT_EQ(ExportText::windows1252(text), ExportText::windows1252WithConverter(text)) << c;
        }
        // A lone code point Windows-1252 holds is its own cleaned character.
        if (ExportText::windows1252Byte(c)) {
            ASSERT_EQ(windows1252Character(text), text) << c;
        }
    }
    for (const char *text : {"Zo\u00EB \u20AC", "a\u0150b", "\xC3", "plain"})
        EXPECT_EQ(ExportText::windows1252(text), ExportText::windows1252WithConverter(text)) << text;
    // Long ASCII runs are scanned a word at a time: a character at every offset of a word.
    for (const char *inner : {"\u00EB", "\u0150", "\xC3"}) {
        for (size_t at = 0; at <= 26; ++at) {
            std::string text(26, 'x');
            text.insert(at, inner);
            SCOPED_TRACE(text);
            ASSERT_EQ(ExportText::windows1252(text), ExportText::windows1252WithConverter(text));
        }
    }
}
