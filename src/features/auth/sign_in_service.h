#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace dravik {

// What the sign-in screen asks of the sync side. The application's implementation goes
// through the state container; tests may install their own.
class SignInService {
public:
    virtual ~SignInService() = default;

    // SyncEngine::requestCode on the address for the next sign-in.
    virtual QCoro::Task<> requestCode(QString email) = 0;
    // SyncEngine::verifyCode, then the signed-in state is read again.
    virtual QCoro::Task<> verifyCode(QString email, QString code) = 0;
    // The first sync after sign-in; its outcome shows in the sync status, not here.
    virtual QCoro::Task<> firstSync() = 0;
};

// The installed service, or the application's own when none is.
std::shared_ptr<SignInService> signInService();
// Installs `service`; nothing goes back to the application's own.
void setSignInService(std::shared_ptr<SignInService> service);

} // namespace dravik
