#include "core/providers/app_entry_controller.h"

#include "core/providers/store_nodes.h"

namespace dravik {

const AsyncNotifierProvider<AppEntryController> appEntryProvider("appEntryProvider");

QString toString(AppEntry entry)
{
    return entry == AppEntry::login ? QStringLiteral("AppEntry.login")
                                    : QStringLiteral("AppEntry.home");
}

QCoro::Task<AppEntry> AppEntryController::build()
{
    auto engine = ref().read(syncEngineProvider);
    auto db = ref().read(dbProvider);
    bool signedIn = false;
    try {
        signedIn = co_await engine->isConfigured();
    } catch (...) {
        // A token that cannot be read signs no one in: the person is asked again (or goes on
        // as they once chose) instead of landing in a shell that cannot sync.
    }
    if (signedIn)
        co_return AppEntry::home;
    const std::optional<QString> skipped = co_await db->getValue(skippedKey);
    co_return skipped == QStringLiteral("1") ? AppEntry::home : AppEntry::login;
}

QCoro::Task<> AppEntryController::enterHome(bool skipped)
{
    const Ref node = ref();
    if (skipped) {
        auto db = node.read(dbProvider);
        const QString yes = QStringLiteral("1");
        co_await db->setValue(skippedKey, yes);
        // The container may have gone during the write, and this controller with it.
        if (!node.mounted())
            co_return;
    }
    setData(AppEntry::home);
}

} // namespace dravik
