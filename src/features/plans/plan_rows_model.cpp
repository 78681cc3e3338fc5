/*
 * Holds the tiles of one section as a flat list and turns each new full list into row signals, so
 * views keep the delegates of rows that stay. `data` answers from the rows and the fresh marks
 * that `update` left behind. A caller passes the complete wanted list each time, not a change to
 * it.
 */
#include "features/plans/plan_rows_model.h"

namespace dravik {

int PlanRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant PlanRowsModel::data(const QModelIndex& index, int role) const
{
    // An index can outlive a shrink of the list, so a row past the end yields an empty value.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const PlanRow& r = rows_.at(index.row());
    switch (role) {
    case IdRole:
        return r.id;
    case TitleRole:
        return r.title;
    case DetailsRole:
        return r.details;
    case AmountTextRole:
        return r.amountText;
    case HasAmountRole:
        return r.hasAmount;
    case CurrencyRole:
        return r.currency;
    case PriorityRole:
        return r.priority;
    case PurchasedRole:
        return r.purchased;
    case SpokenNameRole:
        return r.spokenName;
    case ItemRole:
        return r.item;
    case FreshRole:
        return fresh_.contains(r.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> PlanRowsModel::roleNames() const
{
    return {
        {IdRole, "planId"},
        {TitleRole, "title"},
        {DetailsRole, "details"},
        {AmountTextRole, "amountText"},
        {HasAmountRole, "hasAmount"},
        {CurrencyRole, "currency"},
        {PriorityRole, "priority"},
        {PurchasedRole, "purchased"},
        {SpokenNameRole, "spokenName"},
        {ItemRole, "item"},
        {FreshRole, "fresh"},
    };
}

// Works in two passes: drop what is gone, then fix positions from the front. Old A, B, C to new C,
// A, D: B is removed, C moves to 0, A already fits, D is inserted at 2. Ids are taken to be unique
// within `rows`.
void PlanRowsModel::update(const QList<PlanRow>& rows)
{
    const int before = count();
    // Old marks go quietly: a tile reads the mark only when it is made.
    fresh_.clear();
    QSet<QString> wanted;
    for (const PlanRow& r : rows)
        wanted.insert(r.id);
    // Rows no longer there go first, from the end so the indexes stay valid.
    for (int i = count() - 1; i >= 0; --i) {
        if (wanted.contains(rows_.at(i).id))
            continue;
        beginRemoveRows({}, i, i);
        rows_.removeAt(i);
        endRemoveRows();
    }
    for (int i = 0; i < rows.size(); ++i) {
        const PlanRow& want = rows.at(i);
        // Rows before `i` already match the wanted ones, so the search for a misplaced row starts
        // at `i + 1`.
        if (i < rows_.size() && rows_.at(i).id == want.id) {
            if (!(rows_.at(i) == want)) {
                rows_[i] = want;
                emit dataChanged(index(i), index(i));
            }
            continue;
        }
        int at = -1;
        for (int j = i + 1; j < rows_.size(); ++j)
            if (rows_.at(j).id == want.id) {
                at = j;
                break;
            }
        if (at >= 0) {
            beginMoveRows({}, at, at, {}, i);
            rows_.move(at, i);
            endMoveRows();
            // A moved row may also have new content; the move signal alone would not make views
            // reread it.
            if (!(rows_.at(i) == want)) {
                rows_[i] = want;
                emit dataChanged(index(i), index(i));
            }
        } else {
            beginInsertRows({}, i, i);
            rows_.insert(i, want);
            // The mark is set before endInsertRows, because a view may make the tile, and read the
            // mark, during that call.
            if (filled_)
                fresh_.insert(want.id);
            endInsertRows();
        }
    }
    filled_ = true;
    if (count() != before)
        emit countChanged();
}

} // namespace dravik
