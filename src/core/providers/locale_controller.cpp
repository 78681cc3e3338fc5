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
    if (code)
        co_await preferences().setString(prefsKey, *code);
    else
        co_await preferences().remove(prefsKey);
    setData(code);
}

} // namespace dravik
