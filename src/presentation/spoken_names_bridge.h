#pragma once

#include "presentation/amount_values.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// The spoken names (spoken_names.h) for QML: `Accessible.name: SpokenNames.expenseRow(...)`.
class SpokenNames : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SpokenNames(QObject* parent = nullptr);

    // `expense` as the rows hold it (expenseToVariant); `tagName` empty without a tag.
    Q_INVOKABLE QString expenseRow(
        const QVariantMap& expense, const QString& tagName, const QString& language) const;
    Q_INVOKABLE QString labelled(const QString& label, const QStringList& values) const;
    // The label and the amounts' texts.
    Q_INVOKABLE QString labelledAmounts(
        const QString& label, const QList<dravik::FeedAmount>& amounts) const;
    // The month header: its title and its totals as formatted amounts.
    Q_INVOKABLE QString monthTotals(
        const QString& title, const QList<dravik::FeedTotal>& totals) const;
    Q_INVOKABLE QString join(const QStringList& parts) const;
    // A day key as "15 March 2025" in the interface language.
    Q_INVOKABLE QString day(const QString& key, const QString& language) const;
};

} // namespace dravik
