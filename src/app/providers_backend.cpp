/*
 * Implements the window's backend on a state container that it owns. Watches turn node values and
 * errors into plain callbacks, and their subscriptions are held until destruction; actions are
 * forwarded to a node's controller or object and awaited. The same container is also published to
 * the screens for as long as this object lives.
 */
#include "app/providers_backend.h"

#include "core/providers/app_entry_controller.h"
#include "core/providers/app_providers.h"
#include "core/providers/locale_controller.h"
#include "core/providers/recurring_materializer.h"
#include "core/providers/store_nodes.h"
#include "core/providers/sync_controller_node.h"
#include "features/expenses/screen_container.h"

namespace dravik {

namespace {

// Takes the shared_ptr by value so that the coroutine's own frame keeps the database alive across
// the await.
QCoro::Task<> seed(std::shared_ptr<AppDatabase> db)
{
    try {
        co_await db->seedIfEmpty();
    } catch (...) {
        // The store reports its own failures; nothing here to show.
    }
}

} // namespace

ProvidersBackend::ProvidersBackend(std::vector<Override> overrides)
    : container_(std::make_unique<ProviderContainer>(std::move(overrides)))
{
    // Publishes a raw pointer, so the destructor has to withdraw it before the container goes.
    setScreenContainer(container_.get());
}

ProvidersBackend::~ProvidersBackend()
{
    // The order matters: the subscriptions end while their container still exists, then the
    // screens lose the pointer, and the container goes last.
    subscriptions_.clear();
    setScreenContainer(nullptr);
    container_.reset();
}

void ProvidersBackend::startSeeding()
{
    // The returned task is dropped on purpose: a QCoro coroutine runs on without it, and seed()
    // swallows exceptions because nobody awaits them.
    seed(container_->read(dbProvider));
}

void ProvidersBackend::startUpdateService()
{
    // The update service arrives with the update check; reading its node here starts it.
}

QCoro::Task<> ProvidersBackend::runMaterializer()
{
    auto materializer = container_->read(recurringMaterializerProvider);
    co_await materializer->run();
}

QCoro::Task<> ProvidersBackend::syncNow()
{
    // The first sync after start and the one on every return to the foreground; the
    // outcome shows through the sync status node, not here.
    co_await foregroundSync(*container_);
}

void ProvidersBackend::listenRecurring(std::function<void()> onChange)
{
    using V = StreamProvider<QList<Expense>>::Value;
    // A failed read calls `onChange` too. The `false` fits a watch that reports new states only;
    // watchEntry and watchLocale pass `true` because they owe the caller the current state.
    subscriptions_.push_back(container_->listen(
        recurringProvider, [onChange](const std::optional<V>&, const V&) { onChange(); }, false,
        [onChange](std::exception_ptr) { onChange(); }));
}

void ProvidersBackend::watchEntry(std::function<void(EntryState)> onChange)
{
    using V = std::remove_cvref_t<decltype(appEntryProvider)>::Value;
    // The error is tested first, so it wins even if the state also carries a value. With neither
    // error nor value the entry is still loading.
    auto report = [onChange](const V& v) {
        if (v.hasError())
            onChange(EntryState::error);
        else if (const auto entry = v.valueOrNull())
            onChange(*entry == AppEntry::home ? EntryState::home : EntryState::login);
        else
            onChange(EntryState::loading);
    };
    subscriptions_.push_back(container_->listen(
        appEntryProvider, [report](const std::optional<V>&, const V& v) { report(v); }, true,
        [onChange](std::exception_ptr) { onChange(EntryState::error); }));
}

QCoro::Task<> ProvidersBackend::enterHome(bool skipped)
{
    co_await container_->controller(appEntryProvider).enterHome(skipped);
}

void ProvidersBackend::watchLocale(std::function<void(std::optional<QString>)> onChange)
{
    using V = std::remove_cvref_t<decltype(localeControllerProvider)>::Value;
    // Loading, or a choice that cannot be read, follows the system.
    subscriptions_.push_back(container_->listen(
        localeControllerProvider,
        [onChange](const std::optional<V>&, const V& v) {
            // Two optionals are nested here: the outer is empty while there is no value, the inner
            // when the choice is to follow the system. Both end as nullopt, while a stored "ru"
            // arrives as "ru".
            onChange(v.hasError() ? std::nullopt : v.valueOrNull().value_or(std::nullopt));
        },
        true, [onChange](std::exception_ptr) { onChange(std::nullopt); }));
}

QCoro::Task<> ProvidersBackend::setLocale(std::optional<QString> code)
{
    co_await container_->controller(localeControllerProvider).setLocale(std::move(code));
}

std::unique_ptr<AppBackend> makeDefaultBackend()
{
    return std::make_unique<ProvidersBackend>();
}

} // namespace dravik
