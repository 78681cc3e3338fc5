/*
 * Runs a sheet's single write as background work and reports back to the sheet if it is still
 * there. startWrite marks the sheet busy and hands the task to write, which awaits it and then
 * asks for a sync.
 */
#include "core/providers/sheet_write.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/providers/sync_scheduler.h"

#include <QPointer>

namespace dravik {

void SheetWrite::startWrite(QCoro::Task<> task)
{
    Q_ASSERT(canWrite());
    setBusy(true);
    // Read before the write is awaited, so the sync request needs no sheet.
    auto scheduler = session()->container().read(syncSchedulerProvider);
    session()->startBackground(write(std::move(scheduler), std::move(task)));
}

QCoro::Task<> SheetWrite::write(std::shared_ptr<SyncScheduler> scheduler, QCoro::Task<> task)
{
    QPointer<SheetWrite> self(this);
    try {
        co_await std::move(task);
    } catch (...) {
        if (self)
            self->setBusy(false);
        co_return;
    }
    scheduler->scheduleSync();
    if (self) {
        // Set before busy drops, so canWrite() stays false for whoever handles busyChanged.
        self->done_ = true;
        self->setBusy(false);
        emit self->saved();
    }
}

void SheetWrite::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    emit busyChanged();
}

} // namespace dravik
