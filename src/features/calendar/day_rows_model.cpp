/*
 * Holds the day card's rows and replaces them with as little work for the view as the change
 * allows. update() ignores an equal list, resets when either list is empty or a record id occurs
 * in both, and otherwise trims, overwrites and extends the existing rows. Each change of records_
 * sits between the signals Qt's views rely on.
 */
#include "features/calendar/day_rows_model.h"

#include <QSet>

#include <algorithm>

namespace dravik {

DayRowsModel::DayRowsModel(QByteArray roleName, QObject* parent)
    : QAbstractListModel(parent)
    , roleName_(std::move(roleName))
{
}

int DayRowsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : count();
}

QVariant DayRowsModel::data(const QModelIndex& index, int role) const
{
    if (role != RecordRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return records_[index.row()];
}

QHash<int, QByteArray> DayRowsModel::roleNames() const
{
    return {{RecordRole, roleName_}};
}

namespace {

bool sharesARow(const QList<QVariantMap>& a, const QList<QVariantMap>& b)
{
    QSet<QString> ids;
    for (const QVariantMap& record : a)
        ids.insert(record.value(QStringLiteral("id")).toString());
    return std::any_of(b.begin(), b.end(), [&](const QVariantMap& record) {
        return ids.contains(record.value(QStringLiteral("id")).toString());
    });
}

} // namespace

bool DayRowsModel::update(QList<QVariantMap> records)
{
    if (records == records_)
        return false;
    const int before = count();
    const int after = int(records.size());
    if (before == 0 || after == 0 || sharesARow(records_, records)) {
        beginResetModel();
        records_ = std::move(records);
        endResetModel();
    } else {
        // Another day's rows: the tiles already made show them instead of being made anew,
        // which takes longer than a frame for a full day.
        if (after < before) {
            // Going from 5 rows to 3 removes rows 3 and 4, then overwrites 0 to 2.
            beginRemoveRows({}, after, before - 1);
            records_.resize(after);
            endRemoveRows();
        }
        const int common = std::min(before, after);
        for (int i = 0; i < common; ++i)
            records_[i] = records[i];
        // Neither list is empty in this branch, so common is at least 1 and the range valid.
        emit dataChanged(index(0), index(common - 1), {RecordRole});
        if (after > before) {
            beginInsertRows({}, before, after - 1);
            // The first rows already equal the new list's, so only those from before onwards are
            // new to the view.
            records_ = std::move(records);
            endInsertRows();
        }
    }
    if (count() != before)
        emit countChanged();
    return true;
}

} // namespace dravik
