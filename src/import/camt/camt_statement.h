#pragma once

#include <string_view>
#include <vector>

#include "model/row_text.h"
#include "model/statement.h"

namespace CamtStatement {

// True when `text` is XML (its first character is "<") that declares a camt.052, camt.053 or
// camt.054 namespace within its first 8 KiB, at its root or inside a message wrapper.
bool looksLikeCamt(std::string_view text);

// The statements of an ISO 20022 camt.052, camt.053 or camt.054 document of any version, one
// per statement, report or notification that holds entries or balances, in document order.
// The text is read as UTF-8 whatever its declaration says. Throws OstrelError for XML that is
// unsafe or not well-formed, for an amount, date or indicator it cannot read exactly, and when
// no statement can be read. With `RowText::payeeAndPurpose` the counterparty (the creditor of
// money out, the debtor of money in) is each row's payee and stays out of its description.
std::vector<Statement> parse(std::string_view text, RowText rowText = RowText::standard);

}  // namespace CamtStatement
