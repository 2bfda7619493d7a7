#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/date_order.h"
#include "model/statement.h"
#include "platform/pdf_text_wire.h"

// The layout reading of a PDF statement: the words of its pages read as a table by their
// positions, where the text reading sees only lines.
namespace PDFLayout {

struct Reading {
    // One statement per account or card, each with its rows, balances and account.
    std::vector<Statement> statements;
    // For each statement, the running balance printed beside each row (nothing where a row
    // has none); empty for a statement without a balance column.
    std::vector<std::vector<std::optional<int64_t>>> rowBalances;
    // What the reading recognised, as the warning "Read leniently: ..." says it.
    std::string recognised;
};

// The statements in the pages' words. Rows and balances carry the signs the table gives them
// (debit and credit columns, marks, sections, a card statement's convention); rows are
// negated when `invert` is on. Throws OstrelError when no row can be read.
Reading read(const std::vector<PDFTextWire::PageWords> &pages, DateOrder dateOrder, bool invert);

}  // namespace PDFLayout
