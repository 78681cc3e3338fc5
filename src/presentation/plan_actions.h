#pragma once

#include "core/providers/session_view_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace dravik {

class Session;

// What plan tiles do without opening a sheet: the Delete key's soft delete.
class PlanActions : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // One per engine, on the session of that engine.
    static PlanActions* create(QQmlEngine* engine, QJSEngine*);
    explicit PlanActions(Session& session, QObject* parent = nullptr);

    // The add-plan sheet's delete: soft delete, not awaited, then a sync is asked for. A
    // refused write leaves the plan listed.
    Q_INVOKABLE void deletePlan(const QString& id);
};

} // namespace dravik
