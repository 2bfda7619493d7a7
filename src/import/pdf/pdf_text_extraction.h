#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdf_text_wire.h"

// The text layer of a PDF, page by page. It stays apart from the statement reader so that
// the PDF library, which reads untrusted bytes, can later run in a process of its own.
namespace PDFTextExtraction {

// The UTF-8 text of every page that has any, in page order, laid out so that a printed line
// (date, description, amounts) stays on one line. Pages that cannot be loaded or hold only
// white space are left out. Nothing when the bytes do not open as a PDF or it needs a
// password. Never throws.
std::optional<std::vector<std::string>> pageTexts(std::string_view bytes);

// The page texts as pageTexts gives them, and the size and upright and turned words of every
// page that loaded. Nothing as for pageTexts; then `locked`, when given, says whether the PDF
// opened but needs a password (rather than being damaged or no PDF). Never throws.
std::optional<PDFTextWire::Document> document(std::string_view bytes, bool *locked = nullptr);

}  // namespace PDFTextExtraction
