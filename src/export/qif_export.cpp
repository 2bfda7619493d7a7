#include "export/qif_export.h"

#include "export/export_text.h"
#include "export/ofx_text_detail.h"
#include "model/ostrel_error.h"
#include "values/ostrel_value.h"

namespace {

// Longer than any description a bank gives, short enough that no reader cuts a line.
constexpr size_t qifTextLimit = 1000;

// One field line: its letter, the text on one line, CR LF. A QIF line cannot hold a line
// break, and a reader takes a lone "^" for the end of the record, so texts are cleaned as
// for OFX, where the cleaning also reduces them to Windows-1252 characters when asked.
void appendField(std::string &out, char letter, std::string_view text, bool windows1252)
{
    const std::string line = OFXTextDetail::line(text, qifTextLimit, !windows1252);
    out += letter;
    out += line;
    out += "\r\n";
}

}  // namespace

std::string renderQIF(const Statement &statement, bool creditCard, const ExportChoices &choices)
{
    std::string out;
    out.reserve(32 + statement.rows.size() * 96);
    out += creditCard ? "!Type:CCard\r\n" : "!Type:Bank\r\n";
    for (const BankRow &row : statement.rows) {
        out += 'D';
        appendDate(out, row.date, choices.dateForm);
        out += "\r\nT";
        out += OstrelValue::formatCents(row.cents);
        out += "\r\n";
        if (row.payee.empty()) {
            appendField(out, 'P', row.description, choices.windows1252);
        } else {
            appendField(out, 'P', row.payee, choices.windows1252);
            appendField(out, 'M', row.description, choices.windows1252);
        }
        if (!row.reference.empty())
            appendField(out, 'N', row.reference, choices.windows1252);
        out += "^\r\n";
    }
    if (!choices.windows1252)
        return out;
    // Every text is already reduced to Windows-1252 characters; the rest is ASCII.
    std::optional<std::string> bytes = ExportText::windows1252(out);
    if (!bytes)
        throwProblem(ProblemCode::exportRefused, "This statement could not be encoded in Windows-1252.");
    return std::move(*bytes);
}
