#pragma once

#include "platform/appcast/appcast_fetch.h"
#include "platform/update_framework.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;

namespace dravik {

class Clock;
class TimerHandle;

// The update framework's own window: what an interactive check found. It may offer to open
// the item's link in the browser; it never downloads or runs anything.
class UpdatePrompt {
public:
    virtual ~UpdatePrompt() = default;

    virtual void showUpdate(const UpdateItem& item, const QString& installedVersion) = 0;
    virtual void showUpToDate(const QString& installedVersion) = 0;
};

// Our own update framework where no native one binds: it reads the appcast feed and compares
// its newest item with the installed version. A feed that cannot be fetched or read, or a
// version that cannot be read, counts as "no update"; an interactive check then shows
// nothing.
class AppcastUpdater final : public QObject, public UpdateFramework {
    Q_OBJECT

public:
    // Starts a check that nobody awaits (the automatic ones) as background work of the run.
    using Starter = std::function<void(QCoro::Task<>)>;

    // `clock` must outlive the updater. `installedVersion` is the short version name, empty
    // when unreadable.
    AppcastUpdater(Clock& clock, QString installedVersion, std::shared_ptr<UpdatePrompt> prompt,
        Starter start, AppcastLimits limits = {});
    ~AppcastUpdater() override;

    void addListener(UpdateListener* listener) override;
    void removeListener(UpdateListener* listener) override;
    void setFeedUrl(const QUrl& url) override;
    void setCheckInterval(std::chrono::seconds interval) override;
    QCoro::Task<> checkInBackground() override;
    QCoro::Task<> checkInteractively() override;

private:
    // The newest item when it is newer than the installed version; tells the listeners.
    QCoro::Task<std::optional<UpdateItem>> _check();
    void tell(const std::function<void(UpdateListener&)>& event);

    Clock& clock_;
    QString installed_;
    std::shared_ptr<UpdatePrompt> prompt_;
    Starter start_;
    AppcastLimits limits_;
    QUrl feed_;
    std::vector<UpdateListener*> listeners_;
    std::unique_ptr<QNetworkAccessManager> http_;
    std::unique_ptr<TimerHandle> timer_;
};

// Opens `url` in the browser through `open` when it is an https:// address; anything else is
// refused. Returns whether it was opened.
bool openHttpsLink(const QUrl& url, const std::function<bool(const QUrl&)>& open);

} // namespace dravik
