/*
 * Links the update framework to the application's state. updateServiceProvider builds the service,
 * hands its init() to the background work and ties dispose() to the container's end. init()
 * registers the service as a listener before it starts the check, and the verdicts come back
 * through updateFound and updateNotFound, which both go through _setAvailable to
 * updateAvailableProvider. When the system manages updates, init() and checkForUpdates() return
 * before they touch the framework, so no listener is registered.
 */
#include "core/update/update_service.h"

#include "core/providers/background_work.h"
#include "platform/app_info.h"

namespace dravik {

QUrl updateFeedUrl()
{
    return QUrl(QStringLiteral(DRAVIK_UPDATE_FEED_URL));
}

bool updatesManagedBySystem()
{
    return DRAVIK_UPDATES_BY_PACKAGE_MANAGER;
}

UpdateService::UpdateService(Ref ref, std::shared_ptr<UpdateFramework> framework)
    : ref_(std::move(ref))
    , framework_(std::move(framework))
{
}

UpdateService::~UpdateService()
{
    dispose();
}

QCoro::Task<> UpdateService::init()
{
    if (initialized_)
        co_return;
    // Set before the first wait, so a second call returns at once while the first check is still
    // running, and also after it has failed.
    initialized_ = true;
    if (updatesManagedBySystem())
        co_return;
    // The framework outlives this task even when the service goes meanwhile.
    const std::shared_ptr<UpdateFramework> framework = framework_;
    try {
        framework->addListener(this);
        // Set only once addListener has returned; if that throws, dispose() has nothing to remove.
        listening_ = true;
        framework->setFeedUrl(updateFeedUrl());
        framework->setCheckInterval(updateCheckInterval);
        QCoro::Task<> check = framework->checkInBackground();
        co_await std::move(check);
    } catch (...) {
    }
}

QCoro::Task<> UpdateService::checkForUpdates()
{
    if (updatesManagedBySystem())
        co_return;
    const std::shared_ptr<UpdateFramework> framework = framework_;
    try {
        QCoro::Task<> check = framework->checkInteractively();
        co_await std::move(check);
    } catch (...) {
    }
}

void UpdateService::dispose()
{
    // Both the provider's onDispose and the destructor come here; the flag lets only the first
    // call remove the listener.
    if (!listening_)
        return;
    listening_ = false;
    framework_->removeListener(this);
}

void UpdateService::_setAvailable(bool available)
{
    if (!ref_.mounted())
        return;
    try {
        ref_.controller(updateAvailableProvider).set(available);
    } catch (const StateError&) {
        // The container is going.
    }
}

void UpdateService::updateFound(const UpdateItem&)
{
    _setAvailable(true);
}

void UpdateService::updateNotFound()
{
    _setAvailable(false);
}

const Provider<std::shared_ptr<UpdateFramework>> updateFrameworkProvider(
    "updateFrameworkProvider", [](Ref&) -> std::shared_ptr<UpdateFramework> {
        return std::make_shared<InertUpdateFramework>();
    });

const StateProvider<bool> updateAvailableProvider(
    "updateAvailableProvider", [](Ref&) { return false; });

const Provider<std::shared_ptr<UpdateService>> updateServiceProvider(
    "updateServiceProvider", [](Ref& ref) {
        auto service = std::make_shared<UpdateService>(ref, ref.watch(updateFrameworkProvider));
        ref.read(backgroundWorkProvider)->start(service->init());
        // The callback's copy of the pointer keeps the service alive until the container drops it.
        ref.onDispose([service] { service->dispose(); });
        return service;
    });

const FutureProvider<QString> appVersionProvider(
    "appVersionProvider", [](Ref) -> QCoro::Task<QString> {
        try {
            co_return AppInfo::versionName();
        } catch (...) {
            co_return fallbackVersion;
        }
    });

} // namespace dravik
