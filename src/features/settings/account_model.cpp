/*
 * Shows the account's sign-in state, email and sync status, and starts its sync, sign-out and
 * server address actions. attach subscribes to the two providers, whose changes become this
 * object's signals. Slow work runs as coroutines handed to the session, which can outlast this
 * object, so they hold guarded pointers and check them after waiting.
 */
#include "features/settings/account_model.h"

#include "core/providers/session.h"
#include "core/providers/store_nodes.h"
#include "core/providers/sync_controller_node.h"
#include "features/settings/settings_logic.h"
#include "l10n/app_localizations.h"

namespace dravik {

AccountModel::AccountModel(QObject* parent)
    : QObject(parent)
{
}

AccountModel::AccountModel(Session& session, QObject* parent)
    : QObject(parent)
{
    attach(session);
}

AccountModel::~AccountModel() = default;

void AccountModel::classBegin()
{
    if (Session* session = Session::require(this))
        attach(*session);
}

void AccountModel::attach(Session& session)
{
    session_ = &session;
    ProviderContainer& c = session.container();
    scope_.watch(c, authStateProvider, [this] { onAuthChanged(); });
    scope_.watch(c, syncControllerProvider, [this] { emit statusChanged(); });
    // The watches report later changes; this call picks up the state as it is now.
    onAuthChanged();
}

void AccountModel::setLanguage(const QString& code)
{
    if (code == language_)
        return;
    language_ = code;
    emit languageChanged();
    // The status text is worded in the language, so it has to be read again.
    emit statusChanged();
}

bool AccountModel::signedIn() const
{
    if (!session_)
        return false;
    return readOr(session_->container(), false, [](ProviderContainer& c) {
        // While there is no value yet, the answer is signed out.
        return c.read(authStateProvider).valueOrNull().value_or(false);
    });
}

void AccountModel::onAuthChanged()
{
    const bool now = signedIn();
    // The provider can notify without the answer changing, so the signal is sent only on a real
    // switch. The email is still read again at each notification while signed in.
    if (now != wasSignedIn_) {
        wasSignedIn_ = now;
        emit signedInChanged();
    }
    if (now && session_) {
        session_->startBackground(_readEmail(this, session_));
    } else if (!email_.isEmpty()) {
        email_.clear();
        emit emailChanged();
    }
}

QCoro::Task<> AccountModel::_readEmail(QPointer<AccountModel> self, QPointer<Session> session)
{
    auto engine = session->container().read(syncEngineProvider);
    const std::optional<QString> stored = co_await engine->email();
    // The object may have been destroyed during the wait; its pointer is then null and the result
    // is dropped.
    if (!self)
        co_return;
    const QString address = stored.value_or(QString());
    if (address != self->email_) {
        self->email_ = address;
        emit self->emailChanged();
    }
}

QString AccountModel::statusText() const
{
    const AppLocalizations& texts = appLocalizationsOrEnglish(language_);
    // Without a session the status reads as idle, the same value used as the fallback below.
    if (!session_)
        return settings::syncStatusText(SyncStatus::idle, texts);
    const SyncStatus status = readOr(session_->container(), SyncStatus::idle,
        [](ProviderContainer& c) { return c.read(syncControllerProvider); });
    return settings::syncStatusText(status, texts);
}

QString AccountModel::statusTone() const
{
    if (!session_)
        return settings::syncStatusTone(SyncStatus::idle);
    const SyncStatus status = readOr(session_->container(), SyncStatus::idle,
        [](ProviderContainer& c) { return c.read(syncControllerProvider); });
    return settings::syncStatusTone(status);
}

namespace {

QCoro::Task<> syncInForeground(QPointer<Session> session)
{
    // The outcome shows through the status, not here.
    QCoro::Task<std::optional<QString>> sync
        = session->container().controller(syncControllerProvider).syncNow();
    // Waiting here keeps the task handed to the session running until the sync ends; the returned
    // text is dropped.
    co_await std::move(sync);
}

} // namespace

void AccountModel::syncNow()
{
    if (session_)
        session_->startBackground(syncInForeground(session_));
}

void AccountModel::signOut()
{
    if (session_)
        session_->startBackground(_signOut(this, session_));
}

QCoro::Task<> AccountModel::_signOut(QPointer<AccountModel> self, QPointer<Session> session)
{
    // This reference is used only before the wait. The session may be gone afterwards, so the
    // container is fetched again through the checked pointer.
    ProviderContainer& c = session->container();
    // The controller is told first, before the engine's logout begins.
    c.controller(syncControllerProvider).onSignedOut();
    auto engine = c.read(syncEngineProvider);
    co_await engine->logout();
    // Only a card still on show reads the state again.
    if (!self || !session)
        co_return;
    // Invalidated only after logout has finished, so that the state is read anew from what logout
    // left behind; signedOut follows last.
    session->container().invalidate(authStateProvider);
    emit self->signedOut();
}

void AccountModel::refreshSignIn()
{
    // Drops the held sign-in state so that it is determined afresh; a change then arrives through
    // onAuthChanged.
    if (session_)
        session_->container().invalidate(authStateProvider);
}

void AccountModel::readServerUrl()
{
    // The address comes back later through serverUrlRead, not as a return value.
    if (session_)
        session_->startBackground(_readServerUrl(this, session_));
}

QCoro::Task<> AccountModel::_readServerUrl(QPointer<AccountModel> self, QPointer<Session> session)
{
    auto engine = session->container().read(syncEngineProvider);
    const QString url = co_await engine->serverUrl();
    if (self)
        emit self->serverUrlRead(url);
}

void AccountModel::saveServerUrl(const QString& text)
{
    if (!session_)
        return;
    auto engine = session_->container().read(syncEngineProvider);
    // The text is passed on unchanged, and the task goes to the session, so the save does not
    // depend on this object staying alive.
    session_->startBackground(engine->setServerOverride(text));
}

} // namespace dravik
