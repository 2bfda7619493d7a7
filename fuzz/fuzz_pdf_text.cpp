// The PDF reader's text stage, on text as extraction would hand it over.
#include "fuzz_support.h"
#include "import/pdf/pdf_statement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const DateOrder order = (data[0] & 1) ? DateOrder::dayFirst : DateOrder::monthFirst;
    FuzzSupport::expectReadOrKnownFailure([&] {
        FuzzSupport::checkStatement(
            PDFStatement::parseText(FuzzSupport::asText(data + 1, size - 1), order, (data[0] & 2) != 0));
    });
    return 0;
}
