#include <optional>
#include <vector>

#include "fuzz_support.h"
#include "import/bai2/bai2_statement.h"

namespace {

bool sameStatements(const std::vector<Statement> &a, const std::vector<Statement> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].account != b[i].account || a[i].currency != b[i].currency || a[i].opening != b[i].opening ||
            a[i].closing != b[i].closing || a[i].rows != b[i].rows || a[i].warnings != b[i].warnings)
            return false;
    }
    return true;
}

}  // namespace

// The standard reading, then the lenient one: each reads or fails with a known sentence, and
// where the standard reading succeeds the lenient one gives the very same statements.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text = FuzzSupport::asText(data, size);
    std::optional<std::vector<Statement>> standard;
    FuzzSupport::expectReadOrKnownFailure([&] {
        standard = BAI2Statement::parse(text);
        for (const Statement &statement : *standard)
            FuzzSupport::checkStatement(statement);
    });
    bool lenientRead = false;
    FuzzSupport::expectReadOrKnownFailure([&] {
        const std::vector<Statement> lenient = BAI2Statement::parseLenient(text);
        lenientRead = true;
        for (const Statement &statement : lenient)
            FuzzSupport::checkStatement(statement);
        if (standard && !sameStatements(*standard, lenient))
            FuzzSupport::fail("the lenient reading changed a text the standard reading accepts",
                              text.substr(0, 200));
    });
    if (standard && !lenientRead)
        FuzzSupport::fail("the lenient reading refused a text the standard reading accepts",
                          text.substr(0, 200));
    return 0;
}
