/*
 * Keeps two nested list models in step with newly computed feed data while leaving unchanged rows
 * alone. The outer model walks the old and new day lists side by side by day key; for a day found
 * in both it passes the expenses to that day's own row model, which diffs them by id. An entry
 * keeps its row model for as long as the day stays, so a view bound to it need not be rebuilt. The
 * row models signal their own changes, and the outer one reports which roles of a day differ.
 */
#include "features/expenses/feed_days_model.h"

#include "presentation/expense_variant.h"

#include <QSet>

namespace dravik {

FeedRowsModel::FeedRowsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int FeedRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(expenses_.size());
}

QVariant FeedRowsModel::data(const QModelIndex& index, int role) const
{
    if (role != ExpenseRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // `maps_` runs parallel to `expenses_`: each insert, move, removal and replacement is done on
    // both, so a row number fits either list.
    return maps_[index.row()];
}

QHash<int, QByteArray> FeedRowsModel::roleNames() const
{
    return {{ExpenseRole, "expense"}};
}

QVariantList FeedRowsModel::variants() const
{
    QVariantList out;
    out.reserve(maps_.size());
    for (const QVariantMap& m : maps_)
        out.append(m);
    return out;
}

bool FeedRowsModel::update(const QList<Expense>& next)
{
    if (next == expenses_)
        return false;
    QSet<QString> nextIds;
    nextIds.reserve(next.size());
    for (const Expense& e : next)
        nextIds.insert(e.id);

    auto replace = [this](qsizetype k, const Expense& e) {
        if (expenses_[k] == e)
            return;
        expenses_[k] = e;
        maps_[k] = expenseToVariant(e);
        emit dataChanged(index(int(k)), index(int(k)), {ExpenseRole});
    };

    // After step k the rows 0 to k equal those of `next`. With rows A, B, C and next C, A, D: C
    // moves from 2 to 0, A already fits at 1, then B is removed and D inserted at 2.
    for (qsizetype k = 0; k < next.size(); ++k) {
        while (k < expenses_.size() && !nextIds.contains(expenses_[k].id)) {
            beginRemoveRows({}, int(k), int(k));
            expenses_.removeAt(k);
            maps_.removeAt(k);
            endRemoveRows();
        }
        const Expense& want = next[k];
        if (k < expenses_.size() && expenses_[k].id == want.id) {
            replace(k, want);
            continue;
        }
        qsizetype at = -1;
        // Rows before k are settled and k itself did not match, so the search starts behind it. A
        // move therefore goes upwards, and k is a valid destination for beginMoveRows.
        for (qsizetype p = k + 1; p < expenses_.size(); ++p)
            if (expenses_[p].id == want.id) {
                at = p;
                break;
            }
        if (at >= 0) {
            // An edited row moves up: its change time is newer.
            beginMoveRows({}, int(at), int(at), {}, int(k));
            expenses_.move(at, k);
            maps_.move(at, k);
            endMoveRows();
            replace(k, want);
        } else {
            beginInsertRows({}, int(k), int(k));
            expenses_.insert(k, want);
            maps_.insert(k, expenseToVariant(want));
            endInsertRows();
        }
    }
    // Old rows beyond the last wanted one are left over from the loop; with an empty `next` this
    // removes them all.
    if (expenses_.size() > next.size()) {
        beginRemoveRows({}, int(next.size()), int(expenses_.size() - 1));
        expenses_.resize(next.size());
        maps_.resize(next.size());
        endRemoveRows();
    }
    return true;
}

FeedDaysModel::FeedDaysModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

FeedDaysModel::~FeedDaysModel() = default;

int FeedDaysModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(days_.size());
}

QVariant FeedDaysModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Entry& e = days_[size_t(index.row())];
    switch (role) {
    case DayRole:
        return e.day;
    case LabelRole:
        return e.label;
    case TotalsRole:
        return QVariant::fromValue(e.totals);
    case ExpensesRole:
        return e.rows->variants();
    case RowsRole:
        return QVariant::fromValue<QObject*>(e.rows);
    }
    return {};
}

QHash<int, QByteArray> FeedDaysModel::roleNames() const
{
    return {{DayRole, "day"}, {LabelRole, "label"}, {TotalsRole, "totals"},
        {ExpensesRole, "expenses"}, {RowsRole, "rows"}};
}

FeedRowsModel* FeedDaysModel::makeRows(const QList<Expense>& expenses)
{
    auto* rows = new FeedRowsModel(this);
    rows->update(expenses);
    return rows;
}

void FeedDaysModel::remove(size_t row)
{
    beginRemoveRows({}, int(row), int(row));
    // A delegate going away may still read it during this turn.
    days_[row].rows->deleteLater();
    days_.erase(days_.begin() + qsizetype(row));
    endRemoveRows();
}

void FeedDaysModel::update(std::vector<Day> next)
{
    // A removal and an insertion can cancel out, so the count is compared once at the end and not
    // signalled per row.
    const int countBefore = count();
    size_t i = 0;
    // Needs `next` strictly newest first. With cards for the 12th, 11th and 9th and next 12th,
    // 10th, 9th: the 12th is compared in place, the 11th is removed as newer than the 10th, the
    // 10th is inserted at 1 and the 9th is found at 2.
    for (Day& d : next) {
        // Both lists run newest day first: a current day newer than `d` is gone.
        while (i < days_.size() && days_[i].day > d.day)
            remove(i);
        if (i < days_.size() && days_[i].day == d.day) {
            Entry& e = days_[i];
            QList<int> roles;
            if (e.label != d.label) {
                e.label = std::move(d.label);
                roles.append(LabelRole);
            }
            if (e.totals != d.totals) {
                e.totals = std::move(d.totals);
                roles.append(TotalsRole);
            }
            // The rows role is not reported: the pointer stays the same, and the row model has
            // already sent its own signals.
            if (e.rows->update(d.expenses))
                roles.append(ExpensesRole);
            if (!roles.isEmpty())
                emit dataChanged(index(int(i)), index(int(i)), roles);
        } else {
            beginInsertRows({}, int(i), int(i));
            days_.insert(days_.begin() + qsizetype(i),
                Entry{std::move(d.day), std::move(d.label), std::move(d.totals),
                    makeRows(d.expenses)});
            endInsertRows();
        }
        ++i;
    }
    while (days_.size() > i)
        remove(days_.size() - 1);
    if (count() != countBefore)
        emit countChanged();
}

QVariantList FeedDaysModel::toVariantList() const
{
    QVariantList out;
    out.reserve(qsizetype(days_.size()));
    for (const Entry& e : days_)
        out.append(QVariantMap{
            {QStringLiteral("day"), e.day},
            {QStringLiteral("label"), e.label},
            {QStringLiteral("totals"), QVariant::fromValue(e.totals)},
            {QStringLiteral("expenses"), e.rows->variants()},
        });
    return out;
}

FeedRowsModel* FeedDaysModel::rowsAt(int row) const
{
    return row >= 0 && row < count() ? days_[size_t(row)].rows : nullptr;
}

} // namespace dravik
