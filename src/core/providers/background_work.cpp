#include "core/providers/background_work.h"

#include "core/providers/sync_controller_node.h"
#include "core/sync/api_exception.h"

namespace dravik {

const Provider<std::shared_ptr<BackgroundWork>> backgroundWorkProvider(
    "backgroundWorkProvider", [](Ref& ref) { return std::make_shared<BackgroundWork>(ref); });

BackgroundWork::BackgroundWork(Ref ref)
    : ref_(std::move(ref))
{
}

BackgroundWork::~BackgroundWork() = default;

void BackgroundWork::start(QCoro::Task<> task)
{
    ++running_;
    finish(QPointer<BackgroundWork>(this), ref_, std::move(task));
}

QCoro::Task<> BackgroundWork::finish(QPointer<BackgroundWork> self, Ref ref, QCoro::Task<> task)
{
    bool unauthorized = false;
    try {
        co_await std::move(task);
    } catch (const ApiException& e) {
        unauthorized = e.status() == 401;
    } catch (...) {
        // Nobody waits for background work: its failures are dropped.
    }
    // The container may have gone meanwhile (a task that outlived the wait at shutdown).
    if (unauthorized && ref.mounted()) {
        try {
            QCoro::Task<> signOut = ref.controller(syncControllerProvider).handleUnauthorized();
            co_await std::move(signOut);
        } catch (...) {
        }
    }
    if (self && --self->running_ == 0)
        emit self->idle();
}

} // namespace dravik
