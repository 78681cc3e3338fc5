/*
 * Puts LoginFlow behind QML properties and runs its requests as coroutines on the session. Each
 * action copies the flow, changes it and hands the copy to announce(), which signals only the
 * differences. After a co_await the model may be gone, so the coroutines test a QPointer before
 * touching any member.
 */
#include "features/auth/login_model.h"

#include "core/providers/session.h"
#include "core/providers/sign_in.h"
#include "l10n/app_localizations.h"

#include <QPointer>

namespace dravik {

LoginModel::LoginModel(QObject* parent)
    : SessionViewModel(parent)
{
}

LoginModel::LoginModel(Session& session, QObject* parent)
    : LoginModel(parent)
{
    attach(session);
}

LoginModel::~LoginModel() = default;

void LoginModel::announce(const LoginFlow& before)
{
    if (before.step() != flow_.step())
        emit stepChanged();
    if (before.busy() != flow_.busy())
        emit busyChanged();
    // The comparison covers kind and detail, as this one signal serves both properties.
    if (before.error() != flow_.error())
        emit errorChanged();
    if (before.email() != flow_.email())
        emit emailChanged();
    if (before.code() != flow_.code())
        emit codeChanged();
}

void LoginModel::onLanguageChanged()
{
    // The flow stores only the kind and error() words it on reading, so a new language changes the
    // sentence without changing the flow.
    if (flow_.error().kind != LoginFailure::none)
        emit errorChanged();
}

QString LoginModel::error() const
{
    return loginErrorText(flow_.error().kind, texts());
}

void LoginModel::setEmail(const QString& text)
{
    const LoginFlow before = flow_;
    flow_.setEmail(text);
    announce(before);
}

void LoginModel::setCode(const QString& text)
{
    const LoginFlow before = flow_;
    flow_.setCode(text);
    // The field shows the filtered text even when the stored one did not change.
    if (before.code() == flow_.code() && text != flow_.code())
        emit codeChanged();
    announce(before);
}

void LoginModel::requestCode()
{
    if (!session())
        return;
    const LoginFlow before = flow_;
    const auto address = flow_.beginRequestCode();
    // Announced even when nothing is to be sent, because a malformed address has just set the
    // error message.
    announce(before);
    if (!address)
        return;
    session()->startBackground(_requestCode(*address));
}

void LoginModel::verify()
{
    if (!session())
        return;
    const LoginFlow before = flow_;
    const auto request = flow_.beginVerify();
    // A refused verify changes nothing in the flow, so there is nothing to announce.
    if (!request)
        return;
    announce(before);
    session()->startBackground(_verify(request->email, request->code));
}

void LoginModel::useDifferentEmail()
{
    const LoginFlow before = flow_;
    flow_.useDifferentEmail();
    announce(before);
}

QCoro::Task<> LoginModel::_requestCode(QString address)
{
    auto service = container()->read(signInServiceProvider);
    QPointer<LoginModel> self(this);
    std::exception_ptr failure;
    try {
        co_await service->requestCode(std::move(address));
    } catch (...) {
        failure = std::current_exception();
    }
    // The screen may have gone while the request ran: then nothing is shown.
    if (!self)
        co_return;
    // Copied after the wait: the fields may have been edited meanwhile, and those edits were
    // already announced.
    const LoginFlow before = flow_;
    if (failure)
        flow_.failed(loginError(failure, LoginRequest::requestCode));
    else
        flow_.requestCodeSucceeded();
    flow_.finished();
    announce(before);
}

QCoro::Task<> LoginModel::_verify(QString address, QString code)
{
    auto service = container()->read(signInServiceProvider);
    QPointer<LoginModel> self(this);
    std::exception_ptr failure;
    try {
        co_await service->verifyCode(std::move(address), std::move(code));
        // The inner try keeps a failed first sync out of `failure`, so completed() is still
        // emitted and no sign-in error appears.
        try {
            co_await service->firstSync();
        } catch (...) {
            // Signed in all the same; the sync status shows what went wrong.
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        // The opener's callback runs while the screen still shows busy; it usually takes
        // the screen away.
        emit completed();
        // A handler of completed() may have deleted this model, so the pointer is tested a second
        // time before flow_ is used.
        if (!self)
            co_return;
    }
    const LoginFlow before = flow_;
    if (failure)
        flow_.failed(loginError(failure, LoginRequest::verify));
    flow_.finished();
    announce(before);
}

} // namespace dravik
