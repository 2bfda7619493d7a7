/*
 * Runs imports one at a time on an ImportRunner and hands their outcomes back to the owner's
 * thread. submit either starts a batch or queues it. start gives the runner two things: a job that
 * reads each file into a shared ImportOutcome, and a done callback that delivers that outcome.
 * m_number and a shared stop flag let cancel abandon a running job, because the job's late
 * progress and its result then carry a stale number and are dropped. A finished import does not
 * start the next waiting batch by itself; that happens only when startNext is called.
 */
#include "app/import_queue.h"

#include <system_error>

ImportQueue::ImportQueue(ImportRunner &runner, std::function<void()> changed,
                         std::function<void(ImportOutcome)> finished)
    : m_runner(runner), m_changed(std::move(changed)), m_finished(std::move(finished))
{
}

void ImportQueue::submit(ImportBatch batch)
{
    if (m_reading) {
        // Files that arrive during an import wait for it rather than being lost.
        m_waiting.push_back(std::move(batch));
        return;
    }
    start(std::move(batch));
}

bool ImportQueue::startNext()
{
    if (m_reading || m_waiting.empty())
        return false;
    ImportBatch next = std::move(m_waiting.front());
    m_waiting.pop_front();
    start(std::move(next));
    return true;
}

void ImportQueue::cancel()
{
    if (!m_reading)
        return;
    // The stop flag ends the job between files and also reaches loadStatements. Raising m_number
    // makes the job's queued progress and its done callback drop out, so a new import may start at
    // once while the old job is still running.
    m_stop->store(true);
    ++m_number;
    m_reading = false;
    m_progress.reset();
    m_waiting.clear();
}

void ImportQueue::start(ImportBatch batch)
{
    m_reading = true;
    m_progress.reset();
    // Each import gets a fresh number and its own stop flag. An earlier job keeps its own flag, so
    // cancelling this import never reaches that job's flag.
    const uint64_t number = ++m_number;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    m_stop = stop;
    auto outcome = std::make_shared<ImportOutcome>();
    outcome->files = std::move(batch.locations);
    outcome->replacing = std::move(batch.replacing);

    // The job gets copies of everything it reads and touches nothing here: progress comes
    // back through the runner, on the owner's thread.
    auto job = [this, number, stop, outcome, options = std::move(batch.options)] {
        const std::vector<std::filesystem::path> &files = outcome->files;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (stop->load())
                return;
            // position counts from 1: the first of three files posts 1 of 3.
            ImportProgress progress{files[i].filename().string(), i + 1, files.size()};
            m_runner.post([this, number, progress = std::move(progress)] {
                // Progress from a cancelled or superseded import is ignored on the owner's thread.
                if (number != m_number || !m_reading)
                    return;
                m_progress = progress;
                m_changed();
            });
            ReadOptions stoppable = options;
            stoppable.stop = stop.get();
            ImportResult result = loadStatements({files[i]}, stoppable);
            std::error_code ignored;
            // The canonical path is what lets a later import of the same file be recognised. When
            // canonicalising yields nothing, the path as given is kept.
            std::filesystem::path file = std::filesystem::weakly_canonical(files[i], ignored);
            if (file.empty())
                file = files[i];
            for (Statement &statement : result.statements)
                outcome->statements.push_back(
                    std::make_shared<const ImportedStatement>(std::move(statement), file));
            // The intake numbered the file 1 of 1; its place is i + 1 of the whole import.
            for (FileFailure &failure : result.errors) {
                failure.index = i + 1;
                outcome->failures.push_back(std::move(failure));
            }
        }
    };
    auto done = [this, number, outcome] {
        // A cancelled import's result is dropped.
        if (number != m_number || !m_reading)
            return;
        m_reading = false;
        m_progress.reset();
        m_finished(std::move(*outcome));
    };
    m_runner.run(std::move(job), std::move(done));
}
