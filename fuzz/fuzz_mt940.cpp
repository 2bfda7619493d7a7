/*
 * Feeds any bytes to both MT940 readings; the lenient one must give the standard one's statements
 * wherever that one succeeds.
 */
#include "fuzz_support.h"
#include "import/mt940/mt940_statement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::checkStandardThenLenient(
        FuzzSupport::asText(data, size), [](std::string_view text) { return MT940Statement::parse(text); },
        [](std::string_view text) { return MT940Statement::parseLenient(text); });
    return 0;
}
