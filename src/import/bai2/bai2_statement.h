#pragma once

#include <string_view>
#include <vector>

#include "model/statement.h"

namespace BAI2Statement {

// The statements of a BAI2 file, one per account; throws OstrelError when it cannot be read.
std::vector<Statement> parse(std::string_view text);

// The statements of a BAI2 file in the forms real banks write beyond the standard ones, each
// form allowed named in a warning beginning "Read leniently: ". For a text that `parse`
// refuses; throws OstrelError when this reading fails too.
std::vector<Statement> parseLenient(std::string_view text);

}  // namespace BAI2Statement
