#include "app/tallo_app_state.h"

#include "core/providers/app_entry_controller.h"
#include "core/providers/app_providers.h"
#include "core/providers/backup_service.h"
#include "core/providers/locale_controller.h"
#include "core/providers/recurring_materializer.h"
#include "core/providers/session.h"
#include "core/providers/sync_controller_node.h"
#include "core/theme/typography.h"
#include "core/update/update_service.h"
#include "core/utils/freed_memory.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

namespace dravik {

namespace {

QCoro::Task<> syncInForeground(QPointer<Session> session)
{
    // The outcome shows through the sync status node, not here.
    QCoro::Task<std::optional<QString>> sync = foregroundSync(session->container());
    co_await std::move(sync);
}

// The first materializer run and, only once it has finished, the first sync. A failing
// materializer ends the task there: a later sync pushes what it wrote.
QCoro::Task<> followUp(QPointer<Session> session)
{
    auto materializer = session->container().read(recurringMaterializerProvider);
    co_await materializer->run();
    if (!session)
        co_return;
    co_await syncInForeground(session);
    // The start's whole-table reads are done.
    releaseFreedMemory();
}

} // namespace

TalloAppState* TalloAppState::create(QQmlEngine* engine, QJSEngine*)
{
    Session* session = Session::requireFor(engine, "TalloAppState");
    return session ? new TalloAppState(*session) : nullptr;
}

TalloAppState::TalloAppState(Session& session, QObject* parent)
    : SessionViewModel(parent)
{
    attach(session);
}

void TalloAppState::attached(Session&)
{
    toolkit_.apply(textLanguage());
}

TalloAppState::~TalloAppState() = default;

void TalloAppState::loadFonts()
{
    loadBundledFonts();
}

void TalloAppState::start()
{
    if (started_ || !session())
        return;
    started_ = true;
    Session& session = *this->session();
    ProviderContainer& c = session.container();

    wasActive_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
        &TalloAppState::onApplicationStateChanged);

    session.startBackground(c.read(dbProvider)->seedIfEmpty());

    // The entry first (the language is followed from the start): the store runs its jobs in
    // turn, and the regular payments' query reads the whole expense table (a second or more
    // at a million rows).
    watch(appEntryProvider, [this] { readEntry(); });
    readEntry();
}

void TalloAppState::startFollowUp()
{
    if (followUpStarted_ || !session())
        return;
    followUpStarted_ = true;
    // The current month first, which the feed shows: the store runs its jobs in turn, and
    // the regular payments' query and the materializer each read the whole expense table.
    watch(monthExpensesProvider, [this] { afterMonth(false); });
    afterMonth(false);
    // Whatever becomes of the month, the payments are written down without much delay.
    QTimer::singleShot(2000, this, [this] { afterMonth(true); });
}

void TalloAppState::afterMonth(bool anyway)
{
    if (paymentsStarted_ || !session())
        return;
    ProviderContainer& c = session()->container();
    const bool settled = readOr(c, false, [](auto& from) {
        const auto month = from.read(monthExpensesProvider);
        return month.hasValue() || month.hasError();
    });
    if (!settled && !anyway)
        return;
    paymentsStarted_ = true;
    // Reading the update service's node creates it, which starts its first check: its
    // network stack costs the entry screen's frame some milliseconds otherwise.
    c.read(updateServiceProvider);
    // The regular payments' watch, the materializer, then the first sync.
    watch(recurringProvider, [this] { runMaterializer(); });
    session()->startBackground(followUp(session()));
    // The snapshot of the store at start, once the month is on screen, and then daily.
    if (auto backups = readOr(c, std::shared_ptr<BackupService>(),
            [](auto& from) { return from.read(backupServiceProvider); }))
        backups->startSchedule();
}

void TalloAppState::runMaterializer()
{
    if (session())
        session()->startBackground(
            session()->container().read(recurringMaterializerProvider)->run());
}

void TalloAppState::readEntry()
{
    if (!session())
        return;
    const Entry next = readOr(session()->container(), Failed, [](auto& c) {
        const auto v = c.read(appEntryProvider);
        if (v.hasError())
            return Failed;
        if (const auto entry = v.valueOrNull())
            return *entry == AppEntry::home ? Home : Login;
        return Loading;
    });
    if (next != entry_) {
        entry_ = next;
        emit entryChanged();
    }
    if (entry_ != Loading)
        startFollowUp();
}

void TalloAppState::enterHome(bool skipped)
{
    if (!session())
        return;
    auto& entry = session()->container().controller(appEntryProvider);
    session()->startBackground(entry.enterHome(skipped));
}

void TalloAppState::setLocale(const QString& code)
{
    std::optional<QString> choice;
    if (!code.isEmpty())
        choice = code;
    if (session())
        session()->startBackground(_saveLocale(this, session(), std::move(choice)));
}

QCoro::Task<> TalloAppState::_saveLocale(
    QPointer<TalloAppState> self, QPointer<Session> session, std::optional<QString> code)
{
    // A foreground action: its failure is shown, and the language in effect stays.
    QString failure;
    try {
        QCoro::Task<> save
            = session->container().controller(localeControllerProvider).setLocale(std::move(code));
        co_await std::move(save);
        co_return;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
    }
    if (self)
        emit self->languageSaveFailed(failure);
}

void TalloAppState::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Only a return to the foreground syncs; the first activation at start does not.
    if (state != Qt::ApplicationActive) {
        return;
    }
    if (wasActive_ && session())
        session()->startBackground(syncInForeground(session()));
    wasActive_ = true;
}

void TalloAppState::onLanguageChanged()
{
    toolkit_.apply(textLanguage());
    if (QQmlEngine* engine = qmlEngine(this))
        engine->retranslate();
    emit languageChanged();
}

} // namespace dravik
