#pragma once

#include <QString>
#include <QUrl>

#include <chrono>

#include <qcoro/qcorotask.h>

namespace dravik {

// The newest build a feed offers.
struct UpdateItem {
    // The version name people see ("0.2.0"), else the build version.
    QString version;
    // Where its release notes or download page are; shown, never fetched.
    QUrl link;

    bool operator==(const UpdateItem&) const = default;
};

// Receives the update framework's events. Only the two verdicts matter to the application;
// the rest have empty defaults.
class UpdateListener {
public:
    virtual ~UpdateListener() = default;

    virtual void updateFound(const UpdateItem& item) = 0;
    virtual void updateNotFound() = 0;
    virtual void checkStarted() { }
    virtual void checkFailed(const QString& reason) { Q_UNUSED(reason); }
};

// The platform's update framework: it reads the update feed, decides whether a newer build
// exists and, when the person asks, shows its own window about it. The application only
// configures it and listens. On macOS the native framework binds here; elsewhere our own
// appcast reader does.
class UpdateFramework {
public:
    virtual ~UpdateFramework() = default;

    // A listener is told of every verdict until it is removed; it must be removed before it
    // goes.
    virtual void addListener(UpdateListener* listener) = 0;
    virtual void removeListener(UpdateListener* listener) = 0;
    virtual void setFeedUrl(const QUrl& url) = 0;
    // Automatic checks run this often from now on.
    virtual void setCheckInterval(std::chrono::seconds interval) = 0;
    // A check with no window of the application's own; completes once the framework has
    // taken it. Failures are raised.
    virtual QCoro::Task<> checkInBackground() = 0;
    // A check the person asked for: the framework shows its own window with the result.
    virtual QCoro::Task<> checkInteractively() = 0;
};

// Where no update framework is bound: takes the settings, never reports anything.
class InertUpdateFramework final : public UpdateFramework {
public:
    void addListener(UpdateListener*) override { }
    void removeListener(UpdateListener*) override { }
    void setFeedUrl(const QUrl&) override { }
    void setCheckInterval(std::chrono::seconds) override { }
    QCoro::Task<> checkInBackground() override { co_return; }
    QCoro::Task<> checkInteractively() override { co_return; }
};

} // namespace dravik
