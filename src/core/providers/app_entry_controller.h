#pragma once

#include "core/state/state.h"

#include <QString>

namespace dravik {

// Where the entry gate leads: the sign-in screen or the main shell.
enum class AppEntry { login, home };
// "AppEntry.login", "AppEntry.home".
QString toString(AppEntry entry);

// Decides once per run whether the person first sees the sign-in screen. Tests of the window
// derive from it to hold the decision where they need it.
class AppEntryController : public AsyncController<AppEntry> {
public:
    static inline const QString skippedKey = QStringLiteral("onboarding.skipped");

    // home when signed in, or when "onboarding.skipped" is exactly "1"; login otherwise.
    QCoro::Task<AppEntry> build() override;
    // Leads to the shell; when `skipped`, remembers first that the person went on without
    // signing in.
    QCoro::Task<> enterHome(bool skipped);
};

extern const AsyncNotifierProvider<AppEntryController> appEntryProvider;

} // namespace dravik
