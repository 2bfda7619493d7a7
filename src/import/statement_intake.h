#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/date_order.h"
#include "model/problem.h"
#include "model/statement.h"

struct CSVProfile;

inline constexpr std::uintmax_t maxStatementFileSize = 33'554'432;

// A file an import could not read: its place among the import's files (from 1), the file,
// and the reader's sentence.
struct FileFailure {
    std::size_t index = 0;
    std::filesystem::path file;
    Problem problem;

    friend bool operator==(const FileFailure &, const FileFailure &) = default;
};

// "File 2: message": how the status line, the command line and the export mode name a failure.
std::string failureText(const FileFailure &failure);

struct ImportResult {
    std::vector<Statement> statements;  // in the order of the files, then of each reader
    std::vector<FileFailure> errors;    // one per failed file, in the order of the files
};

// Whether a file that the standard reading refuses may be read past the standard forms. A
// file the standard reading accepts gives the same statements either way; a lenient reading
// says what it allowed in warnings that begin "Read leniently: ".
enum class Leniency { strict, lenient };

// What every reader is handed besides the file.
struct ReadOptions {
    DateOrder dateOrder = DateOrder::monthFirst;  // numeric CSV and PDF dates
    bool invert = false;                          // single signed CSV and PDF amounts change sign
    Leniency leniency = Leniency::lenient;
    std::string encoding;  // text files are read in this encoding (an ICU name) when it is set
    // Once set, the reading ends as soon as the reader next looks (see ReadingStop).
    const std::atomic<bool> *stop = nullptr;
    // The default reading reads a CSV file that one of these recognises with it, before any
    // automatic reading; `profile`, when set, reads every CSV file instead.
    std::shared_ptr<const std::vector<CSVProfile>> profiles;
    std::shared_ptr<const CSVProfile> profile;
};

// One input format. The intake tries the readers in table order: the first whose extension
// the file has or whose `sniff` knows the text's first characters reads it.
struct StatementReader {
    std::string_view name;                         // as the user knows the format
    std::span<const std::string_view> extensions;  // lower case
    // Other extensions banks give this format: not accepted as such, but the default reading
    // reads such a file by its content, so the file picker offers them.
    std::span<const std::string_view> otherExtensions;
    bool takesBytes;                       // handed the file's bytes undecoded, and chosen by extension only
    bool signsFollowInvert;                // its amounts are signed as written, so Invert may be needed
    bool (*sniff)(std::string_view text);  // null: never chosen by content
    // The statements of the text (or bytes); throws OstrelError.
    std::vector<Statement> (*read)(std::string_view input, const ReadOptions &options);
    // The lenient reading of what `read` refused, null where there is none; throws OstrelError.
    std::vector<Statement> (*readLeniently)(std::string_view input, const ReadOptions &options);
};

// Every reader, in the order the intake tries them; the last, CSV, takes the texts that no
// other reader claims.
std::span<const StatementReader> statementReaders();

// The extensions the intake accepts, compared in lower case: those of every reader.
std::span<const std::string_view> supportedExtensions();

// The text of a statement file as the text readers get it: UTF-8, else Windows-1252, without
// white space, line breaks and byte-order marks at both ends. Nothing when neither encoding
// fits. Takes the bytes over when it gives a text (UTF-8 is not copied), and leaves them as
// they were when it gives nothing, for a second try.
std::optional<std::string> decodedStatementText(std::string &&bytes);

// The default reading's note on a statement of more than a couple of amounts that all have one
// sign, pointing to Invert (card exports often write purchases as positive amounts); nothing
// for any other statement. `invert` is whether the statement was read inverted.
std::optional<std::string> oneSignWarning(const Statement &statement, bool invert);

// Reads each file, chooses its reader and collects the statements. Never throws: every
// failure becomes one error text, and the other files go on.
ImportResult loadStatements(const std::vector<std::filesystem::path> &locations, const ReadOptions &options);
ImportResult loadStatements(const std::vector<std::filesystem::path> &locations, DateOrder dateOrder,
                            bool invert, Leniency leniency = Leniency::lenient);
