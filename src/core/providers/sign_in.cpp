/*
 * Backs the sign-in screen with the container's own nodes: codes go through the sync engine, the
 * first sync through the sync controller. The service keeps only a handle and looks the nodes up
 * at each call.
 */
#include "core/providers/sign_in.h"

#include "core/providers/store_nodes.h"
#include "core/providers/sync_controller_node.h"

namespace dravik {

namespace {

class ContainerSignIn final : public SignInService {
public:
    explicit ContainerSignIn(Ref ref)
        : ref_(std::move(ref))
    {
    }

    QCoro::Task<> requestCode(QString email) override
    {
        // The local pointer keeps the engine object alive until the request ends, even if its node
        // goes meanwhile.
        auto engine = ref_.read(syncEngineProvider);
        // Named, not a temporary inside co_await: GCC destroys those twice.
        QCoro::Task<> request = engine->requestCode(std::move(email));
        co_await std::move(request);
    }

    QCoro::Task<> verifyCode(QString email, QString code) override
    {
        // A copy: the container, and this service with it, may go during the exchange.
        const Ref node = ref_;
        auto engine = node.read(syncEngineProvider);
        QCoro::Task<bool> verify = engine->verifyCode(std::move(email), std::move(code));
        co_await std::move(verify);
        // authStateProvider keeps its old answer until it is invalidated; an exchange that throws
        // never gets here and leaves it as it was.
        if (node.mounted())
            node.invalidate(authStateProvider);
    }

    QCoro::Task<> firstSync() override
    {
        QCoro::Task<std::optional<QString>> sync
            = ref_.controller(syncControllerProvider).syncNow();
        co_await std::move(sync);
    }

private:
    Ref ref_;
};

} // namespace

std::shared_ptr<SignInService> createSignInService(Ref& ref)
{
    return std::make_shared<ContainerSignIn>(ref);
}

const Provider<std::shared_ptr<SignInService>> signInServiceProvider(
    "signInServiceProvider", [](Ref& ref) { return createSignInService(ref); });

} // namespace dravik
