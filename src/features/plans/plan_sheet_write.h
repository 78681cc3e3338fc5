#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>

namespace dravik {

class Session;
class SyncScheduler;

// What the plan sheets share: the one write each of them makes. While it runs the sheet is
// busy; once written a sync is asked for and the sheet is closing (`saved`), so a second
// Enter or click does nothing; a refused write changes nothing (each is one transaction) and
// leaves the sheet open, without a message, for another try.
class PlanSheetWrite : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using QObject::QObject;

    bool busy() const { return busy_; }

signals:
    void busyChanged();
    // The write is done: the sheet closes.
    void saved();

protected:
    // No write running and none done.
    bool canWrite() const { return !busy_ && !done_; }
    // Busy at once, so a second Enter in the same turn is refused too; `task` then runs as
    // background work of `session`.
    void startWrite(Session& session, QCoro::Task<> task);

private:
    QCoro::Task<> write(std::shared_ptr<SyncScheduler> scheduler, QCoro::Task<> task);
    void setBusy(bool busy);

    bool busy_ = false;
    bool done_ = false;
};

} // namespace dravik
