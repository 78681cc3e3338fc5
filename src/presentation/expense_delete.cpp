#include "presentation/expense_delete.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/providers/sync_scheduler.h"
#include "core/providers/undo_history.h"

#include <memory>

namespace dravik {

namespace {

QCoro::Task<> softDelete(
    std::shared_ptr<UndoHistory> history, QString id, std::function<void()> onFailed)
{
    try {
        // Named, not a temporary inside co_await: GCC destroys those twice.
        QCoro::Task<> write = history->deleteExpense(id);
        co_await std::move(write);
    } catch (...) {
        // The feed shows no message; the row stays, so its tile comes back.
        if (onFailed)
            onFailed();
    }
}

} // namespace

void deleteExpenseFromFeed(Session& session, const QString& id, std::function<void()> onFailed)
{
    ProviderContainer& c = session.container();
    auto history = c.read(undoHistoryProvider);
    auto scheduler = c.read(syncSchedulerProvider);
    session.startBackground(softDelete(std::move(history), id, std::move(onFailed)));
    scheduler->scheduleSync();
}

} // namespace dravik
