// The whole PDF reader on raw bytes: extraction and the text stage.
#include "fuzz_support.h"
#include "import/pdf/pdf_statement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::expectReadOrKnownFailure([&] {
        FuzzSupport::checkStatement(PDFStatement::parse(FuzzSupport::asText(data, size), DateOrder::monthFirst, false));
    });
    return 0;
}
