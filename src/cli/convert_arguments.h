#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "import/statement_intake.h"
#include "model/date_order.h"

// What one run of ostrel-convert was asked to do.
struct ImportRequest {
    std::vector<std::filesystem::path> files;
    DateOrder dateOrder = DateOrder::monthFirst;
    bool invert = false;
    Leniency leniency = Leniency::lenient;
};

struct HelpRequest {};

// A command line that cannot be run; `message` says why.
struct UsageError {
    std::string message;
};

using ConvertRequest = std::variant<ImportRequest, HelpRequest, UsageError>;

// The request of the arguments after the program name. "--" ends the options, so that a
// file whose name begins with "-" can be given.
ConvertRequest parseConvertArguments(const std::vector<std::string> &arguments);

// The text that --help prints.
std::string convertUsage();
