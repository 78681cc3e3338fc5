/*
 * Holds the rules of signing in: what the fields accept, which step follows and how a failure is
 * worded. A begin call checks the input, sets busy and returns what to send; the caller then
 * reports requestCodeSucceeded() or failed(), and finished() in either case, since only that
 * clears busy. loginError() sorts an exception into a kind, and loginErrorText() turns the kind
 * into a sentence.
 */
#include "features/auth/login_flow.h"

#include "core/sync/api_exception.h"
#include "core/sync/sync_errors.h"
#include "l10n/app_localizations.h"
#include "platform/credential_store.h"

#include <dravik/protocol/email.h>

namespace dravik {

QString filterLoginCode(const QString& text)
{
    QString out;
    // Other characters are skipped, not counted: "12a3-4567" gives "123456", with the 7 dropped
    // once six digits are held.
    for (const QChar c : text) {
        if (out.size() == kLoginCodeLength)
            break;
        // ASCII digits only: other scripts' digits would not be understood by the server.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    }
    return out;
}

bool isPlausibleEmail(const QString& address)
{
    return protocol::normalizeEmail(address.trimmed().toStdString()).has_value();
}

LoginError loginError(std::exception_ptr error, LoginRequest request)
{
    if (!error)
        return {};
    // Handlers are tried from top to bottom, so the general std::exception one has to stay below
    // the specific types.
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        LoginFailure kind = LoginFailure::server;
        // 429 means the same for both requests, so it is tested first. A 400 means a bad address
        // when asking for a code but a wrong code when verifying; a 401 while asking for a code
        // stays a server failure.
        if (e.status() == 429)
            kind = LoginFailure::tooManyAttempts;
        else if (request == LoginRequest::requestCode && e.status() == 400)
            kind = LoginFailure::invalidEmail;
        else if (request == LoginRequest::verify
            && (e.status() == 400 || e.status() == 401 || e.status() == 403))
            kind = LoginFailure::wrongCode;
        return {kind, e.message()};
    } catch (const TimeoutError& e) {
        return {LoginFailure::timeout, QString::fromUtf8(e.what())};
    } catch (const NetworkError& e) {
        return {LoginFailure::network, QString::fromUtf8(e.what())};
    } catch (const UrlFormatError& e) {
        return {LoginFailure::serverAddress, QString::fromUtf8(e.what())};
    } catch (const ResponseFormatError& e) {
        return {LoginFailure::server, QString::fromUtf8(e.what())};
    } catch (const CredentialStoreError& e) {
        return {LoginFailure::keychain, QString::fromUtf8(e.what())};
    } catch (const std::exception& e) {
        return {LoginFailure::other, QString::fromUtf8(e.what())};
    } catch (...) {
        return {LoginFailure::other, {}};
    }
}

QString loginErrorText(LoginFailure kind, const AppLocalizations& texts)
{
    switch (kind) {
    case LoginFailure::none:
        return {};
    case LoginFailure::invalidEmail:
        return texts.signInInvalidEmail();
    case LoginFailure::wrongCode:
        return texts.signInWrongCode();
    case LoginFailure::tooManyAttempts:
        return texts.signInTooManyAttempts();
    case LoginFailure::network:
        return texts.signInNoConnection();
    case LoginFailure::timeout:
        return texts.signInTimedOut();
    case LoginFailure::server:
        return texts.signInServerFailed();
    case LoginFailure::serverAddress:
        return texts.signInBadServerAddress();
    case LoginFailure::keychain:
        return texts.signInKeychainRefused();
    case LoginFailure::other:
        break;
    }
    // Reached for `other`. The switch has no default label, so a compiler can warn when a new kind
    // has no sentence.
    return texts.signInFailed();
}

bool LoginFlow::begin()
{
    busy_ = true;
    error_ = {};
    return true;
}

std::optional<QString> LoginFlow::beginRequestCode()
{
    const QString address = email_.trimmed();
    // An empty field or a running request leaves the current message alone. A malformed address
    // replaces it but does not set busy, so no finished() is due.
    if (address.isEmpty() || busy_)
        return std::nullopt;
    if (!isPlausibleEmail(address)) {
        error_ = LoginError{LoginFailure::invalidEmail, {}};
        return std::nullopt;
    }
    begin();
    return address;
}

void LoginFlow::requestCodeSucceeded()
{
    // Only the step moves here; busy stays set until finished().
    step_ = LoginStep::code;
}

std::optional<LoginFlow::Verify> LoginFlow::beginVerify()
{
    const QString code = code_.trimmed();
    if (code.isEmpty() || busy_)
        return std::nullopt;
    begin();
    return Verify{email_.trimmed(), code};
}

void LoginFlow::failed(LoginError error)
{
    error_ = std::move(error);
}

bool LoginFlow::useDifferentEmail()
{
    // A code request still running would move the step back to the code field when it succeeds, so
    // the change is refused until it is over.
    if (busy_)
        return false;
    step_ = LoginStep::email;
    error_ = {};
    return true;
}

} // namespace dravik
