#include "export/statement_export.h"

#include "model/ostrel_error.h"

namespace StatementExport {

std::string render(const Statement &, ExportFormat, const std::optional<QBOSettings> &)
{
    throwInvalid("Export is not available yet.");
}

}  // namespace StatementExport
