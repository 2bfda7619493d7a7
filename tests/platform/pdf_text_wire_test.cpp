#include <gtest/gtest.h>

#include "platform/pdf_text_wire.h"

TEST(PDFTextWire, PagesComeBackAsSent)
{
    using Pages = std::vector<std::string>;
    // An empty page, a NUL and the answer's own marker bytes inside the text, a long page.
    for (const Pages &pages :
         {Pages{}, Pages{""}, Pages{"01/15/2024 Coffee 4.50", std::string("a\0b", 3), "PE\nN"},
          Pages{std::string(70000, 'x'), "last"}}) {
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
    for (const std::string &answer :
         {std::string(), std::string("N"), std::string("L"), std::string("P"), std::string("E"),
          good.substr(0, good.size() - 1), good.substr(1), good.substr(0, 5) + "E",  // a length cut short
          good.substr(0, good.size() - 2) + "E"}) {  // text shorter than announced
        SCOPED_TRACE(answer);
        EXPECT_FALSE(PDFTextWire::decodePages(answer));
    }
}

TEST(PDFTextWire, TooMuchTextCountsOneLineBreakBetweenPages)
{
    const std::string full(PDFTextWire::maxTextBytes, 'a');
    EXPECT_FALSE(PDFTextWire::tooMuchText({full}));
    EXPECT_TRUE(PDFTextWire::tooMuchText({full + "a"}));
    EXPECT_TRUE(PDFTextWire::tooMuchText({full.substr(1), "a"}));
    EXPECT_FALSE(PDFTextWire::tooMuchText({full.substr(1), ""}));
}
