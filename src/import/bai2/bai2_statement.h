#pragma once

#include <string_view>
#include <vector>

#include "model/statement.h"

namespace BAI2Statement {

// The statements of a BAI2 file, one per account; throws OstrelError when it cannot be read.
std::vector<Statement> parse(std::string_view text);

}  // namespace BAI2Statement
