// The camt reader: every statement carries something to review, and descriptions are one line.
#include "fuzz_support.h"
#include "import/camt/camt_statement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text = FuzzSupport::asText(data, size);
    // The result is discarded; the detector is called only so that it runs on every input.
    CamtStatement::looksLikeCamt(text);
    FuzzSupport::expectReadOrKnownFailure([&] {
        for (const Statement &statement : CamtStatement::parse(text)) {
            FuzzSupport::checkStatement(statement);
            // A statement fails only when it has no opening, no closing, no rows and no warnings;
            // any single one of them lets it pass.
            if (!statement.opening && !statement.closing && statement.rows.empty() &&
                statement.warnings.empty())
                FuzzSupport::fail("an empty camt statement", statement.account);
            for (const BankRow &row : statement.rows) {
                // A tab, carriage return or line feed anywhere in a description fails the run.
                if (row.description.find_first_of("\t\r\n") != std::string::npos)
                    FuzzSupport::fail("a camt description with a line break or tab", row.description);
            }
        }
    });
    return 0;
}
