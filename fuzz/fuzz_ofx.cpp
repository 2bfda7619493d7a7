// Any text to the OFX reader: it reads statements or fails with a known sentence; every amount
// stays within twelve integer digits, every currency is upper case, and a statement written
// back as a QBO file reads again with the same days, amounts and count of rows.
#include "export/export_format.h"
#include "export/statement_export.h"
#include "fuzz_support.h"
#include "import/ofx/ofx_statement.h"

namespace {

constexpr int64_t largestAmount = 99'999'999'999'999;

void checkOFXStatement(const Statement &statement)
{
    FuzzSupport::checkStatement(statement);
    for (const BankRow &row : statement.rows) {
        if (row.cents > largestAmount || row.cents < -largestAmount)
            FuzzSupport::fail("an amount beyond twelve integer digits", row.description);
    }
    if (statement.closing && (*statement.closing > largestAmount || *statement.closing < -largestAmount))
        FuzzSupport::fail("a closing balance beyond twelve integer digits", statement.account);
    for (char c : statement.currency) {
        if (c >= 'a' && c <= 'z')
            FuzzSupport::fail("a currency in lower case", statement.currency);
    }
}

void checkWrittenBack(Statement statement)
{
    if (statement.rows.empty())
        return;
    if (!statement.closing)
        statement.closing = 0;
    const std::string written =
        StatementExport::render(statement, ExportFormat::qboXML, FuzzSupport::qboSettings);
    const std::vector<Statement> again = OFXStatement::parse(written);
    if (again.size() != 1 || again[0].rows.size() != statement.rows.size())
        FuzzSupport::fail("a written statement reads back with other rows", statement.account);
    for (size_t i = 0; i < statement.rows.size(); ++i) {
        const BankRow &before = statement.rows[i];
        const BankRow &after = again[0].rows[i];
        if (before.date != after.date || before.cents != after.cents)
            FuzzSupport::fail("a written row reads back with another day or amount", before.date);
    }
    if (again[0].closing != statement.closing)
        FuzzSupport::fail("a written closing balance reads back otherwise", statement.account);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::expectReadOrKnownFailure([&] {
        for (const Statement &statement : OFXStatement::parse(FuzzSupport::asText(data, size))) {
            checkOFXStatement(statement);
            checkWrittenBack(statement);
        }
    });
    return 0;
}
