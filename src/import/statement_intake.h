#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/date_order.h"
#include "model/statement.h"

// The extensions the intake accepts, compared in lower case.
inline constexpr std::string_view supportedExtensions[] = {
    "csv", "tsv", "txt", "mt940", "sta", "bai", "bai2", "pdf", "xml", "camt", "053", "ofx", "qfx", "qbo"};
inline constexpr std::uintmax_t maxStatementFileSize = 33'554'432;

struct ImportResult {
    std::vector<Statement> statements;  // in the order of the files, then of each reader
    std::vector<std::string> errors;    // "File N: message", one per failed file
};

// The text of a statement file as the text readers get it: UTF-8, else Windows-1252, without
// white space, line breaks and byte-order marks at both ends. Nothing when neither encoding
// fits. Takes the bytes over when it gives a text (UTF-8 is not copied), and leaves them as
// they were when it gives nothing, for a second try.
std::optional<std::string> decodedStatementText(std::string &&bytes);

// Whether a file that the standard reading refuses may be read past the standard forms. A
// file the standard reading accepts gives the same statements either way; a lenient reading
// says what it allowed in warnings that begin "Read leniently: ".
enum class Leniency { strict, lenient };

// Reads each file, chooses its reader and collects the statements. Never throws: every
// failure becomes one error text, and the other files go on.
ImportResult loadStatements(const std::vector<std::filesystem::path> &locations, DateOrder dateOrder,
                            bool invert, Leniency leniency = Leniency::lenient);
