#pragma once

#include "core/providers/recently_deleted.h"
#include "core/providers/session_view_model.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace dravik {

class RecentlyDeletedModel;
class Session;

// The list of the recently deleted page, one row per item of its RecentlyDeletedModel.
class RecentlyDeletedRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by RecentlyDeletedModel")

public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        // "expense", "payment" or "plan".
        KindRole,
        KindTextRole,
        TitleRole,
        AmountTextRole,
        // The row's day (a plan may have none), in the interface language.
        DayTextRole,
        // "deleted Mar 18, 2026, 9:30 AM".
        DeletedTextRole,
        SelectedRole,
        // Everything above in one line, for screen readers.
        SpokenRole,
    };

    explicit RecentlyDeletedRows(RecentlyDeletedModel& owner);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    friend class RecentlyDeletedModel;
    RecentlyDeletedModel& owner_;
};

// The page of recently deleted rows: what was deleted in the last 30 days, newest first, a
// selection, and their restore. Read when the page opens and again after every restore.
class RecentlyDeletedModel : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(dravik::RecentlyDeletedRows* rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int count READ rowCountProperty NOTIFY countChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit RecentlyDeletedModel(QObject* parent = nullptr);
    explicit RecentlyDeletedModel(Session& session, QObject* parent = nullptr);
    ~RecentlyDeletedModel() override;

    void componentComplete() override;

    RecentlyDeletedRows* rows() const { return rows_; }
    bool loading() const { return loading_; }
    int rowCountProperty() const { return int(items_.size()); }
    int selectedCount() const { return int(selected_.size()); }
    bool busy() const { return busy_; }
    QList<DeletedItem> items() const { return items_; }

    Q_INVOKABLE void reload();
    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE void restoreRow(int row);
    Q_INVOKABLE void restoreSelected();

signals:
    void loadingChanged();
    void countChanged();
    void selectionChanged();
    void busyChanged();
    // After a restore: how many rows came back (the list is being read again).
    void restored(int count);

private:
    friend class RecentlyDeletedRows;
    void onLanguageChanged() override;
    void restoreRefs(QList<DeletedRef> refs);
    void setItems(QList<DeletedItem> items);
    static QCoro::Task<> _read(QPointer<RecentlyDeletedModel> self, QPointer<Session> session);
    static QCoro::Task<> _restore(
        QPointer<RecentlyDeletedModel> self, QPointer<Session> session, QList<DeletedRef> refs);

    RecentlyDeletedRows* rows_;
    QList<DeletedItem> items_;
    QSet<QString> selected_; // ids
    bool loading_ = false;
    bool busy_ = false;
    int reads_ = 0; // only the newest read lands
};

} // namespace dravik
