#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/date_order.h"
#include "model/statement.h"
#include "platform/pdf_text_wire.h"

namespace PDFStatement {

// The statement printed in a PDF's text layer, read from the text of its pages with ligatures
// spelled out and column gaps as one space. Throws OstrelError when it cannot be read.
Statement parse(std::string_view bytes, DateOrder dateOrder, bool invert);

// The statement in the page texts of a PDF as extraction gives them; what parse does once the
// helper has answered. Throws OstrelError as parse does.
Statement parsePages(const std::vector<std::string> &pages, DateOrder dateOrder, bool invert);

// The statements of a PDF as the import reads them. Strict: the one statement parse gives.
// Otherwise the text reading first; where it refuses the file or its result is in doubt
// (money-in and money-out columns, an amount with a credit or debit mark it did not read,
// rows that do not reach the printed closing balance), the layout reading of the words, whose
// statements replace the text reading's when it finds rows. Every statement of the default
// reading says whether its rows agree with its printed balances. Throws OstrelError.
std::vector<Statement> read(std::string_view bytes, DateOrder dateOrder, bool invert, bool lenient);

// read on what the helper gave back, without the helper: for tests and fuzzing.
std::vector<Statement> readDocument(const PDFTextWire::Document &document, DateOrder dateOrder, bool invert,
                                    bool lenient);

// The statement in text extracted from a PDF (page texts joined with LF): account, balances,
// one row per date, description and amount line, and a warning per date line it cannot read.
// Throws OstrelError for text without rows or with separate debit and credit columns.
Statement parseText(std::string_view text, DateOrder dateOrder, bool invert);

}  // namespace PDFStatement
