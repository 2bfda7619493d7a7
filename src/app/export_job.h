#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/shown_statement.h"
#include "app/workbench_services.h"
#include "export/export_format.h"
#include "export/split_export.h"

// How an export ended, for callers that act on it rather than show the status line.
struct ExportOutcome {
    // `settingsInvalid` is the refusal of QBO settings that break a rule, which the window
    // marks on the form; `refused` is any other refusal of the statement or the destination.
    enum class Kind { written, refused, settingsInvalid, failed, cancelled };
    Kind kind = Kind::cancelled;
    std::string message;             // the refusal's sentence, or the status text of the other kinds
    std::filesystem::path location;  // where a written file went
    std::size_t rows = 0;            // the rows a written file holds
};

// One export: the shown statement and the settings of the moment it was asked for, so that
// later edits do not reach it.
struct ExportRequest {
    ShownStatement shown;
    ExportFormat format = ExportFormat::qboSGML;
    QBOSettings settings;
    ExportChoices choices;
    SplitLimit limit;
};

// The export's steps, each usable alone: the window renders on a worker while the user
// chooses where to save, the command line knows the place beforehand.
namespace ExportJob {

// The file's bytes, or its parts when split; or the refusal.
struct Rendered {
    std::vector<std::string> parts;
    std::optional<ExportOutcome> failure;
};

// Whether the checks a render makes before it writes anything would refuse `request`: the rows
// and their dates, the settings, the format's row limits. Reads the rows in place, so that
// the window can answer at once, before any dialog.
bool refusedBeforeRender(const ExportRequest &request);

// Renders `request`. Safe on any thread: it reads only the request.
Rendered render(const ExportRequest &request);

// Writes what was rendered at `location` (a split export as location-1, location-2, …, all or
// none) and says how it went; `home` is written as ~ in the status text.
ExportOutcome write(const Rendered &rendered, const std::filesystem::path &location, FileWriter &writer,
                    std::size_t rows, const std::filesystem::path &home);

// Both, at a place known beforehand.
ExportOutcome run(const ExportRequest &request, const std::filesystem::path &location, FileWriter &writer);

// "Exported 212 rows to ~/Clients/ing-2024-03.qbo.": `home` is written as ~.
std::string exportedText(std::size_t rows, const std::filesystem::path &location,
                         const std::filesystem::path &home);

}  // namespace ExportJob
