#pragma once

#include "core/db/records.h"
#include "features/expenses/feed_values.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace dravik {

// The expense rows of one day card. Updates are diffed by expense id, so a new row creates
// one delegate and the others keep theirs.
class FeedRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the feed")

public:
    enum Role { ExpenseRole = Qt::UserRole + 1 };

    explicit FeedRowsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Brings the rows to `expenses` with the fewest inserts, removals and moves; returns
    // whether anything changed.
    bool update(const QList<Expense>& expenses);
    const QList<Expense>& expenses() const { return expenses_; }
    // The rows as maps (see expenseToVariant).
    QVariantList variants() const;

private:
    QList<Expense> expenses_;
    QList<QVariantMap> maps_;
};

// The day cards of the feed, newest day first, with the roles day, label, totals,
// expenses and rows (the day's FeedRowsModel). Updates are diffed by day key: an unchanged
// day sends nothing, a changed one a dataChanged of the roles that changed.
class FeedDaysModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the feed")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { DayRole = Qt::UserRole + 1, LabelRole, TotalsRole, ExpensesRole, RowsRole };

    struct Day {
        QString day; // day key
        QString label;
        QList<FeedAmount> totals;
        QList<Expense> expenses;
    };

    explicit FeedDaysModel(QObject* parent = nullptr);
    ~FeedDaysModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(days_.size()); }
    // `days` newest first, as the feed groups them.
    void update(std::vector<Day> days);
    // {day, label, totals, expenses} per day.
    QVariantList toVariantList() const;
    FeedRowsModel* rowsAt(int row) const;

signals:
    void countChanged();

private:
    struct Entry {
        QString day;
        QString label;
        QList<FeedAmount> totals;
        FeedRowsModel* rows = nullptr; // a child of this model
    };
    FeedRowsModel* makeRows(const QList<Expense>& expenses);
    void remove(size_t row);

    std::vector<Entry> days_;
};

} // namespace dravik
