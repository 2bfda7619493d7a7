// Text that is not plain UTF-8, and the structured narratives of MT940: the encoding found for
// any bytes is one the reader can name and decodes to valid UTF-8; a narrative read from one
// line of valid UTF-8 stays valid UTF-8 and on one line.
#include <string>

#include "fuzz_support.h"
#include "import/mt940/mt940_narrative.h"
#include "values/code_pages.h"
#include "values/text.h"

namespace {

void checkDecoded(std::string_view bytes, const OstrelCodePage::Encoding &encoding)
{
    if (!OstrelCodePage::isKnownEncoding(encoding.name))
        FuzzSupport::fail("an encoding was detected that ICU does not know", encoding.name);
    if (const std::optional<std::string> text = OstrelCodePage::decode(bytes, encoding.name)) {
        if (!OstrelText::isValidUTF8(*text))
            FuzzSupport::fail("decoding gave text that is not UTF-8", encoding.name);
    }
}

void checkOneLine(std::string_view text, std::string_view what)
{
    if (!OstrelText::isValidUTF8(text))
        FuzzSupport::fail("a narrative reading is not UTF-8", what);
    if (text.find_first_of("\r\n") != std::string_view::npos)
        FuzzSupport::fail("a narrative reading holds a line break", what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes = FuzzSupport::asText(data, size);
    if (const std::optional<OstrelCodePage::Encoding> utf16 = OstrelCodePage::detectUTF16(bytes))
        checkDecoded(bytes, *utf16);
    checkDecoded(bytes, OstrelCodePage::detectSingleByte(bytes));

    // The reader is given narratives with their lines already joined.
    if (OstrelText::isValidUTF8(bytes) && bytes.find_first_of("\r\n") == std::string_view::npos) {
        if (const std::optional<MT940Narrative::Reading> reading = MT940Narrative::read(bytes)) {
            checkOneLine(reading->payee, "payee");
            checkOneLine(reading->description, "description");
        }
    }
    return 0;
}
