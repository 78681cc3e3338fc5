#include "features/auth/sign_in_service.h"

#include "app/app_backend.h"
#include "core/providers/store_nodes.h"
#include "features/expenses/screen_container.h"

namespace dravik {

namespace {

// Reads the engine from the screens' container and asks for the first sync the way the
// window asks for every foreground sync.
class ContainerSignInService final : public SignInService {
public:
    QCoro::Task<> requestCode(QString email) override
    {
        auto engine = screenContainer().read(syncEngineProvider);
        co_await engine->requestCode(std::move(email));
    }

    QCoro::Task<> verifyCode(QString email, QString code) override
    {
        auto engine = screenContainer().read(syncEngineProvider);
        co_await engine->verifyCode(std::move(email), std::move(code));
        screenContainer().invalidate(authStateProvider);
    }

    QCoro::Task<> firstSync() override { co_await appBackend().syncNow(); }
};

std::shared_ptr<SignInService>& installed()
{
    static std::shared_ptr<SignInService> service;
    return service;
}

} // namespace

std::shared_ptr<SignInService> signInService()
{
    if (!installed())
        installed() = std::make_shared<ContainerSignInService>();
    return installed();
}

void setSignInService(std::shared_ptr<SignInService> service)
{
    installed() = std::move(service);
}

} // namespace dravik
