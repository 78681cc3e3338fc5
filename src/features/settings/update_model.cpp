#include "features/settings/update_model.h"

#include "core/providers/session.h"
#include "core/update/update_service.h"

namespace dravik {

UpdateModel::UpdateModel(QObject* parent)
    : QObject(parent)
{
}

UpdateModel::UpdateModel(Session& session, QObject* parent)
    : QObject(parent)
{
    attach(session);
}

UpdateModel::~UpdateModel() = default;

void UpdateModel::classBegin()
{
    if (Session* session = Session::require(this))
        attach(*session);
}

void UpdateModel::attach(Session& session)
{
    session_ = &session;
    scope_.watch(session.container(), updateAvailableProvider, [this] {
        const bool now = available();
        if (now != available_) {
            available_ = now;
            emit availableChanged();
        }
    });
    available_ = available();
}

bool UpdateModel::available() const
{
    if (!session_)
        return false;
    return readOr(session_->container(), false,
        [](ProviderContainer& c) { return c.read(updateAvailableProvider); });
}

bool UpdateModel::managedBySystem() const
{
    return updatesManagedBySystem();
}

void UpdateModel::checkForUpdates()
{
    if (!session_)
        return;
    auto service = readOr(session_->container(), std::shared_ptr<UpdateService>(),
        [](ProviderContainer& c) { return c.read(updateServiceProvider); });
    if (service)
        session_->startBackground(service->checkForUpdates());
}

} // namespace dravik
