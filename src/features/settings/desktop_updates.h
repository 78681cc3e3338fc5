#pragma once

#include "core/state/state.h"
#include "platform/appcast/appcast_updater.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;

namespace dravik {

// The appcast reader as the run's update framework, with its window; the desktop session
// overrides `updateFrameworkProvider` with it.
Override desktopUpdateFramework();

// The appcast reader's own window, a small Qt Quick window of its own engine
// (Settings/UpdateWindow.qml): the newer version and a way to its page, or word that the
// installed version is the latest.
class QuickUpdatePrompt final : public UpdatePrompt {
public:
    QuickUpdatePrompt();
    ~QuickUpdatePrompt() override;

    void showUpdate(const UpdateItem& item, const QString& installedVersion) override;
    void showUpToDate(const QString& installedVersion) override;

private:
    void show(const QVariantMap& properties);

    std::unique_ptr<QQmlEngine> engine_;
    QPointer<QObject> window_;
};

// What the update window may do with the item's link: open it in the browser when it is an
// https:// address. `UpdateLinks.open(url)`.
class UpdateLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // Whether the link may be opened at all.
    Q_INVOKABLE bool canOpen(const QUrl& url) const;
    Q_INVOKABLE bool open(const QUrl& url) const;
};

} // namespace dravik
