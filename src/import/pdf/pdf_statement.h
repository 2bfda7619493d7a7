#pragma once

#include <string_view>

#include "model/date_order.h"
#include "model/statement.h"

namespace PDFStatement {

// The statement printed in a PDF's text layer; throws OstrelError when it cannot be read.
Statement parse(std::string_view bytes, DateOrder dateOrder, bool invert);

// The statement in text extracted from a PDF (page texts joined with LF).
Statement parseText(std::string_view text, DateOrder dateOrder, bool invert);

}  // namespace PDFStatement
