#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What went wrong, as a value the program acts on: callers switch on `code`; `message` is the
// sentence the user reads and is never parsed.
enum class ProblemCode : uint8_t {
    unreadable,            // the file is not a statement its format's reader accepts
    readFailed,            // memory ran out or the like: the file's own failure all the same
    fileMissing,           // the file is gone
    fileNotRegular,        // not a regular file, or larger than the intake reads
    fileChanged,           // its size changed while it was read
    unsupportedExtension,  // no reader takes the file's extension
    unsupportedEncoding,   // the text is in no encoding the intake reads
    outOfRange,            // an amount or balance past what the arithmetic holds
    mappingInvalid,        // a column mapping that cannot apply to the file
    profileInvalid,        // a saved profile that cannot be read
    rangeInvalid,          // a date range that is not one
    combineRefused,        // statements of different accounts or currencies
    settingsInvalid,       // export settings that break a rule of the format
    exportRefused,         // any other refusal of the statement by the format
    saveFailed,            // the file could not be written
    digestUnavailable,     // the system's SHA-256 could not run
};

struct Problem {
    ProblemCode code = ProblemCode::unreadable;
    std::string message;
    // The line of the file it points to, from 1; 0 when it points to none.
    std::size_t line = 0;

    friend bool operator==(const Problem &, const Problem &) = default;
};
