#pragma once

#include "core/state/state.h"

#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

namespace dravik {

// What the sign-in screen asks of the sync side.
class SignInService {
public:
    virtual ~SignInService() = default;

    // SyncEngine::requestCode on the address for the next sign-in.
    virtual QCoro::Task<> requestCode(QString email) = 0;
    // SyncEngine::verifyCode, then the signed-in state is read again.
    virtual QCoro::Task<> verifyCode(QString email, QString code) = 0;
    // The first sync after sign-in, as every foreground sync; its outcome shows in the sync
    // status, not here.
    virtual QCoro::Task<> firstSync() = 0;
};

// The application's service: the engine of `syncEngineProvider` and the controller of
// `syncControllerProvider`, reached through `ref`.
std::shared_ptr<SignInService> createSignInService(Ref& ref);

// Tests and the screenshot renderer override it.
extern const Provider<std::shared_ptr<SignInService>> signInServiceProvider;

} // namespace dravik
