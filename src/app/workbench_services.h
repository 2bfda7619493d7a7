#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the Workbench needs from the platform, as small interfaces: the window supplies the
// toolkit's versions, tests and the command line supply their own.

// Chooses the thread of long work (an import, the rendering of an export) and nothing more:
// what the work is, the Workbench says. The window runs it on a worker thread, the command
// line and the tests in place.
class BackgroundRunner {
public:
    virtual ~BackgroundRunner() = default;
    // Runs `job`, then `done` on the thread that owns the Workbench. `job` may run on another
    // thread: it touches no Workbench state, only what it was handed.
    virtual void run(std::function<void()> job, std::function<void()> done) = 0;
    // Runs `update` on the thread that owns the Workbench, soon; may be called from a job.
    virtual void post(std::function<void()> update) = 0;
};

using ImportRunner = BackgroundRunner;
using ExportRunner = BackgroundRunner;

// Runs every job in place, before run() returns; for the command line and the tests.
class SynchronousRunner : public BackgroundRunner {
public:
    void run(std::function<void()> job, std::function<void()> done) override;
    void post(std::function<void()> update) override { update(); }
};

// The modal save dialog: offers `suggestedName` and, when the toolkit knows it, accepts only
// names ending in `extension`. A suggestion with a folder part opens in that folder. Gives
// nothing when the user cancels.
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
    // A split export writes every part under a temporary name first and then moves them into
    // place, so that a failure part way leaves no part behind and no earlier file changed.
    // Both throw, as write does, on failure.
    virtual void move(const std::filesystem::path &from, const std::filesystem::path &to)
    {
        std::filesystem::rename(from, to);
    }
    virtual void remove(const std::filesystem::path &location) { std::filesystem::remove(location); }
};

// The same guarantee without a toolkit: OstrelPlatform::replaceFile (a private temporary
// file beside the target, every write checked, flushed to disk and renamed over it).
class AtomicFileWriter : public FileWriter {
public:
    void write(const std::filesystem::path &location, const std::string &bytes) override;
};
