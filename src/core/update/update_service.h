#pragma once

#include "core/state/state.h"
#include "platform/update_framework.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

namespace dravik {

// The update feed, a setting of the build: "/appcast.xml" on the host of the default sync
// server. The server address typed in Settings does not change it.
QUrl updateFeedUrl();
// Whether this build leaves updates to the system's package manager (a distribution
// package): then nothing is checked and Settings says so.
bool updatesManagedBySystem();
// How often the framework checks by itself.
inline constexpr std::chrono::seconds updateCheckInterval{86400};
// The version shown when the installed one cannot be read.
inline const QString fallbackVersion = QStringLiteral("0.1.0");

// The application's side of the update framework: configures it once, listens to its two
// verdicts and keeps `updateAvailableProvider` in step with them.
class UpdateService final : public UpdateListener {
public:
    UpdateService(Ref ref, std::shared_ptr<UpdateFramework> framework);
    ~UpdateService() override;

    // Once per service: listener, feed address, interval, then a background check. A failure
    // ends it silently; it is not tried again.
    QCoro::Task<> init();
    // A check the person asked for; the framework shows the outcome in its own window. Every
    // failure is swallowed.
    QCoro::Task<> checkForUpdates();
    void dispose();

    void _setAvailable(bool available);

    void updateFound(const UpdateItem& item) override;
    void updateNotFound() override;

private:
    Ref ref_;
    std::shared_ptr<UpdateFramework> framework_;
    bool initialized_ = false;
    bool listening_ = false;
};

// The platform's update framework; where none is bound, one that never reports anything.
// The application's session overrides it.
extern const Provider<std::shared_ptr<UpdateFramework>> updateFrameworkProvider;
// The one service; made on first read, which starts its `init`.
extern const Provider<std::shared_ptr<UpdateService>> updateServiceProvider;
// Whether the framework has reported an update; starts at no.
extern const StateProvider<bool> updateAvailableProvider;
// The installed version's short name, or "0.1.0" when it cannot be read.
extern const FutureProvider<QString> appVersionProvider;

} // namespace dravik
