#include "import/ofx/ofx_statement.h"

#include "model/ostrel_error.h"

namespace OFXStatement {

bool looksLikeOFX(std::string_view text)
{
    if (text.starts_with("OFXHEADER:"))
        return true;
    return text.starts_with("<?xml") && text.substr(0, 512).find("<?OFX") != std::string_view::npos;
}

std::vector<Statement> parse(std::string_view)
{
    throwInvalid("The OFX file could not be read.");
}

}  // namespace OFXStatement
