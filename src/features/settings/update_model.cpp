/*
 * Tells QML whether a new version is on offer and starts a check on request. available() reads the
 * node at each call, while `available_` holds the last known answer, so a notification that leaves
 * it the same emits nothing.
 */
#include "features/settings/update_model.h"

#include "core/providers/session.h"
#include "core/update/update_service.h"

namespace dravik {

UpdateModel::UpdateModel(QObject* parent)
    : SessionViewModel(parent)
{
}

UpdateModel::UpdateModel(Session& session, QObject* parent)
    : UpdateModel(parent)
{
    attach(session);
}

UpdateModel::~UpdateModel() = default;

void UpdateModel::attached(Session&)
{
    watch(updateAvailableProvider, [this] {
        const bool now = available();
        if (now != available_) {
            available_ = now;
            emit availableChanged();
        }
    });
    // The starting point for later comparisons, set without a signal: if it is true here, a first
    // notification with true stays silent.
    available_ = available();
}

bool UpdateModel::available() const
{
    return readNode(false, [](ProviderContainer& c) { return c.read(updateAvailableProvider); });
}

bool UpdateModel::managedBySystem() const
{
    return updatesManagedBySystem();
}

void UpdateModel::checkForUpdates()
{
    auto service = readNode(std::shared_ptr<UpdateService>(),
        [](ProviderContainer& c) { return c.read(updateServiceProvider); });
    // A null service, the fallback of the read included, starts nothing.
    if (service)
        session()->startBackground(service->checkForUpdates());
}

} // namespace dravik
