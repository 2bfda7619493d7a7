#include "fuzz_support.h"
#include "import/bai2/bai2_statement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::expectReadOrKnownFailure([&] {
        for (const Statement &statement : BAI2Statement::parse(FuzzSupport::asText(data, size)))
            FuzzSupport::checkStatement(statement);
    });
    return 0;
}
