#pragma once

#include <string>

#include "import/statement_intake.h"

// The result of an import as one JSON document: statements with balances and amounts in
// integer cents (null when absent), then the error texts, all lists in their order.
std::string importResultJSON(const ImportResult &result);
