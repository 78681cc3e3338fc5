#pragma once

#include "core/state/state_scope.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace dravik {

class Session;

// What the update banner and the update card show, and their one action.
class UpdateModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    // A distribution package: the system's package manager brings new versions.
    Q_PROPERTY(bool managedBySystem READ managedBySystem CONSTANT)

public:
    explicit UpdateModel(QObject* parent = nullptr);
    explicit UpdateModel(Session& session, QObject* parent = nullptr);
    ~UpdateModel() override;

    void classBegin() override;
    void componentComplete() override { }

    bool available() const;
    bool managedBySystem() const;
    // "Update" and "Check for updates": a check at the person's request; the framework shows
    // the outcome in its own window.
    Q_INVOKABLE void checkForUpdates();

signals:
    void availableChanged();

private:
    void attach(Session& session);

    QPointer<Session> session_;
    bool available_ = false;
    // Last: its subscriptions close before anything they call goes.
    StateScope scope_;
};

} // namespace dravik
