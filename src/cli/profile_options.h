#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "cli/convert_arguments.h"
#include "import/csv/csv_profiles.h"

// The CSV profiles one run reads with: the file --profile names, else the saved ones unless
// --no-profiles or --strict turns them off.
struct RunProfiles {
    std::shared_ptr<const std::vector<CSVProfile>> saved;
    std::shared_ptr<const CSVProfile> forced;
};

// The run's profiles. Each saved profile file that cannot be read is named on `errors` and
// left out; a --profile file that cannot be read gives its message instead.
std::variant<RunProfiles, std::string> profilesFor(const ConvertRequest &request, std::ostream &errors);

// The export settings the options leave out, filled from those remembered for `account`;
// with --remember, the settings then in force are saved for it. Says on `errors` what it
// could not do.
void applyRememberedExport(ExportOptions &options, const std::string &account, std::ostream &errors);
