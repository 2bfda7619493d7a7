#include "import/mt940/mt940_statement.h"

#include "model/ostrel_error.h"

namespace MT940Statement {

std::vector<Statement> parse(std::string_view)
{
    throwInvalid("MT940 files cannot be read yet.");
}

}  // namespace MT940Statement
