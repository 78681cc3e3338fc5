#pragma once

#include "core/providers/session_view_model.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace dravik {

class Session;
class UndoHistory;

// The run's undo history as the shell uses it: Ctrl+Z, Ctrl+Shift+Z and the message bar's
// "Undo" button.
class UndoActions : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY changed)
    // The platform's keys for undo and redo (Ctrl+Z and Ctrl+Shift+Z; Command on macOS).
    Q_PROPERTY(QVariantList undoKeys READ undoKeys CONSTANT)
    Q_PROPERTY(QVariantList redoKeys READ redoKeys CONSTANT)

public:
    // What the message bar says; the numbers of noticed().
    enum Notice { ExpenseDeleted = 1, PaymentDeleted, PlanDeleted, PurchaseRecorded };
    Q_ENUM(Notice)

    static UndoActions* create(QQmlEngine* engine, QJSEngine*);
    explicit UndoActions(Session& session, QObject* parent = nullptr);

    bool canUndo() const;
    bool canRedo() const;
    static QVariantList undoKeys();
    static QVariantList redoKeys();

    // Not awaited: the result comes as `refused` when a row changed since.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();

signals:
    void changed();
    void noticed(int notice);
    void refused();

private:
    std::shared_ptr<UndoHistory> history_;
};

} // namespace dravik
