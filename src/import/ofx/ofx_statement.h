#pragma once

#include <string_view>
#include <vector>

#include "model/row_text.h"
#include "model/statement.h"

namespace OFXStatement {

// True when `text` begins like an OFX file: the OFX 1 header "OFXHEADER:" (or only its line
// "DATA:OFXSGML"), the OFX 2 processing instruction "<?OFX", alone or after an XML
// declaration, or the root "<OFX>" of a file without a header.
bool looksLikeOFX(std::string_view text);

// The statements of an OFX, QFX or QBO file (OFX 1 SGML or OFX 2 XML), one per bank or credit
// card statement, each row dated by the day its posting date names. Throws OstrelError for a
// file without such a statement (an investment statement included), and for any transaction
// whose date or amount cannot be read exactly. With `RowText::payeeAndPurpose` NAME is each
// row's payee and MEMO its description (NAME again when there is no MEMO).
std::vector<Statement> parse(std::string_view text, RowText rowText = RowText::standard);

}  // namespace OFXStatement
