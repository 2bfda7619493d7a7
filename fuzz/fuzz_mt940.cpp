#include "fuzz_support.h"
#include "import/mt940/mt940_statement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::expectReadOrKnownFailure([&] {
        for (const Statement &statement : MT940Statement::parse(FuzzSupport::asText(data, size)))
            FuzzSupport::checkStatement(statement);
    });
    return 0;
}
