#include "import/bai2/bai2_statement.h"

#include "model/ostrel_error.h"

namespace BAI2Statement {

std::vector<Statement> parse(std::string_view)
{
    throwInvalid("BAI2 files cannot be read yet.");
}

}  // namespace BAI2Statement
