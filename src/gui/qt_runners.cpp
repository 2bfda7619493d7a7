#include "gui/qt_runners.h"

#include <QFutureWatcher>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>

QtWorkerRunner::QtWorkerRunner(QObject *parent) : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
}

QtWorkerRunner::~QtWorkerRunner()
{
    // A running job finishes before the pool goes; its completion goes with the watcher.
    m_pool.waitForDone();
}

void QtWorkerRunner::run(std::function<void()> job, std::function<void()> done)
{
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this, [watcher, done = std::move(done)]() {
        watcher->deleteLater();
        done();
    });
    watcher->setFuture(QtConcurrent::run(&m_pool, std::move(job)));
}

void QtWorkerRunner::post(std::function<void()> update)
{
    // Queued to this object: safe from the worker, and dropped if the runner is gone first.
    QMetaObject::invokeMethod(this, std::move(update), Qt::QueuedConnection);
}
