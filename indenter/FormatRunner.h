#pragma once

#include "FormatTask.h"

#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <memory>

class QThread;

// Runs one FormatTask at a time on a thread of its own, so that the editor's
// message loop goes on meanwhile; the outcome comes back on the runner's own
// thread, through its event loop. The JavaScript engine runs on that thread as
// well, in an engine of the run's own.
class FormatRunner : public QObject {
    Q_OBJECT

public:
    explicit FormatRunner(QObject *parent = nullptr);
    // Nothing of a run outlives the runner.
    ~FormatRunner() override;

    // False, and nothing started, while a run is on: runs are not queued.
    bool start(FormatTask task);
    // From start until finished() was emitted.
    bool isRunning() const { return worker != nullptr; }
    // Ends the run that is on; finished() still comes, with the outcome
    // cancelled unless the run was done already.
    void cancel();
    // Cancels the run that is on and waits for its thread; no finished() for it.
    void stop();
    qint64 elapsedMs() const { return isRunning() ? clock.elapsed() : 0; }

signals:
    void finished(const FormatOutcome &outcome);

private:
    void deliver(quint64 run, FormatOutcome outcome);
    void joinWorker();

    QThread *worker = nullptr;
    std::shared_ptr<std::atomic<bool>> cancelled;
    quint64 runNumber = 0;
    QElapsedTimer clock;
};
