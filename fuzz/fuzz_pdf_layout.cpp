// The PDF layout reading, on words as the helper would hand them over. After a first byte of
// options, each word is a page byte, left and top (two bytes each), width, height, rotation
// and text length (a byte each), then its text; the words land on a page of 612 by 792 points.
#include "fuzz_support.h"
#include <algorithm>

#include "import/pdf/pdf_statement.h"

namespace {

PDFTextWire::Document wordsOf(const uint8_t *data, size_t size)
{
    PDFTextWire::Document document;
    constexpr size_t frame = 9;
    while (size >= frame) {
        const size_t page = data[0] % 8;
        const float left = static_cast<float>(data[1] | data[2] << 8) / 100;
        const float top = static_cast<float>(data[3] | data[4] << 8) / 80;
        const float width = data[5], height = data[6] / 8.0f;
        const unsigned char rotation = data[7] % 4;
        const size_t length = std::min<size_t>(data[8], size - frame);
        while (document.layout.size() <= page)
            document.layout.push_back({.width = 612, .height = 792, .words = {}});
        document.layout[page].words.push_back({.text = std::string(FuzzSupport::asText(data + frame, length)),
                                               .left = left,
                                               .top = top,
                                               .right = left + width,
                                               .bottom = top + height,
                                               .fontSize = height,
                                               .rotation = rotation});
        data += frame + length;
        size -= frame + length;
    }
    return document;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const DateOrder order = (data[0] & 1) ? DateOrder::dayFirst : DateOrder::monthFirst;
    const PDFTextWire::Document document = wordsOf(data + 1, size - 1);
    FuzzSupport::expectReadOrKnownFailure([&] {
        for (const Statement &statement :
             PDFStatement::readDocument(document, order, (data[0] & 2) != 0, true))
            FuzzSupport::checkStatement(statement);
    });
    return 0;
}
