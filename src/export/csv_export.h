#pragma once

#include <string>
#include <string_view>

#include "model/statement.h"

// The statement's rows as a CSV file: the Xero layout (`xero` true, no byte-order mark) or
// the Excel layout (byte-order mark, debit and credit columns). Returns UTF-8 bytes with
// CR LF after every line. Expects canonical ISO dates; never throws.
std::string renderCSV(const Statement &statement, bool xero);

// `text` as one double-quoted CSV field, with an apostrophe in front when a spreadsheet
// could read it as a formula. Inner double quotes are doubled; nothing is trimmed.
std::string quotedCSVField(std::string_view text);
