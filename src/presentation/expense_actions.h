#pragma once

#include "core/providers/session_view_model.h"
#include "core/widgets/tag_value.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace dravik {

class Session;

// What expense rows need from outside themselves, wherever they are shown: the tags by id
// (from the tags node), money display and the swipe's delete.
class ExpenseActions : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Tag id -> tagValue.
    Q_PROPERTY(QVariantMap tagsById READ tagsById NOTIFY tagsChanged)
    // What a row shows for an id not in tagsById (none, or a tag gone): no name, colour or
    // icon.
    Q_PROPERTY(dravik::TagValue noTag READ noTag CONSTANT)

public:
    // One per engine, on the session of that engine.
    static ExpenseActions* create(QQmlEngine* engine, QJSEngine*);
    explicit ExpenseActions(Session& session, QObject* parent = nullptr);
    ~ExpenseActions() override;

    QVariantMap tagsById() const { return tagsById_; }
    TagValue noTag() const { return {}; }

    // Money.format of `amountMinor` (rounded to an integer) in the currency of `code`.
    Q_INVOKABLE QString formatMoney(double amountMinor, const QString& code) const;
    // Soft delete, not awaited, then a sync is asked for; `deleteFailed(id)` when the store
    // refuses it.
    Q_INVOKABLE void deleteExpense(const QString& id);

signals:
    void tagsChanged();
    void deleteFailed(const QString& id);

private:
    void attached(Session& session) override;
    void readTags();

    QVariantMap tagsById_;
};

} // namespace dravik
