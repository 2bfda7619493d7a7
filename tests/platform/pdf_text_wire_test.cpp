/*
 * Checks the wire format that carries extracted PDF text: lists of page strings and whole
 * documents with word layout are encoded and then decoded, and the result must equal what was
 * sent. Damaged or truncated answers must decode to a false result instead of a partial one.
 * Separate checks pin down the size limits: the total text bytes, with one line break counted
 * between pages, and the word count and word text summed over all pages. Each test calls the codec
 * directly and shares no state with the others.
 */
#include <gtest/gtest.h>

#include "platform/pdf_text_wire.h"

TEST(PDFTextWire, PagesComeBackAsSent)
{
    using Pages = std::vector<std::string>;
    // An empty page, a NUL and the answer's own marker bytes inside the text, a long page.
    for (const Pages &pages :
         {Pages{}, Pages{""}, Pages{"01/15/2024 Coffee 4.50", std::string("a\0b", 3), "PE\nN"},
          Pages{std::string(70000, 'x'), "last"}}) {
        // The cases include no pages at all, a single empty page, and a 70000-byte page, which is
        // longer than any 16-bit length could hold. Decoding must give back exactly the same
        // vector in every case.
        const std::string answer = PDFTextWire::encodePages(pages);
        EXPECT_EQ(PDFTextWire::decodePages(answer), pages);
    }
    // The length is little-endian: 300 bytes of text are announced as 0x2C 0x01 0 ...
    const std::string answer = PDFTextWire::encodePages({std::string(300, 'z')});
    EXPECT_EQ(answer.substr(0, 9), std::string("P\x2C\x01\0\0\0\0\0\0", 9));
}

TEST(PDFTextWire, RefusesWhatTheHelperCannotHaveWritten)
{
    const std::string good = PDFTextWire::encodePages({"page one", "page two"});
    // Each answer here is a bare marker byte, a valid answer with its last or first byte removed,
    // a length field cut short, or text shorter than its length announces. None of these can be
    // the output of encodePages.
    for (const std::string &answer :
         {std::string(), std::string("N"), std::string("L"), std::string("P"), std::string("E"),
          good.substr(0, good.size() - 1), good.substr(1), good.substr(0, 5) + "E",  // a length cut short
          good.substr(0, good.size() - 2) + "E"}) {  // text shorter than announced
        SCOPED_TRACE(answer);
        // A false result means the answer was refused as a whole; no part of it is read.
        EXPECT_FALSE(PDFTextWire::decodePages(answer));
    }
}

TEST(PDFTextWire, TooMuchTextCountsOneLineBreakBetweenPages)
{
    const std::string full(PDFTextWire::maxTextBytes, 'a');
    EXPECT_FALSE(PDFTextWire::tooMuchText({full}));
    EXPECT_TRUE(PDFTextWire::tooMuchText({full + "a"}));
    // One line break is counted between pages: (maxTextBytes − 1) + 1 + 1 = maxTextBytes + 1,
    // which is over the limit. The next line gives exactly maxTextBytes, which is allowed.
    EXPECT_TRUE(PDFTextWire::tooMuchText({full.substr(1), "a"}));
    EXPECT_FALSE(PDFTextWire::tooMuchText({full.substr(1), ""}));
}

TEST(PDFTextWire, DocumentsComeBackAsSentAndPagesAnswersStillRead)
{
    using PDFTextWire::Document;
    const Document document{.pages = {"01/15/2024 Coffee 4.50", "E"},
                            .layout = {{.width = 612,
                                        .height = 792,
                                        .words = {{.text = "01/15/2024",
                                                   .left = 40,
                                                   .top = 30.25f,
                                                   .right = 90.5f,
                                                   .bottom = 42,
                                                   .fontSize = 10,
                                                   .rotation = 0},
                                                  {.text = std::string("D\0E", 3),
                                                   .left = -1,
                                                   .top = 2,
                                                   .right = 3,
                                                   .bottom = 4,
                                                   .fontSize = 0,
                                                   .rotation = 3}}},
                                       {.width = 100, .height = 50, .words = {}}}};
    // A default Document, with no pages and no layout, must also survive the round trip.
    for (const Document &sent : {document, Document{}}) {
        const std::string answer = PDFTextWire::encodeDocument(sent);
        EXPECT_EQ(PDFTextWire::decodeDocument(answer), sent);
        // Anything cut off or added is refused rather than read in part.
        for (const std::string &damaged : {answer.substr(0, answer.size() - 2) + "E", answer + "E",
                                           answer.substr(0, answer.size() / 2), "D" + answer.substr(2)}) {
            EXPECT_FALSE(PDFTextWire::decodeDocument(damaged));
        }
    }
    // An answer built by encodePages is still accepted by decodeDocument. It reads as a document
    // with the same pages and an empty layout.
    EXPECT_EQ(PDFTextWire::decodeDocument(PDFTextWire::encodePages({"only text"})),
              (Document{.pages = {"only text"}, .layout = {}}));
    // Both decoders refuse "N" on its own.
    EXPECT_FALSE(PDFTextWire::decodeDocument("N"));
}

TEST(PDFTextWire, WordLimitsCountEveryPage)
{
    std::vector<PDFTextWire::PageWords> layout(2);
    layout[0].words.resize(PDFTextWire::maxWords / 2);
    // The two pages together hold exactly maxWords words, so the limit is reached but not passed.
    // The emplace_back below adds one more word and must trip the limit.
    layout[1].words.resize(PDFTextWire::maxWords - layout[0].words.size());
    EXPECT_FALSE(PDFTextWire::tooManyWords(layout));
    layout[1].words.emplace_back();
    EXPECT_TRUE(PDFTextWire::tooManyWords(layout));
    // A single word of maxTextBytes bytes is at the limit and passes. Adding a one-byte word on a
    // second page must go over, which shows the word text is summed across pages.
    layout = {{.width = 1, .height = 1, .words = {{.text = std::string(PDFTextWire::maxTextBytes, 'a')}}}};
    EXPECT_FALSE(PDFTextWire::tooMuchWordText(layout));
    layout.push_back({.width = 1, .height = 1, .words = {{.text = "a"}}});
    EXPECT_TRUE(PDFTextWire::tooMuchWordText(layout));
}
