/*
 * Checks a statement before export and hands it to the writer of the chosen format. render first
 * requires at least one row, each with a canonical YYYY-MM-DD date of a real day. It then
 * dispatches by format: OFX forms need bank settings, QIF takes its account type from them when
 * they are given, and Xero CSV is limited in rows and refuses zero amounts.
 */
#include "export/statement_export.h"

#include "export/csv_export.h"
#include "export/ofx_export.h"
#include "export/online_csv_export.h"
#include "export/qif_export.h"
#include "export/statement_export_detail.h"
#include "model/ostrel_error.h"
#include "values/ostrel_value.h"

namespace StatementExportDetail {

bool isCanonicalISODate(std::string_view date)
{
    // The date reader writes only real days as YYYY-MM-DD, so no other shape can come back
    // unchanged.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return false;
    // The year, month and day are read from the digits at offsets 0, 5 and 8, four, two and two
    // digits long. Any non-digit rejects the date.
    int parts[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8};
    const size_t lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char c = date[i];
            if (c < '0' || c > '9')
                return false;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    }
    // The date passes only when isoDate accepts these numbers and writes back exactly the same
    // text, so a date isoDate rejects or writes differently fails.
    const std::optional<std::string> iso = OstrelValue::isoDate(parts[0], parts[1], parts[2]);
    return iso && *iso == date;
}

}  // namespace StatementExportDetail

namespace StatementExport {

namespace {

constexpr std::string_view dateMessage = "Export requires at least one transaction with a valid ISO date.";

}  // namespace

void checkRows(const Statement &statement)
{
    // An empty statement is refused with the same message as a bad date.
    if (statement.rows.empty())
        throwProblem(ProblemCode::exportRefused, std::string(dateMessage));
    for (const BankRow &row : statement.rows) {
        if (!StatementExportDetail::isCanonicalISODate(row.date))
            throwProblem(ProblemCode::exportRefused, std::string(dateMessage));
    }
}

std::string render(const Statement &statement, ExportFormat format,
                   const std::optional<QBOSettings> &settings,
                   std::span<const std::array<unsigned char, 12>> digests, const ExportChoices &choices,
                   std::span<const std::string> fitids)
{
    checkRows(statement);

    switch (format) {
    case ExportFormat::qboSGML:
    case ExportFormat::qboXML:
    case ExportFormat::qfx:
    case ExportFormat::ofx:
        // All four OFX forms need settings; CSV ignores them, and QIF uses them only to choose its
        // header.
        if (!settings)
            throwProblem(ProblemCode::settingsInvalid, "Enter the QuickBooks bank settings.");
        return renderOFX(statement, *settings, format, digests, fitids);
    case ExportFormat::qboCSV3:
    case ExportFormat::qboCSV4:
        return renderOnlineCSV(statement, format == ExportFormat::qboCSV4, choices.dateForm);
    case ExportFormat::qif:
        // The CCard header is used only when settings exist and name a credit card account;
        // otherwise the header is Bank.
        return renderQIF(statement, settings && settings->type == BankAccountType::creditCard, choices);
    case ExportFormat::xero: {
        // A single zero amount anywhere refuses the Xero export.
        bool hasZero = false;
        for (const BankRow &row : statement.rows)
            hasZero = hasZero || row.cents == 0;
        if (statement.rows.size() > 100000 || hasZero)
            throwProblem(ProblemCode::exportRefused,
                         "Xero CSV requires at most 100,000 rows with no zero-amount transactions.");
        return renderCSV(statement, true);
    }
    case ExportFormat::excel:
        return renderCSV(statement, false);
    }
    // Reached only for a format value that no case names, since every case returns or throws.
    throwProblem(ProblemCode::exportRefused, std::string(dateMessage));
}

}  // namespace StatementExport
