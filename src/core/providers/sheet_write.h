#pragma once

#include "core/providers/session_view_model.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <memory>

namespace dravik {

class SyncScheduler;

// The one write an open sheet makes (a save or a delete), for the view models of the
// sheets to build on. While it runs the sheet is busy; once written a sync is asked for and
// the sheet is closing (`saved`, once), so a second Enter or click does nothing; a refused
// write changes nothing (each is one transaction) and leaves the sheet open, as it was, for
// another try.
class SheetWrite : public dravik::SessionViewModel {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using SessionViewModel::SessionViewModel;

    bool busy() const { return busy_; }

signals:
    void busyChanged();
    // The write is done: the sheet closes.
    void saved();

protected:
    // A session, no write running and none done.
    bool canWrite() const { return session() && !busy_ && !done_; }
    // Busy at once, so a second Enter in the same turn is refused too; `task` then runs as
    // background work of the session. Only when canWrite().
    void startWrite(QCoro::Task<> task);

private:
    QCoro::Task<> write(std::shared_ptr<SyncScheduler> scheduler, QCoro::Task<> task);
    void setBusy(bool busy);

    bool busy_ = false;
    bool done_ = false;
};

} // namespace dravik
