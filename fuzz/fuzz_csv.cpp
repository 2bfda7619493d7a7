// The CSV reader under both date orders, with and without inverted amounts.
#include "fuzz_support.h"
#include "import/csv/csv_statement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text = FuzzSupport::asText(data + 1, size - 1);
    const DateOrder order = (data[0] & 1) ? DateOrder::dayFirst : DateOrder::monthFirst;
    const bool invert = (data[0] & 2) != 0;
    FuzzSupport::expectReadOrKnownFailure([&] {
        const Statement statement = CSVStatement::parse(text, order, invert);
        FuzzSupport::checkStatement(statement);
        if (statement.rows.empty())
            FuzzSupport::fail("a CSV statement without rows", "");
    });
    return 0;
}
