#pragma once

#include <string>
#include <vector>

// The export mode of ostrel-convert: one import, then one statement exported exactly as the
// window would export it, by driving the same Workbench state.

// True when the arguments ask for an export (a --to option before any "--").
bool isExportCommand(const std::vector<std::string> &arguments);

// Runs the export the arguments describe and gives the exit status: 0 when the file was
// written, 1 when an import, a balance entry or the export failed (the message goes to
// standard error), 2 for a command line that cannot be run.
int runExportCommand(const std::vector<std::string> &arguments);

// The text that --help prints about the export mode.
std::string exportUsage();
