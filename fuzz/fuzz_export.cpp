// From any statement a reader can produce to every export format: the bytes are the same on
// a second run, and an SGML file decodes as Windows-1252.
#include <memory>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include "export/export_format.h"
#include "export/statement_export.h"
#include "fuzz_support.h"
#include "import/bai2/bai2_statement.h"
#include "import/csv/csv_statement.h"
#include "import/mt940/mt940_statement.h"

namespace {

bool decodesAsWindows1252(const std::string &bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    // The unique_ptr closes the converter on every return path.
    const std::unique_ptr<UConverter, void (*)(UConverter *)> converter(ucnv_open("windows-1252", &status),
                                                                        &ucnv_close);
    // The stop callback turns the first byte that cannot be decoded into an error status instead
    // of a substitute character.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // The buffer holds two UTF-16 units per byte plus two more, which leaves headroom for a
    // single-byte code page.
    std::u16string out(bytes.size() * 2 + 2, u'\0');
    ucnv_toUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                  static_cast<int32_t>(bytes.size()), &status);
    // The five bytes the code page leaves unassigned never belong in the file either.
    return U_SUCCESS(status) && bytes.find_first_of("\x81\x8D\x8F\x90\x9D") == std::string::npos;
}

void exportEveryFormat(Statement statement)
{
    FuzzSupport::checkStatement(statement);
    // A statement without a closing balance gets zero, so every format is rendered with one.
    if (!statement.closing)
        statement.closing = 0;
    for (ExportFormat format : allExportFormats) {
        FuzzSupport::expectReadOrKnownFailure([&] {
            // Rendering twice from the same statement and settings must give identical bytes; any
            // difference fails the run and names the format.
            const std::string first = StatementExport::render(statement, format, FuzzSupport::qboSettings);
            const std::string second = StatementExport::render(statement, format, FuzzSupport::qboSettings);
            if (first != second)
                FuzzSupport::fail("export bytes differ between two runs", rawValue(format));
            if (format == ExportFormat::qboSGML && !decodesAsWindows1252(first))
                FuzzSupport::fail("SGML export does not decode as Windows-1252", "");
        });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text = FuzzSupport::asText(data + 1, size - 1);
    FuzzSupport::expectReadOrKnownFailure([&] {
        // The first byte modulo 3 picks the reader: 0 is CSV (month-first, not inverted), 1 is
        // MT940, and anything else is BAI2. A byte of 7, for example, gives 1 and so MT940.
        switch (data[0] % 3) {
        case 0:
            exportEveryFormat(CSVStatement::parse(text, DateOrder::monthFirst, false));
            break;
        case 1:
            // Each statement is moved into exportEveryFormat, which takes its statement by value
            // and may change its closing balance.
            for (Statement &statement : MT940Statement::parse(text))
                exportEveryFormat(std::move(statement));
            break;
        default:
            for (Statement &statement : BAI2Statement::parse(text))
                exportEveryFormat(std::move(statement));
            break;
        }
    });
    return 0;
}
