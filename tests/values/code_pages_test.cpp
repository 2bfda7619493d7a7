/*
 * Tests how OstrelCodePage detects and decodes legacy encodings, and tests OstrelText's UTF-8
 * validator. Each single-byte case is written in UTF-8 and turned into its code page with ICU's
 * ucnv_convert. detectSingleByte must then name the expected page, and when that is the page used,
 * decode must give back the original UTF-8. The UTF-16 cases cover both byte orders with and
 * without a byte order mark, and the validator is compared with ICU's conversion over an
 * exhaustive range of short sequences.
 */
#include <string>

#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include "values/code_pages.h"
#include "values/text.h"

namespace {

// The text of `utf8` in the code page `name`, as a bank's export would hold it.
std::string encoded(const std::string &utf8, const char *name)
{
    UErrorCode status = U_ZERO_ERROR;
    // Twice the UTF-8 length is enough room, because a single-byte page writes one byte per
    // character and every character takes at least one UTF-8 byte.
    std::string bytes(utf8.size() * 2, '\0');
    const int32_t length = ucnv_convert(name, "UTF-8", bytes.data(), static_cast<int32_t>(bytes.size()),
                                        utf8.data(), static_cast<int32_t>(utf8.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status)) << name;
    // ucnv_convert returns the number of bytes it wrote, and the string is cut to that length.
    bytes.resize(static_cast<size_t>(length));
    return bytes;
}

TEST(DetectSingleByte, ChoosesThePageWhoseLettersFitTheWords)
{
    const struct {
        const char *page;      // the page the text is written in
        std::string text;      // UTF-8
        const char *expected;  // the page detected
    } cases[] = {
        {"windows-1250",
         "Data;Kontrahent;Kwota\n2024-01-03;\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87;-12,00\n"
         "2024-01-04;Sklep spo\xC5\xBC"
         "ywczy \xC5\x9Bwie\xC5\xBC"
         "a \xC5\xBC\xC3\xB3\xC5\x82w;-3,50\n",
         "windows-1250"},
        {"IBM852",
         ":86:napi \xC3\xB6sszevont ut\xC3\xA1nv\xC3\xA9t, \xC3\xA1tutal\xC3\xA1s, k\xC3\xA9szp\xC3\xA9nz\n",
         "IBM852"},
        {"windows-1251",
         "\xD0\x9F\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBF\xD0\xBA\xD0\xB0 \xD0\xB2 \xD0\xBC\xD0\xB0"
         "\xD0\xB3\xD0\xB0\xD0\xB7\xD0\xB8\xD0\xBD\xD0\xB5 \xD0\xBF\xD1\x80\xD0\xBE\xD0\xB4"
         "\xD1\x83\xD0\xBA\xD1\x82\xD0\xBE\xD0\xB2, \xD0\xBE\xD0\xBF\xD0\xBB\xD0\xB0\xD1\x82"
         "\xD0\xB0 \xD1\x81\xD1\x87\xD0\xB5\xD1\x82\xD0\xB0 \xD0\xB7\xD0\xB0 \xD1\x81\xD0\xB2"
         "\xD1\x8F\xD0\xB7\xD1\x8C\n",
         "windows-1251"},
        // Lithuanian: its ų and ž read as ø and þ in Windows-1252, a pair no Western language writes.
        {"windows-1257", "Paslaug\xC5\xB3 ir komisini\xC5\xB3 pajamos u\xC5\xBE gaunamus pervedimus\n",
         "windows-1257"},
        // Icelandic (þ without ø) and Danish (ø without þ) stay Western.
        {"windows-1252", "\xC3\x9Eorsteinn Gu\xC3\xB0mundsson grei\xC3\xB0sla\n", "windows-1252"},
        {"windows-1252",
         "Overf\xC3\xB8rsel til K\xC3\xB8"
         "benhavn\n",
         "windows-1252"},
        // Western text, and text too short or too plain to tell, keep Windows-1252.
        {"windows-1252",
         "Datum;Empf\xC3\xA4nger;Betrag\n01.02.2024;M\xC3\xBCller Stra\xC3\x9F"
         "e;-3,50\n",
         "windows-1252"},
        {"windows-1252",
         "Cr\xC3\xA9"
         "dit \xC3\xA0 payer, fa\xC3\xA7"
         "ade, \xE2\x80\x9Cquoted\xE2\x80\x9D don\xE2\x80\x99t\n",
         "windows-1252"},
        {"windows-1252",
         "Price \xC2\xA3"
         "5 \xE2\x82\xAC"
         "6\n",
         "windows-1252"},
        {"windows-1250", "\xC5\x81", "windows-1252"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::string bytes = encoded(c.text, c.page);
        // Each encoded text must hold bytes that are not valid UTF-8; otherwise the case would not
        // exercise detection at all.
        ASSERT_FALSE(OstrelText::isValidUTF8(bytes));
        const OstrelCodePage::Encoding detected = OstrelCodePage::detectSingleByte(bytes);
        EXPECT_STREQ(detected.name, c.expected);
        // When a different page is expected, decoding with it would not give the original text
        // back, so only the name is compared.
        if (std::string(c.expected) == c.page) {
            EXPECT_EQ(OstrelCodePage::decode(bytes, detected.name), c.text);
        }
    }
}

TEST(DetectUTF16, KnowsBothOrdersWithAndWithoutMark)
{
    const struct {
        std::string bytes;
        const char *expected;  // nullptr: not UTF-16
    } cases[] = {
        {std::string("\xFF\xFE"
                     "D\0a\0",
                     6),
         "UTF-16LE"},
        {std::string("\xFE\xFF\0D\0a", 6), "UTF-16BE"},
        {std::string("D\0a\0t\0e\0", 8), "UTF-16LE"},
        {std::string("\0D\0a\0t\0e", 8), "UTF-16BE"},
        {"Date,Amount\n", nullptr},
        {std::string("D\0", 2), nullptr},
        {std::string("\0\0\0\0", 4), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.size());
        const auto detected = OstrelCodePage::detectUTF16(c.bytes);
        // A null expected name means detectUTF16 must return an empty result, as it must for plain
        // ASCII, a single unit, or zero bytes only.
        if (!c.expected) {
            EXPECT_FALSE(detected);
        } else {
            ASSERT_TRUE(detected);
            EXPECT_STREQ(detected->name, c.expected);
        }
    }
    // The third unit is written low byte first, as UTF-16LE requires, and comes out as three UTF-8
    // bytes.
    EXPECT_EQ(OstrelCodePage::decode(std::string("D\0a\0\xAC\x20", 6), "UTF-16LE"), "Da\xE2\x82\xAC");
    // A lone surrogate has no character.
    EXPECT_FALSE(OstrelCodePage::decode(std::string("\x00\xD8"
                                                    "a\0",
                                                    4),
                                        "UTF-16LE"));
    // An unknown encoding name gives no text.
    EXPECT_FALSE(OstrelCodePage::decode("x", "no-such-encoding"));
    // The lowercase name is accepted even though the detection table spells it "IBM852".
    EXPECT_TRUE(OstrelCodePage::isKnownEncoding("ibm852"));
    EXPECT_FALSE(OstrelCodePage::isKnownEncoding("no-such-encoding"));
}

// The hand-written validator against ICU's, over every sequence of up to three bytes that
// begins above ASCII, and four-byte sequences around the ends of their range.
TEST(IsValidUTF8, AgreesWithICU)
{
    // ICU's verdict comes from u_strFromUTF8, which sets a failure status on malformed input.
    // Eight units are enough room for any sequence built here, which is at most four bytes long.
    const auto icuValid = [](const std::string &bytes) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        UChar units[8];
        u_strFromUTF8(units, 8, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
        return U_SUCCESS(status);
    };
    for (int a = 0x80; a < 0x100; ++a) {
        for (int b = 0; b < 0x100; ++b) {
            const std::string two{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(OstrelText::isValidUTF8(two), icuValid(two)) << std::hex << a << ' ' << b;
            // Only lead bytes from E0 upward take a third byte, so the longer sequences are built
            // only for those.
            if (a < 0xE0)
                continue;
            // Third bytes from 70 to CF cover both sides of the 80 to BF continuation range
            // without running through all 256 values.
            for (int c = 0x70; c < 0xD0; ++c) {
                const std::string three = two + static_cast<char>(c);
                ASSERT_EQ(OstrelText::isValidUTF8(three), icuValid(three))
                    << std::hex << a << ' ' << b << ' ' << c;
                // Four-byte sequences are tried only for lead bytes from F0 with second bytes 80,
                // 8F, 90 or BF. These are the second-byte bounds that F0 and F4 set under the
                // UTF-8 rules.
                if (a < 0xF0 || (b != 0x8F && b != 0x90 && b != 0x80 && b != 0xBF))
                    continue;
                const std::string four = three + '\x80';
                ASSERT_EQ(OstrelText::isValidUTF8(four), icuValid(four))
                    << std::hex << a << ' ' << b << ' ' << c;
            }
        }
    }
}

}  // namespace
