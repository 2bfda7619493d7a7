#pragma once

#include <string_view>
#include <vector>

#include "model/statement.h"

namespace MT940Statement {

// The statements of an MT940 text, one per message; throws OstrelError when none can be read.
std::vector<Statement> parse(std::string_view text);

// The statements of an MT940 text in the forms real banks write beyond the standard ones
// (header lines before the first tag, short type codes, padded balances and the like), each
// form allowed named in a warning beginning "Read leniently: ". For a text that `parse`
// refuses; throws OstrelError when this reading fails too.
std::vector<Statement> parseLenient(std::string_view text);

}  // namespace MT940Statement
