#include "import/pdf/pdf_statement.h"

#include "model/ostrel_error.h"

namespace PDFStatement {

Statement parse(std::string_view, DateOrder, bool)
{
    throwInvalid("PDF statements cannot be read yet.");
}

Statement parseText(std::string_view, DateOrder, bool)
{
    throwInvalid("PDF statements cannot be read yet.");
}

}  // namespace PDFStatement
