#pragma once

#include <string>

#include "model/bank_row.h"
#include "model/reconciliation.h"
#include "model/statement.h"

// Pure review operations on a loaded statement. Each returns a new value and leaves the
// statement it reads unchanged.

// The 24 lowercase hexadecimal characters that identify `row` by its date, its amount and
// its description (case, white space and Unicode composition do not count). The reference
// takes no part. Never fails; the same row gives the same text on every run and machine.
std::string fingerprint(const BankRow &row);

// `statement` without later repeats: rows with a reference are dropped when an earlier row
// has the same date, amount and reference (`removeExact`); rows without a reference when an
// earlier one has the same fingerprint (`removeUnreferenced`). Kept rows stay in order; every
// other field is copied. Never fails.
Statement removeDuplicates(const Statement &statement, bool removeUnreferenced, bool removeExact);

// `statement` with the account and every description, reference replaced for sharing;
// dates, amounts, balances and warnings are kept. Never fails.
Statement redacted(const Statement &statement);

// The same for a statement the caller gives up, whose rows are reused instead of copied.
Statement redacted(Statement &&statement);

// Credit and debit totals, the closing balance the rows imply and its difference from the
// stated one. Throws OstrelError when a total or balance leaves the signed 64-bit range.
Reconciliation reconcile(const Statement &statement);
