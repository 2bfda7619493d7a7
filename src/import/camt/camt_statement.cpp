#include "import/camt/camt_statement.h"

#include "model/ostrel_error.h"

namespace CamtStatement {

bool looksLikeCamt(std::string_view text)
{
    return text.starts_with("<?xml") && text.substr(0, 4096).find("urn:iso:std:iso:20022:tech:xsd:camt.05") !=
                                            std::string_view::npos;
}

std::vector<Statement> parse(std::string_view)
{
    throwInvalid("The camt statement could not be read.");
}

}  // namespace CamtStatement
