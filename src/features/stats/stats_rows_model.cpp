/*
 * Serves the cards and their bars to QML as two nested list models. Each card entry points to a
 * bars model of its own, which delegates reach through the bars role. Both update methods hand the
 * wanted rows to diffInto, which removes, moves and inserts by key and calls back to assign for
 * rows that stay. Keys must be unique within one update, because removal goes by key alone.
 */
#include "features/stats/stats_rows_model.h"

#include <algorithm>
#include <type_traits>

namespace dravik {

int KeyedRowsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a row has no rows below it.
    return parent.isValid() ? 0 : size();
}

QVariant StatsBarsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const StatsBarRow& r = rows_.at(index.row());
    switch (role) {
    case KeyRole:
        return r.key;
    case LabelRole:
        return r.label;
    case IconKeyRole:
        return r.iconKey;
    case ColorRole:
        return r.color;
    case AmountTextRole:
        return r.amountText;
    case ShareRole:
        return r.share;
    case DelayRole:
        return r.delay;
    case SpokenNameRole:
        return r.spokenName;
    default:
        return {};
    }
}

QHash<int, QByteArray> StatsBarsModel::roleNames() const
{
    // Delegates bind to these names, so renaming one means changing the QML that reads it.
    return {
        {KeyRole, "barKey"},
        {LabelRole, "label"},
        {IconKeyRole, "iconKey"},
        {ColorRole, "color"},
        {AmountTextRole, "amountText"},
        {ShareRole, "share"},
        {DelayRole, "delay"},
        {SpokenNameRole, "spokenName"},
    };
}

void StatsBarsModel::update(const QList<StatsBarRow>& rows)
{
    // Stored and wanted rows have the same type, so the row itself is what gets inserted.
    diffInto(
        rows_, rows, [](const StatsBarRow& r) { return r.key; },
        [](const StatsBarRow& r) { return r; },
        [this](int i, const StatsBarRow& want) {
            // An equal row sends no signal, which spares its delegate needless work.
            if (rows_.at(i) == want)
                return;
            rows_[i] = want;
            emit dataChanged(index(i), index(i));
        });
}

QVariant StatsCardsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const Entry& e = entries_.at(index.row());
    switch (role) {
    case KeyRole:
        return e.row.key;
    case CurrencyRole:
        return e.row.currency;
    case TitleRole:
        return e.row.title;
    case TotalTextRole:
        return e.row.totalText;
    case PlannedTextRole:
        return e.row.plannedText;
    case SpokenNameRole:
        return e.row.spokenName;
    case BarsRole:
        // This pointer stays the same for as long as the card's entry does; only the content of
        // the model changes.
        return QVariant::fromValue(e.bars);
    default:
        return {};
    }
}

QHash<int, QByteArray> StatsCardsModel::roleNames() const
{
    return {
        {KeyRole, "cardKey"},
        {CurrencyRole, "currency"},
        {TitleRole, "title"},
        {TotalTextRole, "totalText"},
        {PlannedTextRole, "plannedText"},
        {SpokenNameRole, "spokenName"},
        {BarsRole, "bars"},
    };
}

QList<StatsCardRow> StatsCardsModel::rows() const
{
    QList<StatsCardRow> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) {
        out.push_back(e.row);
        // The stored row has an empty bar list, so the bars are filled in from their model.
        out.back().bars = e.bars->rows();
    }
    return out;
}

// The model is deleted some time after its card is removed, so the pointer must not be held across
// updates.
StatsBarsModel* StatsCardsModel::barsAt(int row) const
{
    return row >= 0 && row < entries_.size() ? entries_.at(row).bars : nullptr;
}

void StatsCardsModel::update(const QList<StatsCardRow>& rows)
{
    // The bars of a removed card go with their delegate, later.
    QList<StatsBarsModel*> before;
    // Collected before the diff, which drops the entries and with them the pointers needed for the
    // clean-up below.
    for (const Entry& e : entries_)
        before.push_back(e.bars);

    // Reads both stored entries and wanted rows. The branch must be chosen at compile time, as
    // neither type has the other's member.
    const auto key = [](const auto& r) {
        if constexpr (std::is_same_v<std::decay_t<decltype(r)>, Entry>)
            return r.row.key;
        else
            return r.key;
    };
    // The bars are filled before the insertion is announced as finished, so a new delegate finds
    // them in place.
    const auto make = [this](const StatsCardRow& want) {
        Entry e{want, new StatsBarsModel(this)};
        e.row.bars.clear();
        e.bars->update(want.bars);
        return e;
    };
    const auto assign = [this](int i, const StatsCardRow& want) {
        Entry& e = entries_[i];
        // The bars change inside their own model, so the card's delegate stays.
        e.bars->update(want.bars);
        // Compared without bars because the stored row has none; otherwise a card with bars would
        // differ on each update.
        StatsCardRow head = want;
        head.bars.clear();
        if (e.row == head)
            return;
        e.row = std::move(head);
        // BarsRole is left out: the bars model is still the same object and reports its own
        // changes.
        emit dataChanged(index(i), index(i),
            {KeyRole, CurrencyRole, TitleRole, TotalTextRole, PlannedTextRole, SpokenNameRole});
    };
    diffInto(entries_, rows, key, make, assign);

    for (StatsBarsModel* bars : before) {
        // Looks for the pointer, not the position, so a card that only moved keeps its bars.
        const bool kept = std::any_of(
            entries_.cbegin(), entries_.cend(), [bars](const Entry& e) { return e.bars == bars; });
        if (!kept)
            bars->deleteLater();
    }
}

} // namespace dravik
