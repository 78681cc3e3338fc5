#pragma once

#include "core/state/state.h"

#include <QString>

#include <optional>

namespace dravik {

// The interface language chosen in settings ("en", "ru"), or nothing to follow the system.
// Kept in the per-user preferences store under "app.locale".
class LocaleController final : public AsyncController<std::optional<QString>> {
public:
    static inline const QString prefsKey = QStringLiteral("app.locale");

    QCoro::Task<std::optional<QString>> build() override;
    // Stores `code` (nothing removes the key) and then takes it as the state directly. A
    // failing write leaves the state as it was and reaches the caller.
    QCoro::Task<> setLocale(std::optional<QString> code);
};

extern const AsyncNotifierProvider<LocaleController> localeControllerProvider;

} // namespace dravik
