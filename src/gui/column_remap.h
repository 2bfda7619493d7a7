#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "import/csv/csv_profiles.h"
#include "model/statement.h"

// Reading an imported CSV statement's file again with columns the user maps: whether the
// statement came from a CSV file, and the mapping it was read with, to start the dialog from.
namespace ColumnRemap {

// Whether `file`, whose first bytes are `start`, is read by the CSV reader: a CSV extension
// and a text that no other reader claims by its first characters.
bool readAsCSV(const std::filesystem::path &file, std::string_view start);

// The mapping `statement` was read from `bytes` with: the saved profile its first warning names,
// else the automatic readings' guess with the date order the statement proved (`dateOrder`,
// the import's choice, when it proved none) and inverted signs when `invert` was on.
// Nothing when the file gives no record at all.
std::optional<CSVMapping> mappingReadWith(const Statement &statement, std::string_view bytes,
                                          std::span<const CSVProfile> saved, DateOrder dateOrder,
                                          bool invert);

}  // namespace ColumnRemap
