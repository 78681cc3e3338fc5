#include "presentation/plan_actions.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/providers/sync_scheduler.h"
#include "core/providers/undo_history.h"

namespace dravik {

namespace {

QCoro::Task<> softDelete(std::shared_ptr<UndoHistory> history, QString id)
{
    try {
        // Named, not a temporary inside co_await: GCC destroys those twice.
        QCoro::Task<> write = history->deletePlan(id);
        co_await std::move(write);
    } catch (...) {
        // Nothing to show: the plan is still there, and its tile with it.
    }
}

} // namespace

PlanActions* PlanActions::create(QQmlEngine* engine, QJSEngine*)
{
    Session* session = Session::requireFor(engine, "PlanActions");
    return session ? new PlanActions(*session) : nullptr;
}

PlanActions::PlanActions(Session& session, QObject* parent)
    : SessionViewModel(parent)
{
    attach(session);
}

void PlanActions::deletePlan(const QString& id)
{
    if (!session() || id.isEmpty())
        return;
    ProviderContainer& c = *container();
    auto history = c.read(undoHistoryProvider);
    auto scheduler = c.read(syncSchedulerProvider);
    session()->startBackground(softDelete(std::move(history), id));
    scheduler->scheduleSync();
}

} // namespace dravik
