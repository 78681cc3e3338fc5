#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// What one plan tile shows.
struct PlanRow {
    QString id;
    QString title;
    QString details; // planned day and note, or ""
    QString amountText; // Money.format, or "—"
    bool hasAmount = false;
    QString currency; // "RUB" or "USD"
    int priority = 2; // the listed one, 1 to 3
    bool purchased = false;
    QString spokenName; // title, details and amount, for screen readers
    QVariantMap item; // the record (planToVariant), for the sheets

    bool operator==(const PlanRow&) const = default;
};

// The tiles of one section. Updates are diffed by id, so a new plan creates one delegate
// and the others keep theirs (and their entry animation is not played again). `fresh` marks
// the rows the last update inserted.
class PlanRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the plans screen")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        DetailsRole,
        AmountTextRole,
        HasAmountRole,
        CurrencyRole,
        PriorityRole,
        PurchasedRole,
        SpokenNameRole,
        ItemRole,
        FreshRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows_.size()); }
    const QList<PlanRow>& rows() const { return rows_; }
    // Brings the rows to `rows` with removals, moves and inserts by id, and a change of the
    // rows whose content differs.
    void update(const QList<PlanRow>& rows);

signals:
    void countChanged();

private:
    QList<PlanRow> rows_;
    // Rows the last update brought in, after the first: a new plan fades in, while a tile
    // made because the list scrolled to it just shows.
    QSet<QString> fresh_;
    bool filled_ = false;
};

} // namespace dravik
