/*
 * Writes a statement's rows as the CSV an online bank upload reads, one line per row: the date,
 * the description led by the payee when it lacks it, then either one signed amount or a credit and
 * a debit column.
 */
#include "export/online_csv_export.h"

#include "export/csv_export.h"
#include "values/ostrel_value.h"

std::string renderOnlineCSV(const Statement &statement, bool fourColumns, DateForm form)
{
    std::string out;
    out.reserve(64 + statement.rows.size() * 64);
    out += fourColumns ? "Date,Description,Credit,Debit\r\n" : "Date,Description,Amount\r\n";
    std::string description;
    for (const BankRow &row : statement.rows) {
        appendDate(out, row.date, form);
        out += ',';
        // Three or four columns leave no room for the payee: it leads the description.
        if (row.payee.empty() || row.description.find(row.payee) != std::string::npos) {
            out += quotedCSVField(row.description);
        } else {
            description = row.payee;
            description += " - ";
            description += row.description;
            out += quotedCSVField(description);
        }
        out += ',';
        const std::string amount = OstrelValue::formatCents(row.cents);
        if (!fourColumns) {
            out += amount;
        } else if (row.cents < 0) {
            out += ',';
            // The first character of the amount is dropped, the minus sign of money out, so
            // "-12.50" becomes ",12.50": an empty Credit, then an unsigned Debit.
            out.append(amount, 1);
        } else {
            out += amount;
            out += ',';
        }
        out += "\r\n";
    }
    return out;
}
