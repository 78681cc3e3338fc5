#include "core/providers/locale_controller.h"

#include "platform/preferences.h"

namespace dravik {

const AsyncNotifierProvider<LocaleController> localeControllerProvider("localeControllerProvider");

QCoro::Task<std::optional<QString>> LocaleController::build()
{
    std::optional<QString> code = co_await preferences().getString(prefsKey);
    co_return code;
}

QCoro::Task<> LocaleController::setLocale(std::optional<QString> code)
{
    const Ref node = ref();
    if (code)
        co_await preferences().setString(prefsKey, *code);
    else
        co_await preferences().remove(prefsKey);
    // The container may have gone during the write, and this controller with it.
    if (!node.mounted())
        co_return;
    setData(code);
}

} // namespace dravik
