#pragma once

#include "core/state/state.h"

#include <QObject>
#include <QPointer>

#include <memory>

#include <qcoro/qcorotask.h>

namespace dravik {

// Work that is started and not awaited. Every such task of the run goes through `start`,
// which keeps the rule for background failures: a 401 from the sync server signs the person
// out (as the sync controller does), every other failure is dropped. The session waits for
// the tasks still running before it disposes the container.
class BackgroundWork : public QObject {
    Q_OBJECT

public:
    explicit BackgroundWork(Ref ref);
    ~BackgroundWork() override;

    // `task` has already run up to its first wait; from there it counts as running.
    void start(QCoro::Task<> task);
    int running() const { return running_; }

signals:
    // The last running task has ended.
    void idle();

private:
    static QCoro::Task<> finish(QPointer<BackgroundWork> self, Ref ref, QCoro::Task<> task);

    Ref ref_;
    int running_ = 0;
};

extern const Provider<std::shared_ptr<BackgroundWork>> backgroundWorkProvider;

} // namespace dravik
