/*
 * Passes each fuzz input, as text, to FuzzSupport::checkStandardThenLenient with the BAI2 reader's
 * standard and lenient parses.
 */
#include "fuzz_support.h"
#include "import/bai2/bai2_statement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::checkStandardThenLenient(
        FuzzSupport::asText(data, size), [](std::string_view text) { return BAI2Statement::parse(text); },
        [](std::string_view text) { return BAI2Statement::parseLenient(text); });
    return 0;
}
