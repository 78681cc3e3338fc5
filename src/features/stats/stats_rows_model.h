#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// A list model whose updates are diffed by a key of each row: rows no longer there are
// removed, the others moved into place and changed in place, new ones inserted. A delegate
// therefore lives as long as its row's key, and its entry animation plays once.
class KeyedRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    int count() const { return size(); }

signals:
    void countChanged();

protected:
    // Brings the stored `rows` to `wanted`. `key` gives the key of a stored or a wanted row,
    // `make` a stored row for a wanted one, and `assign(i, wanted)` updates stored row i
    // (sending dataChanged when it differs).
    template <typename Stored, typename Wanted, typename Key, typename Make, typename Assign>
    void diffInto(
        QList<Stored>& rows, const QList<Wanted>& wanted, Key key, Make make, Assign assign);

private:
    virtual int size() const = 0;
};

template <typename Stored, typename Wanted, typename Key, typename Make, typename Assign>
void KeyedRowsModel::diffInto(
    QList<Stored>& rows, const QList<Wanted>& wanted, Key key, Make make, Assign assign)
{
    const qsizetype before = rows.size();
    QSet<QString> keep;
    for (const Wanted& w : wanted)
        keep.insert(key(w));
    // From the end, so the indexes stay valid.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (keep.contains(key(rows.at(i))))
            continue;
        beginRemoveRows({}, int(i), int(i));
        rows.removeAt(i);
        endRemoveRows();
    }
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const Wanted& want = wanted.at(i);
        const QString k = key(want);
        qsizetype at = -1;
        for (qsizetype j = i; j < rows.size(); ++j)
            if (key(rows.at(j)) == k) {
                at = j;
                break;
            }
        if (at < 0) {
            beginInsertRows({}, int(i), int(i));
            rows.insert(i, make(want));
            endInsertRows();
            continue;
        }
        if (at != i) {
            beginMoveRows({}, int(at), int(at), {}, int(i));
            rows.move(at, i);
            endMoveRows();
        }
        assign(int(i), want);
    }
    if (rows.size() != before)
        emit countChanged();
}

// What one tag bar shows.
struct StatsBarRow {
    QString key; // the group's tag id, or "" for the expenses without a tag
    QString label; // the tag's name, or "No tag"
    QString iconKey; // the tag's icon key; "" without a tag (TagIcons gives a price tag)
    QColor color; // the tag's colour, or the muted one without a tag
    QString amountText; // Money.format
    double share = 0; // 0 to 1
    int delay = 0; // ms before it is shown
    QString spokenName; // label and amount

    bool operator==(const StatsBarRow&) const = default;
};

// The bars of one card, largest first. Roles: barKey, label, iconKey, color, amountText,
// share, delay, spokenName.
// The base is named in full so that the QML type tools find it (Qt 6.4 does not qualify it).
class StatsBarsModel : public dravik::KeyedRowsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the statistics section")

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        LabelRole,
        IconKeyRole,
        ColorRole,
        AmountTextRole,
        ShareRole,
        DelayRole,
        SpokenNameRole,
    };

    using KeyedRowsModel::KeyedRowsModel;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<StatsBarRow>& rows() const { return rows_; }
    void update(const QList<StatsBarRow>& rows);

private:
    int size() const override { return int(rows_.size()); }
    QList<StatsBarRow> rows_;
};

// What one currency card shows.
struct StatsCardRow {
    QString key; // the month and the currency: a new month's card enters afresh
    QString currency; // "RUB" or "USD"
    QString title; // "Total · RUB"
    QString totalText; // Money.format
    QString plannedText; // Money.format of what is still planned, or "" when nothing is
    QString spokenName; // title, total and what is planned
    QList<StatsBarRow> bars;

    bool operator==(const StatsCardRow&) const = default;
};

// The cards of the month, roubles first. Roles: cardKey, currency, title, totalText,
// plannedText, spokenName, bars (the card's StatsBarsModel).
class StatsCardsModel : public dravik::KeyedRowsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the statistics section")

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        CurrencyRole,
        TitleRole,
        TotalTextRole,
        PlannedTextRole,
        SpokenNameRole,
        BarsRole,
    };

    using KeyedRowsModel::KeyedRowsModel;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QList<StatsCardRow> rows() const;
    // The bars of the card at `row`, or null.
    StatsBarsModel* barsAt(int row) const;
    void update(const QList<StatsCardRow>& rows);

private:
    struct Entry {
        StatsCardRow row; // its bars are in `bars`
        StatsBarsModel* bars = nullptr; // a child of this model
    };
    int size() const override { return int(entries_.size()); }
    QList<Entry> entries_;
};

} // namespace dravik
