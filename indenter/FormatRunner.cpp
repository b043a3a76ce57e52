#include "FormatRunner.h"

#include <QThread>

#include <utility>

FormatRunner::FormatRunner(QObject *parent) : QObject(parent) { }

FormatRunner::~FormatRunner()
{
    stop();
}

bool FormatRunner::start(FormatTask task)
{
    if (worker)
        return false;
    cancelled = std::make_shared<std::atomic<bool>>(false);
    task.cancelled = cancelled.get();
    const quint64 run = ++runNumber;
    clock.start();
    // The flag is held by the thread as well: stop() lets go of its own.
    worker = QThread::create([this, run, flag = cancelled, task = std::move(task)]() mutable {
        FormatOutcome outcome = FormatTasks::run(std::move(task));
        // Posted to the runner: dropped with it if it is gone meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this, run, outcome = std::move(outcome)]() mutable {
                deliver(run, std::move(outcome));
            },
            Qt::QueuedConnection);
    });
    worker->setObjectName(QStringLiteral("FormatRunner"));
    worker->start();
    return true;
}

void FormatRunner::cancel()
{
    if (cancelled)
        cancelled->store(true);
}

void FormatRunner::stop()
{
    if (!worker)
        return;
    cancel();
    joinWorker();
}

void FormatRunner::joinWorker()
{
    worker->wait();
    delete worker;
    worker = nullptr;
    cancelled.reset();
}

void FormatRunner::deliver(quint64 run, FormatOutcome outcome)
{
    // A run that stop() already let go of.
    if (run != runNumber || !worker)
        return;
    joinWorker();
    emit finished(outcome);
}
