#pragma once

#include "cli/convert_arguments.h"

// The export mode of ostrel-convert: one import, then one statement exported exactly as the
// window would export it, by driving the same Workbench state.

// Runs the export `request` describes (its `exporting` is set) and gives the exit status: 0
// when the file was written, 1 when an import, a balance entry or the export failed (the
// message goes to standard error). After a written file, the exported statement's warnings go
// to standard error, one a line.
int runExportCommand(const ConvertRequest &request);
