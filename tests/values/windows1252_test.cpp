#include "values/windows1252.h"

#include <string>

#include <gtest/gtest.h>
#include <unicode/utf8.h>

namespace {

// The code page's characters for 0x80 to 0x9F, written out from the code page's chart; 0 marks
// the five unassigned bytes. Every other byte is the code point of the same value.
constexpr char32_t highControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t characterOf(unsigned byte)
{
    return byte >= 0x80 && byte < 0xA0 ? highControls[byte - 0x80] : byte;
}

std::string utf8(char32_t c)
{
    char buffer[4];
    int32_t length = 0;
    U8_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(c));
    return std::string(buffer, static_cast<size_t>(length));
}

// Encoding every assigned character by the chart and decoding the bytes gives the characters
// back, one by one and as one text.
TEST(Windows1252Test, RoundTripsAllAssignedBytes)
{
    std::string bytes;
    std::string expected;
    int assigned = 0;
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char32_t c = characterOf(byte);
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(OstrelWindows1252::isUnassigned(one[0]), byte != 0 && c == 0) << "byte " << byte;
        if (byte != 0 && c == 0)
            continue;
        ++assigned;
        EXPECT_EQ(OstrelWindows1252::decode(one), utf8(c)) << "byte " << byte;
        bytes += one;
        expected += utf8(c);
    }
    EXPECT_EQ(assigned, 251);
    EXPECT_EQ(OstrelWindows1252::decode(bytes), expected);
    EXPECT_EQ(OstrelWindows1252::unassignedCount(bytes), 0u);
}

TEST(Windows1252Test, UnassignedBytesAreRefusedUnlessReadAsControls)
{
    const std::string text = "Caf\xE9 \x81\x8D\x8F\x90\x9D end";
    EXPECT_EQ(OstrelWindows1252::decode(text), std::nullopt);
    EXPECT_EQ(OstrelWindows1252::decode("\x90"), std::nullopt);
    EXPECT_EQ(OstrelWindows1252::unassignedCount(text), 5u);
    EXPECT_EQ(OstrelWindows1252::decode(text, OstrelWindows1252::Unassigned::asControls),
              "Caf\xC3\xA9 \xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D end");
    EXPECT_EQ(OstrelWindows1252::decode(""), "");
}

}  // namespace
