#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "export/export_format.h"
#include "export/split_export.h"
#include "import/statement_intake.h"
#include "model/date_order.h"
#include "review/date_range.h"

// What the export mode adds to an import: the statement to export and the window's entries.
struct ExportOptions {
    ExportFormat format = ExportFormat::qboSGML;
    std::string output;
    long long statement = 1;
    std::optional<std::string> opening;
    std::optional<std::string> closing;
    bool keepRepeated = false;
    bool removeUnreferenced = false;
    bool redact = false;
    std::optional<std::string> accountID;
    std::optional<std::string> bankID;
    std::optional<std::string> currency;
    std::optional<std::string> intuBid;
    std::optional<std::string> institution;
    std::optional<BankAccountType> accountType;
    DateForm dateForm = DateForm::monthFirst;
    bool windows1252 = false;
    bool merge = false;
    SplitLimit split;
    // --remember: the settings used are saved for the statement's account.
    bool remember = false;
};

// What one run of ostrel-convert was asked to do: an import, and an export after it when
// `exporting` is set.
struct ConvertRequest {
    std::vector<std::filesystem::path> files;
    DateOrder dateOrder = DateOrder::automatic;  // month first under --strict unless given
    bool invert = false;
    Leniency leniency = Leniency::lenient;
    DateRange range;                // --since and --until
    std::string encoding;           // --encoding: the text files' encoding, as ICU names it; empty to detect
    std::filesystem::path profile;  // --profile: every CSV file is read with this profile file
    bool noProfiles = false;        // --no-profiles: the saved profiles are not read
    std::optional<ExportOptions> exporting;
};

// --help; `exportMode` when it was asked with --to, which shows the export text alone.
struct HelpRequest {
    bool exportMode = false;
};

// A command line that cannot be run; `message` says why, and `exportMode` which usage text
// goes with it.
struct UsageError {
    std::string message;
    bool exportMode = false;
};

using ParsedArguments = std::variant<ConvertRequest, HelpRequest, UsageError>;

// True when the arguments ask for an export (a --to option before any "--").
bool isExportCommand(const std::vector<std::string> &arguments);

// The request of the arguments after the program name. "--" ends the options, so that a
// file whose name begins with "-" can be given. In the export mode, options that take a
// value accept "--name VALUE" and "--name=VALUE", and --help anywhere before "--" wins.
ParsedArguments parseConvertArguments(const std::vector<std::string> &arguments);

// The text that --help prints about the import mode.
std::string convertUsage();

// The text that --help prints about the export mode.
std::string exportUsage();
