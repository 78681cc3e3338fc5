#pragma once

#include "core/providers/session_view_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace dravik {

class Session;

// What the update banner and the update card show, and their one action.
class UpdateModel : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    // A distribution package: the system's package manager brings new versions.
    Q_PROPERTY(bool managedBySystem READ managedBySystem CONSTANT)

public:
    explicit UpdateModel(QObject* parent = nullptr);
    explicit UpdateModel(Session& session, QObject* parent = nullptr);
    ~UpdateModel() override;

    bool available() const;
    bool managedBySystem() const;
    // "Update" and "Check for updates": a check at the person's request; the framework shows
    // the outcome in its own window.
    Q_INVOKABLE void checkForUpdates();

signals:
    void availableChanged();

private:
    void attached(Session& session) override;

    bool available_ = false;
};

} // namespace dravik
