#include <cstdlib>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "cli/convert_arguments.h"
#include "cli/export_mode.h"
#include "cli/json_output.h"
#include "cli/large_pages.h"
#include "cli/profile_options.h"
#include "import/statement_intake.h"
#include "model/ostrel_error.h"
#include "platform/no_network.h"
#include "platform/sandbox.h"
#include "review/date_range.h"

int main(int argc, char **argv)
{
    // A crash must not leave the statements held in memory in a core file.
    OstrelPlatform::disableCoreDumps();
    // Statements never leave the machine: no socket but a local one from here on, and no run
    // at all where that cannot be enforced.
    if (!OstrelPlatform::forbidNetwork()) {
        std::cerr << "ostrel-convert: " << OstrelPlatform::networkFilterRefusal << '\n';
        return 1;
    }
    preferLargePagesForTheHeap();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const ParsedArguments parsed = parseConvertArguments(arguments);
    if (const auto *help = std::get_if<HelpRequest>(&parsed)) {
        std::cout << (help->exportMode ? exportUsage() : convertUsage() + '\n' + exportUsage());
        return 0;
    }
    if (const auto *error = std::get_if<UsageError>(&parsed)) {
        std::cerr << "ostrel-convert: " << error->message << "\n\n"
                  << (error->exportMode ? exportUsage() : convertUsage());
        return 2;
    }
    const auto &request = std::get<ConvertRequest>(parsed);
    if (request.exporting)
        return runExportCommand(request);
    const std::variant<RunProfiles, std::string> profiles = profilesFor(request, std::cerr);
    if (const auto *problem = std::get_if<std::string>(&profiles)) {
        std::cerr << "ostrel-convert: " << *problem << '\n';
        return 1;
    }
    ReadOptions options;
    options.profiles = std::get<RunProfiles>(profiles).saved;
    options.profile = std::get<RunProfiles>(profiles).forced;
    options.dateOrder = request.dateOrder;
    options.invert = request.invert;
    options.leniency = request.leniency;
    options.encoding = request.encoding;
    ImportResult result = loadStatements(request.files, options);
    if (!request.range.whole()) {
        for (Statement &statement : result.statements) {
            try {
                statement = withinRange(statement, request.range);
            } catch (const OstrelError &error) {
                // No balance of the range can be told: none is given, and the rows neither.
                statement.rows.clear();
                statement.opening.reset();
                statement.closing.reset();
                statement.warnings.push_back(error.what());
            }
        }
    }
    // Written as it is walked, never built whole: the document is larger than the statements.
    JSONStreamWriter json(stdout);
    writeImportResultJSON(json, result);
    json.raw("\n");
    const int status = !json.flush() ? 1 : result.errors.empty() ? 0 : 1;
    // The process ends here: exit leaves the statements to the system instead of freeing
    // their rows one by one.
    std::exit(status);
}
