#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shown_statement.h"
#include "app/workbench_services.h"
#include "import/statement_intake.h"

// The file being read by the running import: its name and its place among the import's files.
struct ImportProgress {
    std::string fileName;
    std::size_t position = 0;  // from 1
    std::size_t count = 0;

    friend bool operator==(const ImportProgress &, const ImportProgress &) = default;
};

// Files to read together, with the options of the moment they arrived.
struct ImportBatch {
    std::vector<std::filesystem::path> locations;
    ReadOptions options;
    // The open statement whose file is read again, to be replaced by what is read; null for
    // an import that adds.
    std::shared_ptr<const ImportedStatement> replacing;
};

// What one import read: its statements with their digests worked out, and the failed files
// numbered across the whole import.
struct ImportOutcome {
    std::vector<std::filesystem::path> files;
    std::shared_ptr<const ImportedStatement> replacing;  // as the batch said
    std::vector<std::shared_ptr<const ImportedStatement>> statements;
    std::vector<FileFailure> failures;
};

// The imports of one window: one reads at a time on the runner, later ones wait for it, and
// cancel() ends the running one and forgets those waiting. Used by one thread, the runner's
// owner; the reading itself touches nothing here.
class ImportQueue {
public:
    // `changed` follows every change of reading(), progress() and waiting(); `finished` gets
    // each import that ended without being cancelled, after reading() turned false.
    ImportQueue(ImportRunner &runner, std::function<void()> changed,
                std::function<void(ImportOutcome)> finished);

    // Starts `batch`, or keeps it until the running import ends.
    void submit(ImportBatch batch);
    // Starts the oldest waiting batch, if any and nothing reads; gives whether it did.
    bool startNext();
    // Stops the running import at once (its result is dropped) and forgets the waiting ones.
    void cancel();

    bool reading() const { return m_reading; }
    const std::optional<ImportProgress> &progress() const { return m_progress; }
    std::size_t waiting() const { return m_waiting.size(); }

private:
    void start(ImportBatch batch);

    ImportRunner &m_runner;
    std::function<void()> m_changed;
    std::function<void(ImportOutcome)> m_finished;
    bool m_reading = false;
    // The running import's number: a finished one whose number is past is dropped.
    uint64_t m_number = 0;
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::deque<ImportBatch> m_waiting;
    std::optional<ImportProgress> m_progress;
};
