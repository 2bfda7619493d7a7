#pragma once

#include <functional>

#include <QObject>
#include <QThreadPool>

#include "app/workbench_services.h"

// Runs each job on a one-thread pool of its own, one after another, and its completion (and
// every update a job posts) through the event loop of the thread that made the runner. A
// runner that goes waits for its running job; completions still queued then are dropped.
class QtWorkerRunner : public QObject, public BackgroundRunner {
    Q_OBJECT
public:
    explicit QtWorkerRunner(QObject *parent = nullptr);
    ~QtWorkerRunner() override;
    void run(std::function<void()> job, std::function<void()> done) override;
    void post(std::function<void()> update) override;

private:
    QThreadPool m_pool;
};

// The window's import runner: reads the files off the window's thread.
class QtImportRunner : public QtWorkerRunner {
    Q_OBJECT
public:
    using QtWorkerRunner::QtWorkerRunner;
};

// The window's export runner: renders a statement off the window's thread, apart from the
// imports, so an export never waits for a running import.
class QtExportRunner : public QtWorkerRunner {
    Q_OBJECT
public:
    using QtWorkerRunner::QtWorkerRunner;
};
