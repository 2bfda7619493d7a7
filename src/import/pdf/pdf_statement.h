#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/date_order.h"
#include "model/statement.h"

namespace PDFStatement {

// The statement printed in a PDF's text layer, read from the text of its pages with ligatures
// spelled out and column gaps as one space. Throws OstrelError when it cannot be read.
Statement parse(std::string_view bytes, DateOrder dateOrder, bool invert);

// The statement in the page texts of a PDF as extraction gives them; what parse does once the
// helper has answered. Throws OstrelError as parse does.
Statement parsePages(const std::vector<std::string> &pages, DateOrder dateOrder, bool invert);

// The statement in text extracted from a PDF (page texts joined with LF): account, balances,
// one row per date, description and amount line, and a warning per date line it cannot read.
// Throws OstrelError for text without rows or with separate debit and credit columns.
Statement parseText(std::string_view text, DateOrder dateOrder, bool invert);

}  // namespace PDFStatement
