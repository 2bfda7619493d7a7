#pragma once

#include <string>

#include "export/export_format.h"
#include "model/statement.h"

// The statement as a Quicken Interchange Format file: "!Type:Bank", or "!Type:CCard" when
// `creditCard`, then one record per row: D (the date in `choices.dateForm`), T (the signed
// amount), P (the payee, or the description when there is none), M (the description, when a
// payee took P), N (the reference, when there is one) and "^". Texts are one line each, white
// space collapsed. UTF-8, or Windows-1252 with `choices.windows1252`, where characters the
// code page lacks are written as their unaccented letters or "?", as in OFX SGML.
// Lines end in CR LF. Expects canonical ISO dates. Throws OstrelError only as a last guard,
// when the Windows-1252 text cannot be encoded.
std::string renderQIF(const Statement &statement, bool creditCard, const ExportChoices &choices);
