/*
 * Keeps an account card in step with sign-in and sync: it watches the auth state and the sync
 * controller, reads the email, the backlog and the last sync time in background tasks, and makes
 * its texts anew when they are read. Changes arrive by a watch, a finished sync attempt or the
 * clock; they update the cached fields and send signals, upon which bindings ask the getters
 * again. Tasks that report back take QPointers, since the model may go while they wait, and check
 * them before touching it again.
 */
#include "features/settings/account_model.h"

#include "core/providers/session.h"
#include "core/providers/store_nodes.h"
#include "core/providers/sync_controller_node.h"
#include "core/sync/sync_keys.h"
#include "features/settings/settings_logic.h"
#include "l10n/app_localizations.h"
#include "presentation/expense_variant.h"
#include "presentation/plan_variant.h"

namespace dravik {

AccountModel::AccountModel(QObject* parent)
    : SessionViewModel(parent)
{
}

AccountModel::AccountModel(Session& session, QObject* parent)
    : AccountModel(parent)
{
    attach(session);
}

AccountModel::~AccountModel() = default;

void AccountModel::attached(Session& session)
{
    ProviderContainer& c = session.container();
    watch(authStateProvider, [this] { onAuthChanged(); });
    watch(syncControllerProvider, [this] {
        emit statusChanged();
        refreshBacklog();
    });
    followController();
    // The last sync's age changes with time alone, so its text is announced again every 30
    // seconds.
    if (auto clock = readOr(c, std::shared_ptr<Clock>(),
            [](ProviderContainer& pc) { return pc.read(clockProvider); }))
        tick_ = clock->periodic(std::chrono::seconds(30), [this] { emit lastSyncedChanged(); });
    onAuthChanged();
    refreshBacklog();
}

void AccountModel::followController()
{
    // At most one connection is made, so this may be called repeatedly. With no controller yet it
    // returns, and the next backlog read tries once more.
    if (controllerConnection_)
        return;
    SyncController* controller = readNode(static_cast<SyncController*>(nullptr),
        [](ProviderContainer& c) { return c.controller(syncControllerProvider).syncController(); });
    if (!controller)
        return;
    // syncView() takes the failure count and the last failure from the controller and not from the
    // watched status, so the end of an attempt has to be announced as well.
    controllerConnection_ = connect(controller, &SyncController::attemptEnded, this, [this] {
        emit statusChanged();
        refreshBacklog();
    });
}

settings::SyncView AccountModel::syncView() const
{
    settings::SyncView view;
    view.pending = backlog_.pending;
    if (!session())
        return view;
    view.status = readNode(
        SyncStatus::idle, [](ProviderContainer& c) { return c.read(syncControllerProvider); });
    if (SyncController* controller
        = readNode(static_cast<SyncController*>(nullptr), [](ProviderContainer& c) {
              return c.controller(syncControllerProvider).syncController();
          })) {
        view.failuresInARow = controller->failuresInARow();
        view.failure = controller->lastFailure();
    }
    return view;
}

void AccountModel::refreshBacklog()
{
    if (!session())
        return;
    // One read runs at a time. Three calls during a read only set the flag three times, which
    // leads to one more pass, not three.
    if (backlogReading_) {
        backlogAgain_ = true;
        return;
    }
    // Set before the call because a QCoro task runs at once up to its first wait; set afterwards,
    // it could undo the task's own reset and block later reads.
    backlogReading_ = true;
    session()->startBackground(_readBacklog(this, session()));
}

QCoro::Task<> AccountModel::_readBacklog(QPointer<AccountModel> self, QPointer<Session> session)
{
    do {
        // Cleared before the reading, not after it: a request that arrives during the waits sets
        // it again, and the loop takes another pass.
        self->backlogAgain_ = false;
        auto db = session->container().read(dbProvider);
        SyncBacklog backlog;
        std::optional<QString> last;
        try {
            backlog = co_await db->syncBacklogOnce();
            last = co_await db->getValue(sync_keys::lastSyncedMs);
        } catch (...) {
            // A store that cannot be read shows nothing waiting; the next sync reads again.
        }
        if (!self || !session)
            co_return;
        // A missing value or text that is not a number leaves `ok` false, which means no last sync
        // time rather than a time of 0.
        bool ok = false;
        const std::int64_t ms = last.value_or(QString()).toLongLong(&ok);
        const std::optional<std::int64_t> lastMs
            = ok ? std::optional<std::int64_t>(ms) : std::nullopt;
        self->followController();
        if (lastMs != self->lastSyncedMs_) {
            self->lastSyncedMs_ = lastMs;
            emit self->lastSyncedChanged();
        }
        // The status is announced too, because syncView() carries the pending part of the backlog.
        if (!(backlog == self->backlog_)) {
            self->backlog_ = std::move(backlog);
            emit self->backlogChanged();
            emit self->statusChanged();
        }
    } while (self->backlogAgain_);
    // No wait lies between the loop's test and this line, so no request can slip in between and be
    // forgotten.
    self->backlogReading_ = false;
}

QString AccountModel::failureText() const
{
    return settings::failureText(syncView(), texts());
}

QString AccountModel::lastSyncedText() const
{
    if (!signedIn())
        return QString();
    const std::int64_t now = readNode(
        std::int64_t(0), [](ProviderContainer& c) { return c.read(clockProvider)->nowMs(); });
    return settings::lastSyncedText(lastSyncedMs_, now, texts());
}

QString AccountModel::pendingText() const
{
    if (!signedIn())
        return QString();
    return settings::pendingText(backlog_.pending, texts());
}

QString AccountModel::refusedText() const
{
    if (backlog_.refused.isEmpty())
        return QString();
    return texts().notSynced(int(backlog_.refused.size()));
}

QVariantList AccountModel::refusedRows() const
{
    const AppLocalizations& texts = this->texts();
    QVariantList out;
    for (const RefusedRow& r : backlog_.refused) {
        QVariantMap row;
        row.insert(QStringLiteral("reason"), settings::refusalReason(r, texts));
        bool deleted = false;
        if (r.expense) {
            row.insert(QStringLiteral("kind"), QStringLiteral("expense"));
            row.insert(QStringLiteral("title"), r.expense->title);
            row.insert(QStringLiteral("record"), expenseToVariant(*r.expense));
            deleted = r.expense->deleted;
        } else if (r.plan) {
            row.insert(QStringLiteral("kind"), QStringLiteral("plan"));
            row.insert(QStringLiteral("title"), r.plan->title);
            row.insert(QStringLiteral("record"), planToVariant(*r.plan));
            deleted = r.plan->deleted;
        } else if (r.tag) {
            row.insert(QStringLiteral("kind"), QStringLiteral("tag"));
            row.insert(
                QStringLiteral("title"), texts.tagLabel() + QStringLiteral(": ") + r.tag->name);
            deleted = r.tag->deleted;
        }
        row.insert(QStringLiteral("deleted"), deleted);
        // Inserting under the same key replaces the reason set above, so the words for a record
        // deleted here come first and the refusal's own reason follows them.
        if (deleted)
            row.insert(QStringLiteral("reason"),
                texts.deletedHere() + QStringLiteral(". ")
                    + row.value(QStringLiteral("reason")).toString());
        row.insert(QStringLiteral("editable"), !deleted && !r.tag);
        out.append(row);
    }
    return out;
}

void AccountModel::onLanguageChanged()
{
    // The texts are made when read, so sending the signals is enough; nothing is read from the
    // store again.
    emit statusChanged();
    emit backlogChanged();
    emit lastSyncedChanged();
}

bool AccountModel::signedIn() const
{
    return readNode(false, [](ProviderContainer& c) {
        return c.read(authStateProvider).valueOrNull().value_or(false);
    });
}

void AccountModel::onAuthChanged()
{
    const bool now = signedIn();
    // The backlog and last sync signals go along because pendingText() and lastSyncedText() are
    // empty while signed out. The email is read on each call while signed in, whether or not the
    // state flipped.
    if (now != wasSignedIn_) {
        wasSignedIn_ = now;
        emit signedInChanged();
        emit backlogChanged();
        emit lastSyncedChanged();
    }
    if (now && session()) {
        session()->startBackground(_readEmail(this, session()));
    } else if (!email_.isEmpty()) {
        email_.clear();
        emit emailChanged();
    }
}

QCoro::Task<> AccountModel::_readEmail(QPointer<AccountModel> self, QPointer<Session> session)
{
    auto engine = session->container().read(syncEngineProvider);
    const std::optional<QString> stored = co_await engine->email();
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
    return settings::shownStatusText(syncView(), texts());
}

QString AccountModel::statusTone() const
{
    return settings::syncStatusTone(settings::shownStatus(syncView()));
}

namespace {

QCoro::Task<> syncInForeground(QPointer<Session> session)
{
    // The outcome shows through the status, not here.
    QCoro::Task<std::optional<QString>> sync
        = session->container().controller(syncControllerProvider).syncNow();
    co_await std::move(sync);
}

} // namespace

void AccountModel::syncNow()
{
    if (session())
        session()->startBackground(syncInForeground(session()));
}

void AccountModel::signOut()
{
    if (session())
        session()->startBackground(_signOut(this, session()));
}

QCoro::Task<> AccountModel::_signOut(QPointer<AccountModel> self, QPointer<Session> session)
{
    ProviderContainer& c = session->container();
    // The order matters: the controller hears of the sign-out first, and the auth state is
    // invalidated only after logout() has ended, as a reading before that could still find the
    // account signed in. The new reading then reaches onAuthChanged() through the watch.
    c.controller(syncControllerProvider).onSignedOut();
    auto engine = c.read(syncEngineProvider);
    co_await engine->logout();
    // Only a card still on show reads the state again.
    if (!self || !session)
        co_return;
    session->container().invalidate(authStateProvider);
    emit self->signedOut();
}

void AccountModel::refreshSignIn()
{
    if (ProviderContainer* c = container())
        c->invalidate(authStateProvider);
}

void AccountModel::readServerUrl()
{
    if (session())
        session()->startBackground(_readServerUrl(this, session()));
}

QCoro::Task<> AccountModel::_readServerUrl(QPointer<AccountModel> self, QPointer<Session> session)
{
    auto engine = session->container().read(syncEngineProvider);
    // The address comes after readServerUrl() has returned, so it is handed over in a signal, and
    // dropped if the card is gone.
    const QString url = co_await engine->serverUrl();
    if (self)
        emit self->serverUrlRead(url);
}

void AccountModel::saveServerUrl(const QString& text)
{
    if (!session())
        return;
    auto engine = container()->read(syncEngineProvider);
    session()->startBackground(engine->setServerOverride(text));
}

} // namespace dravik
