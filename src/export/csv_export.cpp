/*
 * Renders a statement as CSV text in one of two layouts and guards text cells against being read
 * as spreadsheet formulas. renderCSV writes a header and then one CRLF-ended line per row: with
 * `xero`, date, signed amount, payee, description and reference; otherwise a byte order mark, then
 * date, description, debit, credit, net and reference. Every text cell goes through appendQuoted,
 * which quotes it, doubles inner quotes and prefixes an apostrophe when needsFormulaGuard finds a
 * formula start.
 */
#include "export/csv_export.h"

#include <array>

#include "export/export_text.h"
#include "values/ostrel_value.h"
#include "values/text.h"

namespace {

// Leading characters that make a spreadsheet read a cell as a formula, with their
// fullwidth forms.
constexpr std::array<std::string_view, 8> formulaStarts{"=",      "+",      "-",      "@",
                                                        "\uFF1D", "\uFF0B", "\uFF0D", "\uFF20"};

bool needsFormulaGuard(std::string_view text)
{
    // A leading tab or CRLF is guarded before trimming, since trimming would hide it.
    if (text.starts_with('\t') || text.starts_with("\r\n"))
        return true;
    const std::string_view content = OstrelText::trimmed(text);
    if (content.empty())
        return false;
    // Returns on the first sign that matches the bytes, so "=SUM(A1)" and "-5" are both guarded,
    // while a sign followed by a combining mark is not.
    for (std::string_view start : formulaStarts) {
        // A combining mark after the sign makes another character of it.
        if (content.starts_with(start))
            return ExportText::firstCharacter(content) == start;
    }
    return false;
}

void appendQuoted(std::string &out, std::string_view text)
{
    out += '"';
    if (needsFormulaGuard(text))
        out += '\'';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string quotedCSVField(std::string_view text)
{
    std::string field;
    // Three covers the two quotes and a possible apostrophe; doubled inner quotes can still grow
    // the string.
    field.reserve(text.size() + 3);
    appendQuoted(field, text);
    return field;
}

std::string renderCSV(const Statement &statement, bool xero)
{
    std::string out;
    out.reserve(64 + statement.rows.size() * 96);
    if (xero) {
        out += "Date,Amount,Payee,Description,Reference\r\n";
    } else {
        out += "\xEF\xBB\xBF";
        out += "Date,Description,Debit,Credit,Net,Reference\r\n";
    }
    for (const BankRow &row : statement.rows) {
        const std::string amount = OstrelValue::formatCents(row.cents);
        if (xero) {
            // Each '-' in the date becomes '/'.
            for (char c : row.date)
                out += c == '-' ? '/' : c;
            out += ',';
            out += amount;
            out += ',';
            if (!row.payee.empty())
                appendQuoted(out, row.payee);
            out += ',';
            appendQuoted(out, row.description);
            out += ',';
            // Only in this layout is the reference cut to its first 255 characters.
            appendQuoted(out, ExportText::firstCharacters(row.reference, 255));
        } else {
            out += row.date;
            out += ',';
            // The layout has no payee column, so the payee leads the description.
            if (row.payee.empty() || row.description.find(row.payee) != std::string::npos) {
                appendQuoted(out, row.description);
            } else {
                appendQuoted(out, row.payee + " - " + row.description);
            }
            out += ',';
            if (row.cents < 0)
                out.append(amount, 1);
            out += ',';
            if (row.cents >= 0)
                out += amount;
            out += ',';
            out += amount;
            out += ',';
            appendQuoted(out, row.reference);
        }
        out += "\r\n";
    }
    return out;
}
