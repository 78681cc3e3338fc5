#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// The rows of one kind in the day card: records as maps under one role (`expense` for the
// expense tile, `plan` for the plan tile), which the tiles hand on unchanged to their edit
// sheets. A new list that shares a row with the last resets the rows, so the card makes them
// afresh; another day's list is handed to the tiles already made (dataChanged), as many as fit.
class DayRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the calendar")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { RecordRole = Qt::UserRole + 1 };

    DayRowsModel(QByteArray roleName, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(records_.size()); }
    const QList<QVariantMap>& records() const { return records_; }
    // Replaces the rows; returns whether they differed.
    bool update(QList<QVariantMap> records);

signals:
    void countChanged();

private:
    QByteArray roleName_;
    QList<QVariantMap> records_;
};

} // namespace dravik
