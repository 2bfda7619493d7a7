#pragma once

#include <string_view>
#include <vector>

#include "model/statement.h"

namespace OFXStatement {

// True when `text` begins like an OFX file: the OFX 1 header "OFXHEADER:", or an XML
// declaration followed by the OFX 2 processing instruction "<?OFX".
bool looksLikeOFX(std::string_view text);

// The statements of an OFX, QFX or QBO file, one per bank or credit card statement; throws
// OstrelError when none can be read.
std::vector<Statement> parse(std::string_view text);

}  // namespace OFXStatement
