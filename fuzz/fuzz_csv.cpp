// The CSV reader under both date orders, with and without inverted amounts; where the
// standard reading refuses the text, the lenient one.
#include <algorithm>

#include "fuzz_support.h"
#include "import/csv/csv_statement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte is setup, so an empty input leaves nothing to read.
    if (size == 0)
        return 0;
    const std::string_view text = FuzzSupport::asText(data + 1, size - 1);
    // Bit 0 of the first byte picks the date order and bit 1 the inversion: a byte of 3, for
    // example, reads day-first with inverted amounts.
    const DateOrder order = (data[0] & 1) ? DateOrder::dayFirst : DateOrder::monthFirst;
    const bool invert = (data[0] & 2) != 0;
    bool strictRefused = false;
    FuzzSupport::expectReadOrKnownFailure([&] {
        // The flag is set before the parse and cleared after it, so it stays true only when the
        // parse throws; only then is the lenient reading tried.
        strictRefused = true;
        const Statement statement = CSVStatement::parse(text, order, invert);
        strictRefused = false;
        FuzzSupport::checkStatement(statement);
        if (statement.rows.empty())
            FuzzSupport::fail("a CSV statement without rows", "");
    });
    if (strictRefused) {
        FuzzSupport::expectReadOrKnownFailure([&] {
            const Statement statement = CSVStatement::parseLenient(text, order, invert);
            FuzzSupport::checkStatement(statement);
            if (statement.rows.empty())
                FuzzSupport::fail("a lenient CSV statement without rows", "");
            // A lenient reading must carry at least one warning beginning "Read leniently: "; one
            // without it fails.
            if (std::none_of(
                    statement.warnings.begin(), statement.warnings.end(),
                    [](const std::string &warning) { return warning.starts_with("Read leniently: "); }))
                FuzzSupport::fail("a lenient CSV statement without its warning", "");
        });
    }
    return 0;
}
