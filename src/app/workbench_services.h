#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/statement_intake.h"

// What the Workbench needs from the platform, as small interfaces: the window supplies the
// toolkit's versions, tests and the command line supply their own.

// Runs one import. `run` must call `loadStatements(locations, dateOrder, invert)` and hand
// its result to `done` on the thread that owns the Workbench.
class ImportRunner {
public:
    virtual ~ImportRunner() = default;
    virtual void run(std::vector<std::filesystem::path> locations, DateOrder dateOrder, bool invert,
                     std::function<void(ImportResult)> done) = 0;
};

// Reads the files in place and calls `done` before returning; for the command line.
class SynchronousImportRunner : public ImportRunner {
public:
    void run(std::vector<std::filesystem::path> locations, DateOrder dateOrder, bool invert,
             std::function<void(ImportResult)> done) override;
};

// The modal save dialog: offers `suggestedName` and, when the toolkit knows it, accepts only
// names ending in `extension`. Gives nothing when the user cancels.
class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    virtual std::optional<std::filesystem::path> chooseLocation(const std::string &suggestedName,
                                                                std::string_view extension) = 0;
};

// Writes bytes atomically: the target is afterwards either the complete new file or untouched.
// Reports a failure by throwing an error that is not an OstrelError.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    virtual void write(const std::filesystem::path &location, const std::string &bytes) = 0;
};

// The same guarantee without a toolkit: OstrelPlatform::replaceFile (a private temporary
// file beside the target, every write checked, flushed to disk and renamed over it).
class AtomicFileWriter : public FileWriter {
public:
    void write(const std::filesystem::path &location, const std::string &bytes) override;
};
