/*
 * Works out whether an imported file went through the CSV reader and which column mapping to
 * reopen it with. readAsCSV checks the file's extension against the last registered reader's list,
 * then makes sure no earlier text reader's sniff claims the trimmed start. mappingReadWith prefers
 * a saved profile whose name equals the statement's profile. Failing that, it guesses again from
 * the bytes and lays the proved date order and the sign choice over the guess.
 */
#include "gui/column_remap.h"

#include <algorithm>
#include <string>

#include "import/statement_intake.h"
#include "model/ostrel_error.h"
#include "values/text.h"

namespace ColumnRemap {

bool readAsCSV(const std::filesystem::path &file, std::string_view start)
{
    const std::span<const StatementReader> readers = statementReaders();
    // The CSV reader is taken as the last entry of the reader list; every reader before it is a
    // rival that may claim the text.
    const StatementReader &csv = readers.back();
    std::string extension = file.extension().string();
    // Drops the leading dot and lowercases, so "Export.CSV" becomes "csv" for the lookup; a file
    // with no extension gives an empty string.
    if (!extension.empty())
        extension.erase(0, 1);
    std::ranges::transform(extension, extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::ranges::find(csv.extensions, extension) == csv.extensions.end())
        return false;
    start = OstrelText::trimmedWithByteOrderMarks(start);
    // Readers that take raw bytes are passed over here; only text readers with a sniff function
    // can claim the file away from CSV.
    return std::ranges::none_of(readers.first(readers.size() - 1), [start](const StatementReader &reader) {
        return !reader.takesBytes && reader.sniff && reader.sniff(start);
    });
}

std::optional<CSVMapping> mappingReadWith(const Statement &statement, std::string_view bytes,
                                          std::span<const CSVProfile> saved, DateOrder dateOrder, bool invert)
{
    if (!statement.profile.empty()) {
        for (const CSVProfile &profile : saved) {
            if (profile.name == statement.profile)
                return profile.mapping;
        }
    }
    std::optional<CSVMapping> guessed;
    try {
        guessed = CSVStatement::guessedMapping(CSVStatement::decodedForMapping(bytes, ""));
    } catch (const OstrelError &) {
        return std::nullopt;
    }
    if (!guessed)
        return std::nullopt;
    // The statement's proved order wins over the import's choice. A year-first guess is never
    // overridden, and automatic leaves the guess as it is.
    const std::optional<DateOrder> order = statement.dateOrder ? statement.dateOrder : dateOrder;
    if (guessed->dateOrder != CSVDateOrder::yearFirst && order && *order != DateOrder::automatic)
        guessed->dateOrder =
            *order == DateOrder::dayFirst ? CSVDateOrder::dayFirst : CSVDateOrder::monthFirst;
    if (invert)
        guessed->sign = CSVSign::inverted;
    return guessed;
}

}  // namespace ColumnRemap
