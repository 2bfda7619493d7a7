#pragma once

#include <string>

#include "export/export_format.h"
#include "model/statement.h"

// The statement's rows as the CSV that QuickBooks Online uploads: "Date,Description,Amount"
// (`fourColumns` false, one signed amount) or "Date,Description,Credit,Debit" (money in under
// Credit, money out under Debit, both without a sign). Dates in `form`, UTF-8 without a
// byte-order mark, CR LF after every line, descriptions quoted with the formula guard.
// Expects canonical ISO dates; never throws.
std::string renderOnlineCSV(const Statement &statement, bool fourColumns, DateForm form);
