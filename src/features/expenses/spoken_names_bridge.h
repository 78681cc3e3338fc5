#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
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
    // `values`: texts, or maps whose "text" is shown ([{text, currency}]).
    Q_INVOKABLE QString labelled(const QString& label, const QVariantList& values) const;
    // The month header: its title and [{amountMinor, currency}] as formatted amounts.
    Q_INVOKABLE QString monthTotals(const QString& title, const QVariantList& totals) const;
    Q_INVOKABLE QString join(const QStringList& parts) const;
    // A day key as "15 March 2025" in the interface language.
    Q_INVOKABLE QString day(const QString& key, const QString& language) const;
};

} // namespace dravik
