#pragma once

#include <optional>
#include <string>
#include <string_view>

// The information to account owner (:86:) in the structured forms banks write, read into the
// counterparty's name and a description a bookkeeper reads:
// - German subfields: a three-digit business code, then ?00 the posting text, ?20 to ?29 and
//   ?60 to ?63 the purpose, ?32 and ?33 the name;
// - SEPA purpose markers (EREF+, MREF+, SVWZ+ and the like), in German subfields or alone;
// - Dutch keywords: /TRTP/ the transaction type, /NAME/ (also under /ORDP/ and /BENM/) or the
//   third field of /CNTP/ the name, /REMI/ the remittance information.
namespace MT940Narrative {

struct Reading {
    std::string payee;        // empty when the text names no counterparty
    std::string description;  // the posting type and the purpose, joined with " - "
};

// Nothing when `text`, the narrative with its lines joined, is in none of these forms or
// they give no description.
std::optional<Reading> read(std::string_view text);

// Appends a continuation line of the narrative to `joined` as the structured forms need it:
// directly where the previous line was cut at the line width or the line begins a German
// subfield, else after one space. `previousLineLength` counts the characters of the previous
// line with its tag; `indented` says whether the new line began with white space.
void appendLine(std::string &joined, std::string_view line, size_t previousLineLength, bool indented);

}  // namespace MT940Narrative
