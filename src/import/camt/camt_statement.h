#pragma once

#include <string_view>
#include <vector>

#include "model/statement.h"

namespace CamtStatement {

// True when `text` is an XML document whose root element lies in an ISO 20022 camt namespace.
bool looksLikeCamt(std::string_view text);

// The statements of an ISO 20022 camt.052, camt.053 or camt.054 document, one per report,
// statement or notification; throws OstrelError when none can be read.
std::vector<Statement> parse(std::string_view text);

}  // namespace CamtStatement
