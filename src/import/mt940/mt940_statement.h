#pragma once

#include <string_view>
#include <vector>

#include "model/row_text.h"
#include "model/statement.h"

namespace MT940Statement {

// The statements of an MT940 text, one per message; throws OstrelError when none can be read.
// With `RowText::payeeAndPurpose` each row whose narrative is in a structured form gets the
// counterparty as its payee and a readable description in place of the codes.
std::vector<Statement> parse(std::string_view text, RowText rowText = RowText::standard);

// The statements of an MT940 text in the forms real banks write beyond the standard ones
// (header lines before the first tag, short type codes, padded balances and the like), each
// form allowed named in a warning beginning "Read leniently: ". For a text that `parse`
// refuses; throws OstrelError when this reading fails too.
std::vector<Statement> parseLenient(std::string_view text, RowText rowText = RowText::standard);

}  // namespace MT940Statement
