#pragma once

#include <string_view>
#include <vector>

#include "model/statement.h"

namespace MT940Statement {

// The statements of an MT940 text, one per message; throws OstrelError when none can be read.
std::vector<Statement> parse(std::string_view text);

}  // namespace MT940Statement
