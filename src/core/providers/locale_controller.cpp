/*
 * Holds the chosen language as an optional code that mirrors one preferences key: build loads it,
 * and setLocale writes or removes it before replacing the state.
 */
#include "core/providers/locale_controller.h"

#include "core/providers/service_nodes.h"

namespace dravik {

const AsyncNotifierProvider<LocaleController> localeControllerProvider("localeControllerProvider");

QCoro::Task<std::optional<QString>> LocaleController::build()
{
    auto prefs = ref().read(preferencesProvider);
    std::optional<QString> code = co_await prefs->getString(prefsKey);
    co_return code;
}

QCoro::Task<> LocaleController::setLocale(std::optional<QString> code)
{
    // Copied before the first wait, because the member goes with the controller if that is
    // destroyed during the write.
    const Ref node = ref();
    auto prefs = node.read(preferencesProvider);
    if (code)
        co_await prefs->setString(prefsKey, *code);
    else
        co_await prefs->remove(prefsKey);
    // The container may have gone during the write, and this controller with it.
    if (!node.mounted())
        co_return;
    setData(code);
}

} // namespace dravik
