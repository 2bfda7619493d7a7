#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "import/csv/csv_tables.h"

// The words of a statement table's header, of its totals and of its balance lines, in the
// languages of the CSV tables. Both PDF readings use them.
namespace PDFTableWords {

// Text as the tables' keys are written: lower case, the accents of Latin letters removed
// (Débit is debit, ß is ss), every run of other characters one space, no space at either end.
// Cheaper than the CSV reader's folding, which the layout reading would call on every word.
std::string fold(std::string_view text);

// The column kind a header phrase names ("Date", "Débit", "Money out", "Withdrawal Amt."),
// compared folded as the CSV keys are; nothing for other text.
std::optional<CSVTables::ColumnKind> columnKind(std::string_view folded);

// True when the line names a date column, a money-out column and a money-in column: a
// statement table with separate debit and credit columns, in any language of the tables.
bool namesDebitAndCreditColumns(std::string_view line);

// True when the line names a date column and a money-out or a money-in column ("Money in"):
// signs that a column, not the figure, carries.
bool namesMoneyColumn(std::string_view line);

// A folded line that totals or summarises the table ("Total", "Summe", "Sous-total") and so
// ends it.
bool isTotalLine(std::string_view folded);

// How a folded line names a balance: opening ("Previous balance", "Alter Kontostand"),
// closing ("New balance", "Neuer Kontostand"), either by its place ("Solde créditeur au"),
// or none.
enum class BalanceLabel { none, opening, closing, either };
BalanceLabel balanceLabel(std::string_view folded);

// How a folded cell of a summary grid names a balance, by the whole of its text ("Alter
// Saldo", "Total Dues"): opening, closing or none. Labels that need a date or that also end a
// table are none.
BalanceLabel cellBalanceLabel(std::string_view folded);

// A folded line that heads a section of money in or of money out ("Deposits and other
// credits", "Other debits"): +1, -1, or 0 for any other line.
int sectionSign(std::string_view folded);

}  // namespace PDFTableWords
