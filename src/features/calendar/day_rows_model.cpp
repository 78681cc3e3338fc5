/*
 * Serves a list of maps as a flat Qt model with one role, replaced as a whole.
 */
#include "features/calendar/day_rows_model.h"

namespace dravik {

DayRowsModel::DayRowsModel(QByteArray roleName, QObject* parent)
    : QAbstractListModel(parent)
    , roleName_(std::move(roleName))
{
}

int DayRowsModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent counts none.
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

bool DayRowsModel::update(QList<QVariantMap> records)
{
    if (records == records_)
        return false;
    const int before = count();
    beginResetModel();
    records_ = std::move(records);
    endResetModel();
    // Sent after the reset has ended, so listeners already find the new rows, and only when the
    // number differs.
    if (count() != before)
        emit countChanged();
    return true;
}

} // namespace dravik
