#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "export/export_format.h"
#include "model/statement.h"

// Turns a statement into the bytes of an export file after the checks every format and the
// chosen format need.
namespace StatementExport {

// The complete file contents for `format`. `settings` are needed by the two QuickBooks
// formats and ignored by the CSV formats. Throws OstrelError with the sentence to show when
// a row date is not canonical ISO, settings are missing or invalid, a Xero limit is broken
// or the SGML text cannot be encoded; nothing is returned then.
// `digests`, when not empty, holds the fingerprint digest of every row (see renderOFX).
// `choices` holds the date form and encoding of the formats that offer them; QIF takes the
// account type from `settings` when they are given.
std::string render(const Statement &statement, ExportFormat format,
                   const std::optional<QBOSettings> &settings,
                   std::span<const std::array<unsigned char, 12>> digests = {},
                   const ExportChoices &choices = {}, std::span<const std::string> fitids = {});

// The checks every format makes before it is written: at least one row, every date canonical
// ISO. Throws the date message otherwise.
void checkRows(const Statement &statement);

}  // namespace StatementExport
