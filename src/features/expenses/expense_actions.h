#pragma once

#include "core/state/state.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace dravik {

// What expense rows need from outside themselves, wherever they are shown: the tags by id
// (from the tags node), money display and the swipe's delete.
class ExpenseActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Tag id -> {id, name, color, icon}.
    Q_PROPERTY(QVariantMap tagsById READ tagsById NOTIFY tagsChanged)

public:
    explicit ExpenseActions(QObject* parent = nullptr);
    ~ExpenseActions() override;

    QVariantMap tagsById();

    // Money.format of `amountMinor` (rounded to an integer) in the currency of `code`.
    Q_INVOKABLE QString formatMoney(double amountMinor, const QString& code) const;
    // Soft delete, not awaited, then a sync is asked for; `deleteFailed(id)` when the store
    // refuses it.
    Q_INVOKABLE void deleteExpense(const QString& id);

signals:
    void tagsChanged();
    void deleteFailed(const QString& id);

private:
    void subscribe();
    void readTags();

    ProviderContainer* container_ = nullptr;
    ProviderSubscription sub_;
    QVariantMap tagsById_;
};

} // namespace dravik
